#include "platform/Screen.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

// Without a display (no application object yet, or no screen at all) every value is 0,
// which any check of the display treats as too small.
const QScreen* Primary() {
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance())
             ? QGuiApplication::primaryScreen()
             : nullptr;
}

}  // namespace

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

int QtScreen::DesktopWidth() const {
  const QScreen* screen = Primary();
  return screen ? screen->virtualGeometry().width() : 0;
}

int QtScreen::DesktopHeight() const {
  const QScreen* screen = Primary();
  return screen ? screen->virtualGeometry().height() : 0;
}
