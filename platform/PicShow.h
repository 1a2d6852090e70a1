#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

// How the background picture is drawn under the shown image.
enum TBgMode { bmNone, bmTiled, bmStretched, bmCentered };

// A picture control that changes what it shows to its Picture by a numbered transition
// effect, over a background picture. Only the unthreaded mode exists: StartTransition runs
// the whole transition on the calling thread, painting each frame synchronously and handling
// pending input between frames.
class TPicShow : public QWidget {
  Q_OBJECT
 public:
  explicit TPicShow(QWidget* parent = nullptr);

  // The target picture of the next transition. With AutoSize on, setting it makes the
  // control the picture's size, top-left corner in place.
  const QImage& Picture() const { return picture_; }
  void SetPicture(const QImage& picture);
  // Loads Picture from a file (see LoadPictureFile); throws on failure, Picture unchanged.
  void LoadPicture(const std::string& path);

  const QImage& BgPicture() const { return bgPicture_; }
  void SetBgPicture(const QImage& picture);
  // Loads BgPicture from a file; throws on failure, BgPicture unchanged.
  void LoadBgPicture(const std::string& path);

  TBgMode BgMode() const { return bgMode_; }
  void SetBgMode(TBgMode mode);

  int Style() const { return style_; }
  void SetStyle(int style) { style_ = style; }
  int Step() const { return step_; }
  void SetStep(int step) { step_ = step; }
  int Delay() const { return delay_; }
  void SetDelay(int ms) { delay_ = ms; }
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool on) { autoSize_ = on; }
  bool Threaded() const { return false; }
  QColor Color() const { return color_; }
  void SetColor(const QColor& color);

  // Drops the shown image: the control shows its colour and the background picture.
  void ClearImage();
  // Plays the change from what the control last showed on screen to Picture, by effect
  // Style, and returns when the frame at progress 100 is shown.
  void StartTransition();
  // 0 before the first transition, strictly between 0 and 100 during one, 100 after.
  int TransitionProgress() const { return progress_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage picture_, bgPicture_, shown_, lastPainted_;
  TBgMode bgMode_ = bmTiled;
  int style_ = 0, step_ = 4, delay_ = 40, progress_ = 0;
  bool autoSize_ = true;
  QColor color_;
};
