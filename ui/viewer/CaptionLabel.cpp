#include "ui/viewer/CaptionLabel.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
// Qt's mnemonic drawing follows the same rules as the story files' platform: "&x" underlines
// x and "&&" is a literal "&".
constexpr int kTextFlags =
    Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;
}  // namespace

TCaptionLabel::TCaptionLabel(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::NoFocus);
}

void TCaptionLabel::SetCaption(const QString& caption) {
  caption_ = caption;
  adjustSize();
  update();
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
