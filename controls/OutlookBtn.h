// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QPainter;

// How the button frames itself: never, always (raised, sunken while pressed), only under the
// pointer, or only under the pointer with the whole button filled in the button-face colour.
enum BStyle { bsNone, bsNormal, bsMSOffice, bsOutlook };

// The flat bitmap link button: a picture with a see-through background colour, an optional
// caption below it and a one-pixel frame that depends on the style and on the pointer.
//
// It paints nothing but the picture, the caption and the frame, so the parent's background
// shows everywhere else. It takes no keyboard focus. System colours come from the application
// palette: button face = QPalette::Button, button text = QPalette::ButtonText, highlight edge =
// QPalette::Light, shadow edge = QPalette::Dark. The caption's ordinary colour is the widget's
// QPalette::WindowText.
class TOutlookBtn : public QWidget {
  Q_OBJECT

 public:
  using TNotifyEvent = std::function<void(TOutlookBtn& sender)>;
  using TMouseEvent = std::function<void(TOutlookBtn& sender, Qt::MouseButton button,
                                         Qt::KeyboardModifiers shift, QPoint pos)>;
  using TMouseMoveEvent = std::function<void(TOutlookBtn& sender, Qt::MouseButtons buttons,
                                             Qt::KeyboardModifiers shift, QPoint pos)>;

  // The caption is drawn through a 44-byte text buffer: longer captions are cut.
  static constexpr int MaxCaptionLength = 43;

  explicit TOutlookBtn(QWidget* parent = nullptr);

  const QImage& Bitmap() const { return bitmap_; }
  // Takes a copy and repaints, even when the picture is the same. The see-through colour goes
  // back to the picture's own (its bottom-left pixel).
  void SetBitmap(const QImage& bitmap);

  // The see-through colour of the bitmap: the one set with SetTransparentColor, else white for
  // a one-bit picture, else the colour of its bottom-left pixel. Invalid for an empty bitmap.
  QColor TransparentColor() const;
  void SetTransparentColor(const QColor& color);

  const TNotifyEvent& OnClick() const { return onClick_; }
  void SetOnClick(TNotifyEvent handler) { onClick_ = std::move(handler); }
  const TMouseEvent& OnMouseDown() const { return onMouseDown_; }
  void SetOnMouseDown(TMouseEvent handler) { onMouseDown_ = std::move(handler); }
  const TMouseMoveEvent& OnMouseMove() const { return onMouseMove_; }
  void SetOnMouseMove(TMouseMoveEvent handler) { onMouseMove_ = std::move(handler); }
  const TMouseEvent& OnMouseUp() const { return onMouseUp_; }
  void SetOnMouseUp(TMouseEvent handler) { onMouseUp_ = std::move(handler); }

  QString Hint() const { return toolTip(); }
  void SetHint(const QString& hint) { setToolTip(hint); }
  bool ShowHint() const { return showHint_; }
  void SetShowHint(bool show) { showHint_ = show; }

  bool Checked() const { return checked_; }
  void SetChecked(bool checked);
  BStyle Style() const { return style_; }
  void SetStyle(BStyle style);
  const QString& Caption() const { return caption_; }
  void SetCaption(const QString& caption);
  QFont Font() const { return font(); }
  void SetFont(const QFont& f) { setFont(f); }

  // Paint state, readable for tests and for owners that draw around the button.
  bool Hovered() const { return hovered_; }
  bool Pressed() const { return pressed_; }
  // Where the latest paint with a picture put it at rest (the press shift not included); the
  // area of the hit test. Keeps its value while the bitmap is empty.
  QRect BitmapRect() const { return bitmapRect_; }

  // Draws `bitmap` with its top-left corner at (x, y), leaving `surface` untouched wherever
  // the picture has the see-through colour (compared as plain red, green and blue) and
  // copying every other pixel as it is. The picture reaches the surface in one drawing call.
  static void DrawTransparentBitmap(QPainter& surface, const QImage& bitmap, int x, int y,
                                    const QColor& transparent);
  // The picture as DrawTransparentBitmap puts it down: see-through pixels fully transparent,
  // all others opaque with the picture's colour.
  static QImage SeeThroughCopy(const QImage& bitmap, const QColor& transparent);

 protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;

 private:
  bool HitTest(QPoint pos) const;
  bool FramesOnHover() const { return style_ == bsMSOffice || style_ == bsOutlook; }
  void PaintBitmap(QPainter& painter, int textHeight);
  void PaintCaption(QPainter& painter, int textHeight, const QColor& textColor);
  void PaintFrame(QPainter& painter);
  void RaiseMouseDown(const QMouseEvent& e);

  QImage bitmap_;
  std::optional<QColor> fixedTransparent_;
  TNotifyEvent onClick_;
  TMouseEvent onMouseDown_;
  TMouseMoveEvent onMouseMove_;
  TMouseEvent onMouseUp_;
  bool showHint_ = false;
  bool checked_ = false;
  BStyle style_ = bsNormal;
  QString caption_;
  bool hovered_ = false;
  bool pressed_ = false;
  bool clickStarted_ = false;
  QRect bitmapRect_;
};
