// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <utility>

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

  // A band of kMarkColor behind characters [first, end) of the caption as written (the word
  // being heard, or the whole line); the text stays drawn over it. One mark at a time;
  // positions past the caption are cut to it.
  void SetMark(qsizetype first, qsizetype end);
  void ClearMark();
  bool HasMark() const { return markEnd_ > markFirst_; }
  // The characters marked, as written: [first, end), both 0 without a mark.
  std::pair<qsizetype, qsizetype> MarkedRange() const { return {markFirst_, markEnd_}; }
  // The band in the label's own coordinates, from its font's metrics over the text as drawn;
  // empty without a mark.
  QRect MarkRect() const;
  // A soft yellow on which the lines' blue text stays readable, and which shows on black.
  static inline const QColor kMarkColor{255, 244, 168};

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
  qsizetype markFirst_ = 0, markEnd_ = 0;
};
