// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

// A one-line text label drawn over the page picture: transparent around the letters, sized
// to its text, and with the accelerator convention of the story files' home platform: a
// single "&" is not drawn and underlines the character after it, "&&" draws one "&".
class TCaptionLabel : public QWidget {
  Q_OBJECT
 public:
  explicit TCaptionLabel(QWidget* parent = nullptr);

  // The caption as written, "&" markers included; the label resizes to fit it.
  const QString& Caption() const { return caption_; }
  void SetCaption(const QString& caption);
  // The caption as drawn: single "&" markers left out, "&&" as one "&". This is the text
  // that assistive technology reads (see CaptionLabelAccessible.h).
  QString ShownText() const;

  QColor Color() const { return color_; }
  void SetColor(const QColor& color);

  QSize sizeHint() const override;

 signals:
  // A press and release of the left button on the label; the second press of a double click
  // starts no click.
  void clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  QString caption_;
  QColor color_ = Qt::blue;
  bool pressed_ = false;
};
