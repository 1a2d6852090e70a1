// SPDX-License-Identifier: GPL-3.0-or-later
// Turning the viewer's pages by a swipe across the page picture.
#include "ui/viewer/ViewerSwipe.h"

#include <QMouseEvent>
#include <QTouchEvent>
#include <QWidget>
#include <cmath>

TSwipe::TSwipe(QWidget* page, Viewer viewer)
    : QObject(page), page_(page), viewer_(std::move(viewer)) {
  page_->setAttribute(Qt::WA_AcceptTouchEvents);
  page_->installEventFilter(this);
}

std::optional<TDirection> TSwipe::SwipeDirection(QPointF from, QPointF to) {
  const double across = to.x() - from.x(), down = to.y() - from.y();
  if (std::abs(across) < kThreshold || std::abs(across) <= std::abs(down)) return std::nullopt;
  return across < 0 ? TDirection::Forward : TDirection::Back;
}

QPointF TSwipe::OnPage(QPointF widgetPosition) const {
  const double scale = page_->width() > 0 ? kPageWidth / page_->width() : 1;
  return widgetPosition * scale;
}

void TSwipe::Begin(QPointF widgetPosition) {
  start_ = OnPage(widgetPosition);
}

void TSwipe::End(QPointF widgetPosition) {
  if (!start_) return;
  const QPointF from = *start_;
  start_.reset();
  if (const auto direction = SwipeDirection(from, OnPage(widgetPosition))) viewer_.turn(*direction);
}

// Mouse events go on to the picture as before; touch events on the picture are this
// filter's alone (the picture has no use for them), so that no mouse press is made of them.
bool TSwipe::eventFilter(QObject* watched, QEvent* event) {
  if (watched != page_) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      Begin(static_cast<QMouseEvent*>(event)->position());
      return false;
    case QEvent::MouseButtonRelease:
      End(static_cast<QMouseEvent*>(event)->position());
      return false;
    case QEvent::TouchBegin: {
      const auto* touch = static_cast<QTouchEvent*>(event);
      touchId_ = touch->points().isEmpty() ? -1 : touch->points().first().id();
      if (touchId_ >= 0) Begin(touch->points().first().position());
      event->accept();
      return true;
    }
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
      // The first finger counts; it may be lifted before the others.
      for (const QEventPoint& point : static_cast<QTouchEvent*>(event)->points())
        if (point.id() == touchId_ && point.state() == QEventPoint::Released) End(point.position());
      if (event->type() == QEvent::TouchEnd) {
        start_.reset();
        touchId_ = -1;
      }
      event->accept();
      return true;
    case QEvent::TouchCancel:
      start_.reset();
      touchId_ = -1;
      return true;
    default:
      return false;
  }
}
