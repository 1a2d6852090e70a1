// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Splash.h"

#include <QImage>
#include <QPalette>
#include <QThread>

#include "platform/Desktop.h"
#include "resources/SplashPicture.h"

namespace {

constexpr int kSplashWidth = 800;
constexpr int kSplashHeight = 600;
constexpr int kStoredStyle = 52;
constexpr int kZoomOutStyle = 51;
constexpr int kPauseMs = 2000;

}  // namespace

TSplashForm::TSplashForm(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      PicShow(new TPicShow(this)) {
  setObjectName("SplashForm");
  // Sized in device-independent pixels and fixed: the picture is never scaled.
  setFixedSize(kSplashWidth, kSplashHeight);
  setAutoFillBackground(true);

  PicShow->setObjectName("PicShow");
  PicShow->SetAutoSize(false);
  PicShow->setGeometry(0, 0, kSplashWidth, kSplashHeight);
  PicShow->SetPicture(SplashPicture());
  PicShow->SetBgMode(bmCentered);
  PicShow->SetDelay(30);
  PicShow->SetStep(6);
  // The stored effect is replaced by PrepareSplash before the only transition.
  PicShow->SetStyle(kStoredStyle);
  SetColor(palette().color(QPalette::Button));
}

QColor TSplashForm::Color() const {
  return palette().color(QPalette::Window);
}

void TSplashForm::SetColor(const QColor& color) {
  QPalette colours = palette();
  colours.setColor(QPalette::Window, color);
  setPalette(colours);
  PicShow->SetColor(color);
}

void PrepareSplash(TSplashForm& window, Screen& screen) {
  // C++ division truncates toward zero: a desktop smaller than the window gives a negative
  // position and the window overhangs every edge.
  window.move((screen.DesktopWidth() - window.width()) / 2,
              (screen.DesktopHeight() - window.height()) / 2);
  // Taken before the window is shown, so the capture is what lies beneath it.
  const QImage capture = CaptureScreenRect(window.x(), window.y(), window.width(), window.height());
  window.PicShow->SetBgPicture(capture);
  window.SetColor(capture.pixelColor(0, 0));
  window.PicShow->SetStyle(kZoomOutStyle);
}

TSplashForm* ShowSplash(Screen& screen) {
  auto* window = new TSplashForm;
  PrepareSplash(*window, screen);
  window->show();
  // Painted at once: the control shows its colour and the captured background, so the window
  // looks like the screen area it covers and the transition starts from that picture.
  window->repaint();
  window->PicShow->StartTransition();
  // The splash picture now covers the whole control: the screen capture beneath it is never
  // seen again, and need not stay in memory while the program goes on starting.
  window->PicShow->SetBgPicture(QImage());
  // The pause handles no events, as the splash has nothing to answer.
  QThread::msleep(kPauseMs);
  return window;
}
