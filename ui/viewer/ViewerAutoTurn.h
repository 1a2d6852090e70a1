// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

// The one timer of the automatic page turn. Tests give one that they fire by hand.
class TurnTimer {
 public:
  virtual ~TurnTimer() = default;
  // Calls `due` once, `ms` milliseconds from now, in place of any wait under way.
  virtual void Start(int ms, std::function<void()> due) = 0;
  virtual void Stop() = 0;
};

// The program's timer: a single-shot QTimer.
std::unique_ptr<TurnTimer> NewQtTurnTimer();

// « Lecture continue »: the viewer turns to the next page by itself, about 2 s after a page's
// narration has ended, or about 6 s after a page without narration was shown. Every page
// shown and every action of the reader starts the wait again from that moment; leaving the
// viewer, the last page, a page being turned or the box unchecked stop it.
class TAutoTurn : public QObject {
 public:
  static constexpr int kAfterNarrationMs = 2000;
  static constexpr int kWithoutNarrationMs = 6000;

  // What the automatic turn asks of the viewer.
  struct Viewer {
    // Whether a page may be turned by itself now: the viewer shown and not closing, not on
    // the last page, no page being turned.
    std::function<bool()> canTurn;
    // Whether the page's narration is playing.
    std::function<bool()> narrationPlaying;
    // Turns to the next page, as the right arrow does.
    std::function<void()> turn;
    // The window that waits for an answer over the viewer (an error report), if any: a wait
    // that ends under it turns nothing, and starts again when it is closed.
    std::function<QWidget*()> boxShown;
  };

  TAutoTurn(Viewer viewer, QObject* parent);

  bool Enabled() const { return enabled_; }
  // Off, nothing is ever started; on, the wait starts from what the viewer shows now.
  void SetEnabled(bool on);
  void UseTimer(std::unique_ptr<TurnTimer> timer);

  // The page shown or the reader's action: waits for the narration's end while it plays,
  // else for the longer pause.
  void Restart();
  // The page's narration has played to its end: the short pause, then the next page.
  void NarrationEnded();
  // Nothing turns until the next Restart.
  void Stop();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Due();
  // Restarts the wait once `box` is closed.
  void AwaitClosing(QWidget* box);
  void ForgetBox();

  Viewer viewer_;
  std::unique_ptr<TurnTimer> timer_;
  bool enabled_ = false;
  bool waitingForNarration_ = false;
  QPointer<QWidget> box_;
};
