// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QWidget>

#include "platform/PicShow.h"
#include "platform/Screen.h"

// The picture shown while the program starts: a borderless, always-on-top window of exactly
// the splash picture's size. It first shows the screen area it covers, then zooms the splash
// picture out of its own centre. It has no input handlers: keys and clicks do nothing.
class TSplashForm : public QWidget {
  Q_OBJECT
 public:
  explicit TSplashForm(QWidget* parent = nullptr);

  // The window's colour; PicShow follows it.
  QColor Color() const;
  void SetColor(const QColor& color);

  TPicShow* PicShow;
};

// Runs on the created, still hidden window: centres it on the desktop, takes the screen area
// it is about to cover as PicShow's background and the window's colour, and selects the
// zoom-out effect.
void PrepareSplash(TSplashForm& window, Screen& screen);

// Creates, prepares, shows and animates the splash window, then pauses two seconds without
// handling any event. The window is still on screen on return; the caller frees it.
TSplashForm* ShowSplash(Screen& screen);
