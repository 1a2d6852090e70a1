// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>
#include <string>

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
  const QImage& Picture() const;
  void SetPicture(const QImage& picture);
  // Makes the picture in the file (a Qt resource such as ":/page.png") Picture, decoded only
  // when first needed; AutoSize sizes the control from the file's header at once.
  void SetPictureFile(const QString& path);
  // Loads Picture from a file (see LoadPictureFile); throws on failure, Picture unchanged.
  // Of a picture reaching past the window's right or bottom edge only the part on the canvas
  // is held (it is read again should the canvas grow); effect 51 would zoom that part.
  void LoadPicture(const std::string& path);
  // The same with the picture already read from the file at `path` (decoded ahead).
  void LoadPicture(const std::string& path, const QImage& loaded);

  // A background read from a file that the control has let go (see StartTransition) is read
  // again from its file when asked for.
  const QImage& BgPicture() const;
  void SetBgPicture(const QImage& picture);
  // Loads BgPicture from a file; throws on failure, BgPicture unchanged. Tiled, only its part
  // on the canvas is held, as for LoadPicture.
  void LoadBgPicture(const std::string& path);
  void LoadBgPicture(const std::string& path, const QImage& loaded);

  // bmTiled repeats BgPicture from the top-left corner, bmCentered draws it at natural size
  // centred, bmStretched stretches it over the control, bmNone leaves it out.
  TBgMode BgMode() const { return bgMode_; }
  void SetBgMode(TBgMode mode);

  // Effect, percent per frame and least milliseconds per frame of the next transition.
  int Style() const { return style_; }
  void SetStyle(int style) { style_ = style; }
  int Step() const { return step_; }
  void SetStep(int step) { step_ = step; }
  int Delay() const { return delay_; }
  void SetDelay(int ms) { delay_ = ms; }
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool on) { autoSize_ = on; }
  bool Threaded() const { return false; }
  // The colour the control is filled with; an invalid colour (the default) follows the
  // window's background colour.
  QColor Color() const { return color_; }
  void SetColor(const QColor& color);

  // Drops the shown image: the control shows its colour and the background picture.
  void ClearImage();
  // Plays the change from what the control last showed on screen to Picture, by effect
  // Style (see Transitions.h), and returns when the frame at progress 100 is shown: the
  // prepared frame at progress 0 (the old image unchanged, painted only when the control has
  // not painted it at its present size already), then one frame per Step (the last one at
  // exactly 100), each painted at once; after every frame but the last, pending events are handled
  // until more than Delay ms have passed since that frame began. Handlers run meanwhile may call
  // StartTransition (it runs to its end, then this one goes on), ClearImage or SetPicture.
  // A Step below 1 counts as 1. Once it ends on an opaque picture that hides the whole
  // background, a background read from a file is let go, to be read again from that file when
  // something shows it (a later picture that leaves part of the control uncovered).
  void StartTransition();
  // 0 before the first transition, strictly between 0 and 100 during one, 100 after.
  int TransitionProgress() const { return progress_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  // A picture loaded from a file and held in part: its file and its whole size.
  struct HeldFile {
    std::string path;
    QSize size;
  };

  QColor FillColor() const;
  // The part of the control that can show: the control less what lies past its window's right
  // and bottom edges. Frames and the pictures loaded from files are held at this size.
  QSize CanvasSize() const;
  // `picture` cut to the canvas, or itself when it does not reach past it.
  QImage HeldPart(const QImage& picture) const;
  // Reads the file of a picture held in part again when the canvas has grown past that part.
  void Regrow(QImage& held, const HeldFile& file) const;
  // Reads the background let go by StartTransition again from its file.
  void RestoreBackground() const;
  // Colour and background picture, at the canvas's size.
  QImage ComposeBackground() const;
  // What a repaint shows outside a transition: the background, then the shown image.
  QImage ComposeResting() const;
  // The image the next transition starts from, at the canvas's size.
  QImage OldImageForTransition() const;
  // The frame at progress 100: the background (`background` when given), then `picture`;
  // `pixels` is the same picture, possibly converted for the effect.
  QImage ComposeTarget(const QImage& picture, const QImage& pixels, const QImage& background) const;
  // Makes `frame` what the control shows at `progress` and paints at once what changed since
  // the frame at progress `from` (the frame on screen), or all of it when `from` is below 0.
  void PaintFrame(const struct TransitionImages& images, int from, int progress, QImage& frame);
  // Paints `frame` at once as the frame at `progress`: its part `changed` (on screen the rest
  // is the same already), or all of it when `changed` is empty.
  void ShowFrame(const QImage& frame, int progress, const QRect& changed = QRect());
  // Handles pending events until more than Delay ms have passed on `frameClock`; false when
  // the control was deleted meanwhile.
  bool WaitAfterFrame(const class QElapsedTimer& frameClock);

  // Picture, decoded from pictureFile_ on first use when that is set.
  mutable QImage picture_;
  mutable QString pictureFile_;
  mutable QImage bgPicture_;
  QImage shown_, lastPainted_;
  HeldFile pictureSource_;
  mutable HeldFile bgSource_;
  // The file the background was read from (empty: given as a picture); with bgPicture_ null,
  // a background let go.
  mutable std::string bgFile_;
  // The buffer the last transition composed its frames in, kept while the control is shown
  // for the next one: a new buffer is memory the system hands over page by page as the first
  // frame is written, a few milliseconds of every page turn here.
  QImage frameBuffer_;
  // Transitions started so far: one that sees the count change between its frames knows
  // another has painted meanwhile.
  int transitions_ = 0;
  // The frame of the running transition (the innermost one when they nest), painted instead
  // of the resting composition.
  const QImage* transitionFrame_ = nullptr;
  TBgMode bgMode_ = bmTiled;
  int style_ = 0, step_ = 4, delay_ = 40, progress_ = 0;
  bool autoSize_ = true;
  QColor color_;
};
