// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/OutlookBtn.h"

#include <QEnterEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>

#include "controls/OutlookBtnAccessible.h"

namespace {

// The original button drew on Windows with the system colours; ours are the application
// palette's roles of the same meaning.
QColor SystemColor(QPalette::ColorRole role) {
  return QGuiApplication::palette().color(role);
}

constexpr QRgb RgbMask = 0x00FFFFFF;

bool SameRgb(QRgb a, QRgb b) {
  return (a & RgbMask) == (b & RgbMask);
}

// At most MaxCaptionLength characters are drawn; a cut never splits a surrogate pair.
QString DrawnCaption(const QString& caption) {
  if (caption.size() <= TOutlookBtn::MaxCaptionLength) return caption;
  QString cut = caption.left(TOutlookBtn::MaxCaptionLength);
  if (cut.back().isHighSurrogate()) cut.chop(1);
  return cut;
}

}  // namespace

TOutlookBtn::TOutlookBtn(QWidget* parent) : QWidget(parent) {
  resize(30, 30);
  // See-through: the parent's background shows wherever paintEvent draws nothing.
  setAutoFillBackground(false);
  setAttribute(Qt::WA_NoSystemBackground, false);
  setAttribute(Qt::WA_OpaquePaintEvent, false);
  setFocusPolicy(Qt::NoFocus);
  // The hover state of bsNone follows the picture's pixels, so every move counts.
  setMouseTracking(true);
  // Our own font, not the parent's; Qt substitutes a family of the same kind when the
  // machine lacks this one.
  QFont own = font();
  own.setFamily(QStringLiteral("MS Sans Serif"));
  own.setPointSize(8);
  setFont(own);
  TOutlookBtnAccessible::Install();
}

void TOutlookBtn::SetBitmap(const QImage& bitmap) {
  bitmap_ = bitmap;
  fixedTransparent_.reset();
  update();
}

QColor TOutlookBtn::TransparentColor() const {
  if (fixedTransparent_) return *fixedTransparent_;
  if (bitmap_.isNull()) return {};
  if (bitmap_.depth() == 1) return QColor(Qt::white);
  return bitmap_.pixelColor(0, bitmap_.height() - 1);
}

void TOutlookBtn::SetTransparentColor(const QColor& color) {
  fixedTransparent_ = color;
  update();
}

void TOutlookBtn::SetChecked(bool checked) {
  if (checked == checked_) return;
  checked_ = checked;
  update();
}

void TOutlookBtn::SetStyle(BStyle style) {
  if (style == style_) return;
  style_ = style;
  update();
}

void TOutlookBtn::SetCaption(const QString& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  update();
}

QImage TOutlookBtn::SeeThroughCopy(const QImage& bitmap, const QColor& transparent) {
  QImage copy = bitmap.convertToFormat(QImage::Format_ARGB32);
  const QRgb key = transparent.rgb();
  for (int y = 0; y < copy.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(copy.scanLine(y));
    for (int x = 0; x < copy.width(); ++x) {
      // The mask is built from colour alone, as a raster copy would: any alpha the picture
      // carries is not a see-through marker.
      line[x] = SameRgb(line[x], key) ? 0u : (line[x] | ~RgbMask);
    }
  }
  return copy;
}

void TOutlookBtn::DrawTransparentBitmap(QPainter& surface, const QImage& bitmap, int x, int y,
                                        const QColor& transparent) {
  if (bitmap.isNull()) return;
  const QImage composed = SeeThroughCopy(bitmap, transparent);
  surface.save();
  surface.setCompositionMode(QPainter::CompositionMode_SourceOver);
  surface.drawImage(QPoint(x, y), composed);
  surface.restore();
}

bool TOutlookBtn::HitTest(QPoint pos) const {
  if (!bitmapRect_.contains(pos)) return false;
  const QPoint at = pos - bitmapRect_.topLeft();
  // The picture may have been replaced by a smaller one since the latest paint.
  if (!bitmap_.valid(at)) return false;
  return !SameRgb(bitmap_.pixelColor(at).rgb(), TransparentColor().rgb());
}

bool TOutlookBtn::event(QEvent* e) {
  if (e->type() == QEvent::ToolTip && !showHint_) {
    // Accepted so that the parent's tooltip does not show in place of ours either.
    e->accept();
    return true;
  }
  return QWidget::event(e);
}

void TOutlookBtn::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const bool outlookHover = hovered_ && style_ == bsOutlook;
  if (outlookHover) painter.fillRect(rect(), SystemColor(QPalette::Button));
  painter.setFont(font());
  const QColor textColor =
      outlookHover ? SystemColor(QPalette::ButtonText) : palette().color(QPalette::WindowText);
  // The line height of the font (ascent + descent), as the height of "W" is on Windows.
  const int textHeight = painter.fontMetrics().height();
  if (!bitmap_.isNull()) PaintBitmap(painter, textHeight);
  if (!caption_.isEmpty()) PaintCaption(painter, textHeight, textColor);
  PaintFrame(painter);
}

void TOutlookBtn::PaintBitmap(QPainter& painter, int textHeight) {
  const int w = bitmap_.width();
  const int h = bitmap_.height();
  // A picture larger than the button gets negative offsets: it stays centred and the
  // widget's own clip cuts it to the button.
  const int left = (width() - w) / 2;
  const int top = (caption_.isEmpty() ? height() - h : height() - h - textHeight) / 2;
  bitmapRect_ = QRect(left, top, w, h);
  const int shift = pressed_ ? 1 : 0;
  DrawTransparentBitmap(painter, bitmap_, left + shift, top + shift, TransparentColor());
}

void TOutlookBtn::PaintCaption(QPainter& painter, int textHeight, const QColor& textColor) {
  // A button lower than one line still centres the line on itself; the clip shows its middle.
  int top = bitmap_.isNull() ? (height() - textHeight) / 2 : bitmapRect_.bottom() + 1 + 3;
  int left = 0;
  if (pressed_) {
    // The line is centred between left and the right edge, so this moves it one pixel right.
    top += 1;
    left = 2;
  }
  const QRect box(left, top, width() - left, textHeight);
  if (checked_) {
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(SystemColor(QPalette::Button));
    painter.setPen(SystemColor(QPalette::ButtonText));
  } else {
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setPen(textColor);
  }
  // Qt clips to the box unless told otherwise, so a second line never shows.
  painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop | Qt::TextExpandTabs | Qt::TextShowMnemonic,
                   DrawnCaption(caption_));
  painter.setBackgroundMode(Qt::TransparentMode);
}

void TOutlookBtn::PaintFrame(QPainter& painter) {
  if (style_ == bsNone) return;
  const bool sunken = pressed_;
  const bool raised = !pressed_ && (style_ == bsNormal || hovered_);
  if (!sunken && !raised) return;
  const QColor highlight = SystemColor(QPalette::Light);
  const QColor shadow = SystemColor(QPalette::Dark);
  const QColor& topLeft = sunken ? shadow : highlight;
  const QColor& bottomRight = sunken ? highlight : shadow;
  const int w = width();
  const int h = height();
  // The bottom-right colour owns the top-right and bottom-left corners, as a 3-D frame
  // drawn top-left first and bottom-right over it does.
  painter.fillRect(QRect(0, 0, w - 1, 1), topLeft);
  painter.fillRect(QRect(0, 0, 1, h - 1), topLeft);
  painter.fillRect(QRect(w - 1, 0, 1, h), bottomRight);
  painter.fillRect(QRect(0, h - 1, w, 1), bottomRight);
}

void TOutlookBtn::RaiseMouseDown(const QMouseEvent& e) {
  if (onMouseDown_) onMouseDown_(*this, e.button(), e.modifiers(), e.position().toPoint());
}

void TOutlookBtn::mousePressEvent(QMouseEvent* e) {
  // Qt grabs the mouse for the widget that got the press until every button is up.
  if (e->button() == Qt::LeftButton) clickStarted_ = true;
  RaiseMouseDown(*e);
  if (e->button() != Qt::LeftButton) return;
  pressed_ = true;
  repaint();
}

void TOutlookBtn::mouseDoubleClickEvent(QMouseEvent* e) {
  // The second press of a double click is reported, but it neither presses the button nor
  // starts a click; its release therefore gives no OnClick.
  RaiseMouseDown(*e);
}

void TOutlookBtn::mouseReleaseEvent(QMouseEvent* e) {
  const QPoint pos = e->position().toPoint();
  const bool inside = rect().contains(pos);
  if (e->button() == Qt::LeftButton) {
    const bool click = clickStarted_ && inside;
    clickStarted_ = false;
    // Runs while the button still looks pressed; the release repaints it afterwards.
    if (click && onClick_) onClick_(*this);
  }
  if (onMouseUp_) onMouseUp_(*this, e->button(), e->modifiers(), pos);
  if (e->button() != Qt::LeftButton) return;
  hovered_ = inside;
  pressed_ = false;
  repaint();
}

void TOutlookBtn::mouseMoveEvent(QMouseEvent* e) {
  const QPoint pos = e->position().toPoint();
  // No repaint: the frame follows enter and leave; bsNone shows no hover at all.
  hovered_ = style_ == bsNone ? HitTest(pos) : true;
  if (onMouseMove_) onMouseMove_(*this, e->buttons(), e->modifiers(), pos);
}

void TOutlookBtn::enterEvent(QEnterEvent*) {
  hovered_ = true;
  if (FramesOnHover()) repaint();
}

void TOutlookBtn::leaveEvent(QEvent*) {
  hovered_ = false;
  if (FramesOnHover()) repaint();
}
