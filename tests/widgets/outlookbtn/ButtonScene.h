// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Mouse helpers go through the window system layer, so Qt itself routes presses, releases,
// the mouse grab, double clicks and enter/leave, as it does for a real pointer.
#define QTEST_QPA_MOUSE_HANDLING

#include <gtest/gtest.h>
#include <QImage>
#include <QPalette>
#include <QTest>
#include <QWidget>

#include "controls/OutlookBtn.h"

namespace btntest {

// Colours nobody would pick, so that each pixel tells who drew it.
inline constexpr QRgb kParent = qRgb(20, 160, 90);
inline constexpr QRgb kFace = qRgb(200, 180, 40);     // button face
inline constexpr QRgb kFaceText = qRgb(10, 20, 200);  // text on the button face
inline constexpr QRgb kLight = qRgb(250, 240, 230);   // highlight edge
inline constexpr QRgb kShadow = qRgb(90, 0, 90);      // shadow edge
inline constexpr QRgb kCaption = qRgb(230, 0, 0);     // ordinary caption text
inline constexpr QRgb kKey = qRgb(128, 128, 128);     // see-through colour of our pictures
inline constexpr QRgb kInk = qRgb(0, 0, 255);         // drawn pixels of our pictures

QRgb Rgb(const QImage& image, int x, int y);

// A picture of kKey (so its bottom-left pixel is see-through) with kInk at the given points.
QImage KeyedPicture(int w, int h, std::initializer_list<QPoint> ink);
// A picture of kInk everywhere but its bottom-left pixel, which is kKey.
QImage SolidPicture(int w, int h);

// Every test runs under known system colours; the application's own come back afterwards.
class ButtonTest : public ::testing::Test {
 public:
  static void SetUpTestSuite();
  static void TearDownTestSuite();

 private:
  static QPalette saved_;
};

// A shown window of a known colour with one button on it.
class Scene {
 public:
  explicit Scene(QSize buttonSize = {30, 30});
  TOutlookBtn& Button() { return *button_; }
  QWidget& Parent() { return parent_; }
  // The button's area as the screen shows it, parent's background included.
  QImage Shot() { return ShotAround(0); }
  QImage ShotAround(int margin);
  // A large, bold caption font, so that text has fully coloured pixels.
  void UseBigFont();
  // Puts the pointer on the parent, away from the button.
  void PointerAway();

  static constexpr QPoint kButtonAt{20, 20};

 private:
  QWidget parent_;
  TOutlookBtn* button_;
};

// The smallest rectangle holding the pixels for which `drawn` holds; empty if none.
QRect Bounds(const QImage& image, const std::function<bool(QRgb)>& drawn);
inline bool NotParent(QRgb c) {
  return (c & 0xFFFFFF) != (kParent & 0xFFFFFF);
}

}  // namespace btntest
