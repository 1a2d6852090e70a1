// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <functional>
#include <string>

#include "platform/PicturesAhead.h"
#include "story/CurrentStory.h"
#include "ui/viewer/ViewerDirection.h"

class Screen;
class SpeechVoice;
class TAutoTurn;
class TReadAlong;
class TCaptionLabel;
class TImageControl;
class TMediaPlayer;
class TPicShow;

// The black full-screen window on which a story's pages are played: an 800 x 600 page
// picture in the middle of the screen, three text lines, two arrows and a key drawn over it.
// Shown modally (exec) as often as the reader asks; nothing is reset when it is hidden, so
// the next showing opens on the page where it was left.
class TForm2 : public QDialog {
  Q_OBJECT
 public:
  // The modal result when the reader leaves the story.
  static constexpr int kLeaveResult = 8;
  // Windows virtual-key codes that FormKeyDown acts on.
  static constexpr int kKeySpace = 32, kKeyEscape = 27, kKeyLeft = 37, kKeyRight = 39;
  static constexpr int kKeyF1 = 112;

  TForm2(CurrentStory& story, TMediaPlayer& player, Screen& screen, QWidget* parent = nullptr);

  TCaptionLabel* Line1;
  TCaptionLabel* Line2;
  TCaptionLabel* Line3;
  TImageControl* Gauche;
  TImageControl* Droite;
  TImageControl* Quitter;
  TPicShow* Pic;

  // Centres the picture on the screen and places the overlay controls on it.
  void PlaceControls();
  // Reads page PageNumber and puts its picture, texts and narration file in place, with
  // the overlay controls hidden; the screen still shows what it showed.
  void LoadPage();
  void ShowPageControls();
  // The page's narration, or on a page without one its lines read aloud by the voice: as
  // Space and a click on a line ask.
  void PlayNarration();
  // Stops the narration or the voice, and the marks that follow it.
  void StopNarration();
  void TurnPage(TDirection direction);
  void LeaveViewer();

  // Event handlers, run by the window's events and callable directly.
  void FormActivate();
  void FormKeyDown(int key);
  void FormResize();
  void GaucheMouseDown(int x, int y);
  void GaucheMouseUp(int x, int y);
  void DroiteMouseDown(int x, int y);
  void DroiteMouseUp(int x, int y);
  void QuitterMouseDown(int x, int y);
  void QuitterMouseUp(int x, int y);
  void Line1Click();
  void Line2Click();
  void Line3Click();

  // « Lecture continue »: the pages turn by themselves while it is on (TAutoTurn).
  void SetAutoTurn(bool on);
  TAutoTurn& AutoTurn();
  // The voice that reads the pages without narration, made when it is first needed; without
  // one (as the viewer starts) those pages stay silent.
  void SetVoice(std::function<SpeechVoice*()> voice);
  TReadAlong& ReadAlong();
  // Decodes the picture of page PageNumber ahead, so that the next showing finds it ready:
  // run when a title has been chosen.
  void DecodePageAhead();
  // The pictures decoded ahead of their pages: the shown page's and those on either side.
  PicturesAhead& Ahead() { return ahead_; }
  // What the pictures decoded ahead may hold: three 800 x 600 pages.
  static constexpr int64_t kAheadBytes = int64_t(3) * 800 * 600 * 4;

  // The font of the three text lines, and where line `line` (1 to 3) starts on the page,
  // from the page's top left corner: the story maker shows its lines as they are here.
  static QFont LineFont();
  static QPoint LineOrigin(int line);
  // Where the arrow to the next page starts on the page, and its size.
  static QRect NextArrowPlace();

  // The Windows key code of a Qt key; 0 for keys the viewer has no use for.
  static int KeyCode(int qtKey);

  void setVisible(bool visible) override;

 public slots:
  // Escape reaches the window only through FormKeyDown.
  void reject() override {}

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // Counts the handlers that are running, nested ones included, so that a window asked to
  // close from inside a page turn closes only once the outermost handler has returned.
  class RunningScope {
   public:
    explicit RunningScope(TForm2& form);
    ~RunningScope();
    RunningScope(const RunningScope&) = delete;
    RunningScope& operator=(const RunningScope&) = delete;

   private:
    TForm2& form_;
  };

  void CreateControls();
  void ConnectControls();
  void CreateAutoTurn();
  void CreateSwipe();
  void CreateReadAlong();
  // Marks characters [first, end) of line `line` (0 to 2) alone, or none when line < 0.
  void MarkLine(int line, size_t first, size_t end);
  // What a page plays when it is shown: its narration; its lines read aloud only while the
  // pages turn by themselves.
  void PlayShownPage();
  bool CanTurnByItself() const;
  // Gives the window the primary screen's whole rectangle.
  void FillScreen();
  void ScreenChanged();
  // Runs an event handler: any error ends it and is shown by the standard error report.
  void Dispatch(const std::function<void()>& handler);
  // Input is handled only after the activation of the showing has run.
  void HandleInput(const std::function<void()>& handler);
  void RunPendingActivation();
  void RequestClose(int result);
  std::string PicturePath() const;
  std::string SoundPath() const;
  bool NarrationEnabled() const;
  // Puts the page picture of the record in Pic when its file exists.
  void LoadPagePicture();
  // Once a page is shown, the pictures of the pages on either side are decoded ahead: from
  // the event loop, after the handler that showed it.
  void QueueDecodeAhead();
  void DecodeAhead();

  CurrentStory& story_;
  TMediaPlayer& player_;
  Screen& screen_;
  int running_ = 0;
  bool closePending_ = false;
  bool activationPending_ = false;
  TAutoTurn* autoTurn_ = nullptr;
  TReadAlong* readAlong_ = nullptr;
  bool aheadPending_ = false;
  // The page picture's path as resolved by the last LoadPage.
  std::string pagePicture_;
  PicturesAhead ahead_{kAheadBytes};
};
