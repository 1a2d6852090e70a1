// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/viewer/CaptionLabel.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "ui/viewer/CaptionLabelAccessible.h"

namespace {

// `caption` as drawn: "&" markers left out, as Qt draws with TextShowMnemonic.
QString Shown(const QString& caption) {
  QString shown;
  shown.reserve(caption.size());
  // "&" is left out and the character after it taken as it is, so "&&" gives "&"; a "&" at the
  // very end is left out.
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] == u'&' && ++i == caption.size()) break;
    shown += caption[i];
  }
  return shown;
}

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
  markFirst_ = markEnd_ = 0;
  adjustSize();
  update();
  if (QAccessible::isActive() && ShownText() != before) {
    QAccessibleTextUpdateEvent changed(this, 0, before, ShownText());
    QAccessible::updateAccessibility(&changed);
  }
}

QString TCaptionLabel::ShownText() const {
  return Shown(caption_);
}

void TCaptionLabel::SetColor(const QColor& color) {
  color_ = color;
  update();
}

QSize TCaptionLabel::sizeHint() const {
  const QFontMetrics metrics(font());
  return {metrics.size(kTextFlags, caption_).width(), metrics.height()};
}

void TCaptionLabel::SetMark(qsizetype first, qsizetype end) {
  end = std::min(end, caption_.size());
  first = std::clamp<qsizetype>(first, 0, end);
  if (first == markFirst_ && end == markEnd_) return;
  markFirst_ = first;
  markEnd_ = end;
  update();
}

void TCaptionLabel::ClearMark() {
  SetMark(0, 0);
}

// The text is drawn from the label's left edge: the band runs from the width of what is drawn
// before the mark to the width of what is drawn up to its end, over the label's height.
QRect TCaptionLabel::MarkRect() const {
  if (!HasMark()) return {};
  const QFontMetrics metrics(font());
  const int from = metrics.horizontalAdvance(Shown(caption_.left(markFirst_)));
  const int to = metrics.horizontalAdvance(Shown(caption_.left(markEnd_)));
  return QRect(from, 0, to - from, height());
}

void TCaptionLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (HasMark()) painter.fillRect(MarkRect(), kMarkColor);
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
