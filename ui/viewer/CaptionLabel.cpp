// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/viewer/CaptionLabel.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QPainter>

#include "ui/viewer/CaptionLabelAccessible.h"

namespace {
// Qt's mnemonic drawing follows the same rules as the story files' platform: "&x" underlines
// x and "&&" is a literal "&".
constexpr int kTextFlags =
    Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;
}  // namespace

TCaptionLabel::TCaptionLabel(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::NoFocus);
  TCaptionLabelAccessible::Install();
}

void TCaptionLabel::SetCaption(const QString& caption) {
  const QString before = ShownText();
  caption_ = caption;
  adjustSize();
  update();
  if (QAccessible::isActive() && ShownText() != before) {
    QAccessibleTextUpdateEvent changed(this, 0, before, ShownText());
    QAccessible::updateAccessibility(&changed);
  }
}

QString TCaptionLabel::ShownText() const {
  QString shown;
  shown.reserve(caption_.size());
  // As Qt draws with TextShowMnemonic: "&" is left out and the character after it taken as it
  // is, so "&&" gives "&"; a "&" at the very end is left out.
  for (qsizetype i = 0; i < caption_.size(); ++i) {
    if (caption_[i] == u'&' && ++i == caption_.size()) break;
    shown += caption_[i];
  }
  return shown;
}

void TCaptionLabel::SetColor(const QColor& color) {
  color_ = color;
  update();
}

QSize TCaptionLabel::sizeHint() const {
  const QFontMetrics metrics(font());
  return {metrics.size(kTextFlags, caption_).width(), metrics.height()};
}

void TCaptionLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setFont(font());
  painter.setPen(color_);
  painter.drawText(rect(), kTextFlags, caption_);
}

void TCaptionLabel::mousePressEvent(QMouseEvent* event) {
  pressed_ = event->button() == Qt::LeftButton;
}

void TCaptionLabel::mouseReleaseEvent(QMouseEvent* event) {
  const bool click =
      pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  pressed_ = false;
  if (click) emit clicked();
}

// Qt reports the second press of a double click as a double click, and by default hands it
// on as a press. It starts no click here, so a double click replays the narration once.
void TCaptionLabel::mouseDoubleClickEvent(QMouseEvent*) {
  pressed_ = false;
}
