#pragma once

// What the program needs to know of the display, in the device-independent pixels that
// windows are laid out in. Windows take one by reference; tests give their own values.
class Screen {
 public:
  virtual ~Screen() = default;
  virtual int BitsPerPixel() const = 0;
  virtual int Width() const = 0;  // primary screen
  virtual int Height() const = 0;
  virtual int DesktopWidth() const = 0;  // virtual desktop spanning all screens
  virtual int DesktopHeight() const = 0;
};

// The real display, read from QScreen at each call.
class QtScreen : public Screen {
 public:
  int BitsPerPixel() const override;
  int Width() const override;
  int Height() const override;
  int DesktopWidth() const override;
  int DesktopHeight() const override;
};

// Fixed values, for tests and for tools that need no display.
class FixedScreen : public Screen {
 public:
  FixedScreen(int bits, int width, int height) : FixedScreen(bits, width, height, width, height) {}
  FixedScreen(int bits, int width, int height, int desktopWidth, int desktopHeight)
      : bits_(bits), width_(width), height_(height), dw_(desktopWidth), dh_(desktopHeight) {}
  int BitsPerPixel() const override { return bits_; }
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  int DesktopWidth() const override { return dw_; }
  int DesktopHeight() const override { return dh_; }
  void Set(int bits, int width, int height) {
    bits_ = bits, width_ = dw_ = width, height_ = dh_ = height;
  }

 private:
  int bits_, width_, height_, dw_, dh_;
};
