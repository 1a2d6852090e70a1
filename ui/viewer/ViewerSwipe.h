// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointF>
#include <functional>
#include <optional>

#include "ui/viewer/ViewerDirection.h"

class QWidget;

// A horizontal drag across the page picture turns the page: right to left for the next page,
// left to right for the previous one, by mouse (a whiteboard's pen) or by touch. A drag
// counts when it moves at least kThreshold pixels of the page's own 800 x 600 picture, and
// more across than up or down; anything shorter is left as the click or tap it was.
class TSwipe : public QObject {
 public:
  static constexpr double kThreshold = 100;  // one eighth of the page's width
  static constexpr double kPageWidth = 800;

  // What the swipe asks of the viewer.
  struct Viewer {
    // Turns the page as the arrow of that direction does; called at the end of each swipe.
    std::function<void(TDirection)> turn;
  };

  // Watches `page`'s mouse and touch events; the swipe belongs to the page.
  TSwipe(QWidget* page, Viewer viewer);

  // The page turn that a drag from `from` to `to` (in page pixels) asks for, if any.
  static std::optional<TDirection> SwipeDirection(QPointF from, QPointF to);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // A position on the page widget in the page picture's pixels, whatever the widget's scale.
  QPointF OnPage(QPointF widgetPosition) const;
  void Begin(QPointF widgetPosition);
  void End(QPointF widgetPosition);

  QWidget* page_;
  Viewer viewer_;
  std::optional<QPointF> start_;
  int touchId_ = -1;
};
