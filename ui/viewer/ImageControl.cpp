// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/viewer/ImageControl.h"

#include <QMouseEvent>
#include <QPainter>

TImageControl::TImageControl(const QPixmap& picture, QSize size, QWidget* parent)
    : QWidget(parent), picture_(picture) {
  setFixedSize(size);
  setFocusPolicy(Qt::NoFocus);
}

void TImageControl::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawPixmap(0, 0, picture_);
}

// Qt delivers the release to the control that was pressed (it grabs the pointer while a
// button is held) and maps the position with the control's geometry at delivery time, so a
// control that moved on the press gets the position relative to where it now is.
void TImageControl::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  emit mouseDown(at.x(), at.y());
}

void TImageControl::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  emit mouseUp(at.x(), at.y());
}
