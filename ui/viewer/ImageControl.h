// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>
#include <QWidget>

// A small picture control: draws its picture unscaled from its top-left corner, clipped to
// its own size, and reports every press and release with the pointer's position relative
// to its top-left corner at that moment, whatever the button.
class TImageControl : public QWidget {
  Q_OBJECT
 public:
  TImageControl(const QPixmap& picture, QSize size, QWidget* parent = nullptr);

  const QPixmap& Picture() const { return picture_; }

 signals:
  void mouseDown(int x, int y);
  void mouseUp(int x, int y);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QPixmap picture_;
};
