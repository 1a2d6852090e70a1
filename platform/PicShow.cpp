// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PicShow.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImageReader>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <utility>

#include "platform/Picture.h"
#include "platform/Transitions.h"

// What one transition works from, copied when it starts so that handlers run between its
// frames (which may change Picture or start another transition) cannot alter it.
struct TransitionImages {
  int style;
  QSize size;         // the control's: the frames are its part on the canvas
  QImage oldImage;    // what was on screen, at the control's size
  QImage picture;     // the new picture, at its own size
  QImage target;      // the frame at progress 100: background, then the picture
  QImage background;  // colour and background picture, only for a zoom that leaves parts of
                      // the frame uncovered
};

TPicShow::TPicShow(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

const QImage& TPicShow::Picture() const {
  if (!pictureFile_.isEmpty()) {
    picture_ = QImage(pictureFile_);
    pictureFile_.clear();
  }
  return picture_;
}

void TPicShow::SetPicture(const QImage& picture) {
  pictureFile_.clear();
  pictureSource_ = {};
  picture_ = picture;
  if (autoSize_ && !picture_.isNull()) resize(picture_.size());
}

void TPicShow::SetPictureFile(const QString& path) {
  const QSize size = QImageReader(path).size();
  // A header that tells no size: decoded now, as SetPicture(QImage(path)) would.
  if (!size.isValid()) return SetPicture(QImage(path));
  picture_ = QImage();
  pictureFile_ = path;
  if (autoSize_) resize(size);
}

QSize TPicShow::CanvasSize() const {
  const QWidget* window = parentWidget();
  if (!window || x() < 0 || y() < 0) return size();
  const QSize inside(window->width() - x(), window->height() - y());
  if (inside.isEmpty()) return size();
  return size().boundedTo(inside);
}

QImage TPicShow::HeldPart(const QImage& picture) const {
  const QSize canvas = CanvasSize();
  if (picture.width() <= canvas.width() && picture.height() <= canvas.height()) return picture;
  return picture.copy(QRect(QPoint(0, 0), picture.size().boundedTo(canvas)));
}

void TPicShow::Regrow(QImage& held, const HeldFile& file) const {
  if (file.path.empty() || held.size() == file.size) return;
  const QSize canvas = CanvasSize();
  if (held.width() >= std::min(canvas.width(), file.size.width()) &&
      held.height() >= std::min(canvas.height(), file.size.height()))
    return;
  try {
    held = HeldPart(LoadPictureFile(file.path));
  } catch (const PictureError&) {
    // Gone or changed since: the part held is all there is.
  }
}

void TPicShow::LoadPicture(const std::string& path) {
  LoadPicture(path, LoadPictureFile(path));
}

void TPicShow::LoadPicture(const std::string& path, const QImage& loaded) {
  SetPicture(loaded);
  // Sized first: what lies past the window's edges is never shown, and is not kept.
  if (picture_.size() != CanvasSize()) {
    pictureSource_ = {path, picture_.size()};
    picture_ = HeldPart(picture_);
  }
}

void TPicShow::SetBgPicture(const QImage& picture) {
  bgSource_ = {};
  bgFile_.clear();
  bgPicture_ = picture;
  update();
}

const QImage& TPicShow::BgPicture() const {
  RestoreBackground();
  return bgPicture_;
}

void TPicShow::RestoreBackground() const {
  if (!bgPicture_.isNull() || bgFile_.empty()) return;
  try {
    QImage picture = LoadPictureFile(bgFile_);
    const QSize natural = picture.size();
    if (bgMode_ == bmTiled) picture = HeldPart(picture);
    bgSource_ = picture.size() != natural ? HeldFile{bgFile_, natural} : HeldFile{};
    bgPicture_ = picture;
  } catch (const PictureError&) {
    // Gone or unreadable since: the control shows its colour where the background was.
    bgFile_.clear();
  }
}

void TPicShow::LoadBgPicture(const std::string& path) {
  LoadBgPicture(path, LoadPictureFile(path));
}

void TPicShow::LoadBgPicture(const std::string& path, const QImage& loaded) {
  QImage picture = loaded;
  // Tiled from the corner, only its part on the canvas can show.
  const QSize natural = picture.size();
  if (bgMode_ == bmTiled) picture = HeldPart(picture);
  SetBgPicture(picture);
  bgFile_ = path;
  if (picture.size() != natural) bgSource_ = {path, natural};
}

void TPicShow::SetBgMode(TBgMode mode) {
  // A background held in part was cut for tiling: other modes need it whole. One let go is
  // read again for the new mode when needed.
  if (mode != bmTiled && !bgSource_.path.empty()) {
    try {
      bgPicture_ = LoadPictureFile(bgSource_.path);
    } catch (const PictureError&) {
    }
    bgSource_ = {};
  }
  bgMode_ = mode;
  update();
}

void TPicShow::SetColor(const QColor& color) {
  color_ = color;
  update();
}

void TPicShow::ClearImage() {
  shown_ = QImage();
  update();
}

QColor TPicShow::FillColor() const {
  return color_.isValid() ? color_ : palette().color(QPalette::Window);
}

QImage TPicShow::ComposeBackground() const {
  RestoreBackground();
  Regrow(bgPicture_, bgSource_);
  // A background picture of the canvas's size covers it in every mode, the same as drawn:
  // an opaque 32-bit one is the background as it is, shared rather than copied.
  const QSize canvas = CanvasSize();
  if (bgMode_ != bmNone && bgPicture_.format() == QImage::Format_RGB32 &&
      bgPicture_.size() == canvas && (canvas == size() || bgMode_ == bmTiled))
    return bgPicture_;
  QImage frame(canvas, QImage::Format_RGB32);
  if (frame.isNull()) return frame;
  frame.fill(FillColor());
  if (bgPicture_.isNull() || bgMode_ == bmNone) return frame;
  QPainter painter(&frame);
  const QSize bg = bgPicture_.size();
  switch (bgMode_) {
    case bmTiled:
      for (int y = 0; y < canvas.height(); y += bg.height())
        for (int x = 0; x < canvas.width(); x += bg.width()) painter.drawImage(x, y, bgPicture_);
      break;
    case bmCentered:
      painter.drawImage((width() - bg.width()) / 2, (height() - bg.height()) / 2, bgPicture_);
      break;
    case bmStretched:
      painter.drawImage(rect(), bgPicture_);
      break;
    case bmNone:
      break;
  }
  return frame;
}

QImage TPicShow::ComposeResting() const {
  // Likewise an opaque 32-bit shown image of the control's size hides the whole background.
  if (shown_.format() == QImage::Format_RGB32 && shown_.size() == CanvasSize()) return shown_;
  QImage frame = ComposeBackground();
  if (!shown_.isNull() && !frame.isNull()) QPainter(&frame).drawImage(0, 0, shown_);
  return frame;
}

void TPicShow::hideEvent(QHideEvent* event) {
  // Off screen, the control needs no frame buffer until its next transition.
  frameBuffer_ = QImage();
  QWidget::hideEvent(event);
}

void TPicShow::paintEvent(QPaintEvent*) {
  lastPainted_ = transitionFrame_ ? *transitionFrame_ : ComposeResting();
  QPainter painter(this);
  // Frames are composed in device-independent pixels; on a scaled screen each is enlarged to
  // the device's pixels, which should look like a picture, not like doubled pixels.
  if (!qFuzzyCompare(painter.device()->devicePixelRatioF(), 1.0))
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(0, 0, lastPainted_);
}

QImage TPicShow::OldImageForTransition() const {
  if (lastPainted_.size() == CanvasSize()) return lastPainted_;
  // Never painted, or painted at another size since: what the control would show now, with
  // whatever it last painted in its top-left corner.
  QImage old = ComposeResting();
  if (!lastPainted_.isNull() && !old.isNull()) QPainter(&old).drawImage(0, 0, lastPainted_);
  return old;
}

void TPicShow::PaintFrame(const TransitionImages& images, int from, int progress, QImage& frame) {
  const QRect changed =
      from < 0 ? QRect() : ChangedByTransition(images.style, from, progress, images.size);
  // The frame at progress 100 is the target itself (the new picture at natural size over the
  // background, at the frame's size): shown as it is, it stays shared at rest.
  if (progress >= 100 && images.target.size() == images.oldImage.size() &&
      images.target.format() == QImage::Format_RGB32)
    return ShowFrame(images.target, progress, changed);
  // The frame on screen is kept in lastPainted_ only so that a transition started between
  // frames begins from it; none starts while the next one is composed, so it is composed
  // into the same buffer rather than a copy.
  if (!lastPainted_.isNull() && lastPainted_.constBits() == std::as_const(frame).constBits())
    lastPainted_ = QImage();
  if (!images.background.isNull()) {
    frame = images.background;
  } else if (frame.size() != images.oldImage.size() || frame.format() != QImage::Format_RGB32) {
    // Left uninitialised: the old image and the target both have the frame's size, and every
    // effect writes each pixel of the frame from one of them.
    frame = QImage(images.oldImage.size(), QImage::Format_RGB32);
  }
  const bool zoom = images.style == 51 && progress < 100;
  ComposeTransitionFrame(images.style, images.oldImage, zoom ? images.picture : images.target,
                         progress, frame, images.size);
  ShowFrame(frame, progress, changed);
}

void TPicShow::ShowFrame(const QImage& frame, int progress, const QRect& changed) {
  progress_ = progress;
  transitionFrame_ = &frame;
  if (changed.isEmpty())
    repaint();
  else
    repaint(changed);
}

bool TPicShow::WaitAfterFrame(const QElapsedTimer& frameClock) {
  const QPointer<TPicShow> self(this);
  const qint64 limit = qint64(std::max(delay_, 0)) * 1000000;
  // What is pending now is handled at once; then the thread sleeps until an event comes or the
  // timer wakes it when the frame's time is up, instead of looking for events every
  // millisecond.
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  if (!self) return false;
  QTimer wake;
  wake.setSingleShot(true);
  wake.setTimerType(Qt::PreciseTimer);
  QObject::connect(&wake, &QTimer::timeout, [] {});
  while (frameClock.nsecsElapsed() <= limit) {
    wake.start(int((limit - frameClock.nsecsElapsed()) / 1000000) + 1);
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    if (!self) return false;
  }
  return true;
}

QImage TPicShow::ComposeTarget(const QImage& picture, const QImage& pixels,
                               const QImage& background) const {
  // An opaque 32-bit picture of the control's size covers the background entirely: it is the
  // frame at progress 100 as it is.
  if (pixels.format() == QImage::Format_RGB32 && pixels.size() == CanvasSize()) return pixels;
  QImage target = background.isNull() ? ComposeBackground() : background.copy();
  if (!target.isNull() && !picture.isNull()) QPainter(&target).drawImage(0, 0, picture);
  return target;
}

void TPicShow::StartTransition() {
  Regrow(picture_, pictureSource_);
  const QImage picture = Picture();
  TransitionImages images{style_, size(), OldImageForTransition(), picture, {}, {}};
  if (images.style == 51) {
    images.picture = picture.convertToFormat(
        picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (ZoomNeedsBackground(images.picture, images.oldImage.size()))
      images.background = ComposeBackground();
  }
  images.target = ComposeTarget(picture, images.picture, images.background);
  // The frame at progress 0 is the old image unchanged: when that is what the control last
  // painted at its size it is on screen already, and painting it again (a whole frame sent
  // to the display) would change nothing. It stands as the frame a repaint shows until the
  // next one. The later frames are composed in one buffer, made when first needed.
  const bool oldOnScreen = !lastPainted_.isNull() && lastPainted_.size() == CanvasSize();
  if (oldOnScreen) {
    progress_ = 0;
    transitionFrame_ = &images.oldImage;
  } else {
    ShowFrame(images.oldImage, 0);
  }
  // The buffer of the last transition, when there is one: a transition run inside this one
  // finds none and makes its own.
  QImage buffer = std::exchange(frameBuffer_, QImage());
  const int step = std::max(step_, 1);
  // What is on screen is the frame before, unless a transition run between two frames has
  // painted its own since: then the next frame is painted whole.
  int serial = ++transitions_, from = 0;
  for (int progress = std::min(step, 100);; progress = std::min(progress + step, 100)) {
    QElapsedTimer frameClock;
    frameClock.start();
    PaintFrame(images, from, progress, buffer);
    from = progress;
    if (progress == 100) break;
    if (!WaitAfterFrame(frameClock)) return;
    if (transitions_ != serial) {
      serial = transitions_;
      from = -1;
    }
  }
  // From here on repaints show the picture at rest; a transition this one ran inside of
  // paints its own next frame again.
  transitionFrame_ = nullptr;
  shown_ = picture;
  frameBuffer_ = std::move(buffer);
  // An opaque picture of the canvas's size hides the background (see ComposeResting): one
  // read from a file need not stay in memory while it is unseen.
  if (!bgFile_.empty() && shown_.format() == QImage::Format_RGB32 &&
      shown_.size() == CanvasSize()) {
    bgPicture_ = QImage();
    bgSource_ = {};
  }
}
