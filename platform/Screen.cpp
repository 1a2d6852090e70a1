// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Screen.h"

#include <QGuiApplication>
#include <QScreen>
#include <memory>

namespace {

// Without a display (no application object yet, or no screen at all) every value is 0,
// which any check of the display treats as too small.
const QScreen* Primary() {
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance())
             ? QGuiApplication::primaryScreen()
             : nullptr;
}

}  // namespace

void Screen::NotifyChanges(QObject*, std::function<void()>) {}

int QtScreen::BitsPerPixel() const {
  const QScreen* screen = Primary();
  return screen ? screen->depth() : 0;
}

int QtScreen::Width() const {
  const QScreen* screen = Primary();
  return screen ? screen->geometry().width() : 0;
}

int QtScreen::Height() const {
  const QScreen* screen = Primary();
  return screen ? screen->geometry().height() : 0;
}

int QtScreen::Left() const {
  const QScreen* screen = Primary();
  return screen ? screen->geometry().x() : 0;
}

int QtScreen::Top() const {
  const QScreen* screen = Primary();
  return screen ? screen->geometry().y() : 0;
}

int QtScreen::DesktopWidth() const {
  const QScreen* screen = Primary();
  return screen ? screen->virtualGeometry().width() : 0;
}

int QtScreen::DesktopHeight() const {
  const QScreen* screen = Primary();
  return screen ? screen->virtualGeometry().height() : 0;
}

void QtScreen::NotifyChanges(QObject* receiver, std::function<void()> changed) {
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  if (!app || !receiver) return;
  // The connections live in a child of the receiver, so they end with it. The rectangle is
  // followed on whichever screen is primary at the time.
  auto* watch = new QObject(receiver);
  auto rectangle = std::make_shared<QMetaObject::Connection>();
  const auto follow = [watch, rectangle, changed](QScreen* screen) {
    QObject::disconnect(*rectangle);
    if (screen) *rectangle = QObject::connect(screen, &QScreen::geometryChanged, watch, changed);
  };
  follow(QGuiApplication::primaryScreen());
  QObject::connect(app, &QGuiApplication::primaryScreenChanged, watch,
                   [follow, changed](QScreen* screen) {
                     follow(screen);
                     changed();
                   });
}

void FixedScreen::NotifyChanges(QObject* receiver, std::function<void()> changed) {
  watchers_.push_back({receiver, std::move(changed)});
}

void FixedScreen::Set(int bits, int width, int height) {
  bits_ = bits, width_ = dw_ = width, height_ = dh_ = height;
  Changed();
}

void FixedScreen::MoveTo(int left, int top) {
  left_ = left, top_ = top;
  Changed();
}

void FixedScreen::Changed() {
  // A copy: a notified window may ask to be told of later changes too.
  const std::vector<Watcher> watchers = watchers_;
  for (const Watcher& watcher : watchers)
    if (watcher.receiver) watcher.changed();
}
