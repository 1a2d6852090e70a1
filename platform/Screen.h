// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <functional>
#include <vector>

class QObject;

// What the program needs to know of the display, in the device-independent pixels that
// windows are laid out in. Windows take one by reference; tests give their own values.
class Screen {
 public:
  virtual ~Screen() = default;
  virtual int BitsPerPixel() const = 0;
  virtual int Width() const = 0;  // primary screen
  virtual int Height() const = 0;
  // The primary screen's top-left corner on the virtual desktop: not (0, 0) where another
  // monitor lies to its left or above it.
  virtual int Left() const { return 0; }
  virtual int Top() const { return 0; }
  virtual int DesktopWidth() const = 0;  // virtual desktop spanning all screens
  virtual int DesktopHeight() const = 0;
  // Runs `changed` after each change of the primary screen's rectangle (a new resolution, a
  // monitor unplugged, another monitor made primary) for as long as `receiver` exists. A
  // display that never changes never runs it.
  virtual void NotifyChanges(QObject* receiver, std::function<void()> changed);
};

// The real display, read from QScreen at each call.
class QtScreen : public Screen {
 public:
  int BitsPerPixel() const override;
  int Width() const override;
  int Height() const override;
  int Left() const override;
  int Top() const override;
  int DesktopWidth() const override;
  int DesktopHeight() const override;
  void NotifyChanges(QObject* receiver, std::function<void()> changed) override;
};

// Fixed values, for tests and for tools that need no display. Set and MoveTo change them
// as a change of the real display would, notifications included.
class FixedScreen : public Screen {
 public:
  FixedScreen(int bits, int width, int height) : FixedScreen(bits, width, height, width, height) {}
  FixedScreen(int bits, int width, int height, int desktopWidth, int desktopHeight)
      : bits_(bits), width_(width), height_(height), dw_(desktopWidth), dh_(desktopHeight) {}
  int BitsPerPixel() const override { return bits_; }
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  int Left() const override { return left_; }
  int Top() const override { return top_; }
  int DesktopWidth() const override { return dw_; }
  int DesktopHeight() const override { return dh_; }
  void NotifyChanges(QObject* receiver, std::function<void()> changed) override;
  void Set(int bits, int width, int height);
  void MoveTo(int left, int top);

 private:
  struct Watcher {
    QPointer<QObject> receiver;
    std::function<void()> changed;
  };
  void Changed();

  int bits_, width_, height_, dw_, dh_;
  int left_ = 0, top_ = 0;
  std::vector<Watcher> watchers_;
};
