// SPDX-License-Identifier: GPL-3.0-or-later
// The automatic page turn of the viewer (« Lecture continue »).
#include "ui/viewer/ViewerAutoTurn.h"

#include <QApplication>
#include <QTimer>

#include "platform/MediaPlayer.h"
#include "platform/PicShow.h"
#include "ui/viewer/Viewer.h"

namespace {

class QtTurnTimer : public TurnTimer {
 public:
  QtTurnTimer() {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (due_) due_();
    });
  }
  void Start(int ms, std::function<void()> due) override {
    due_ = std::move(due);
    timer_.start(ms);
  }
  void Stop() override { timer_.stop(); }

 private:
  QTimer timer_;
  std::function<void()> due_;
};

}  // namespace

TAutoTurn::TAutoTurn(Viewer viewer, QObject* parent)
    : QObject(parent), viewer_(std::move(viewer)), timer_(std::make_unique<QtTurnTimer>()) {}

void TAutoTurn::SetEnabled(bool on) {
  enabled_ = on;
  Restart();
}

void TAutoTurn::UseTimer(std::unique_ptr<TurnTimer> timer) {
  timer_->Stop();
  timer_ = std::move(timer);
  Restart();
}

void TAutoTurn::Restart() {
  Stop();
  if (!enabled_ || !viewer_.canTurn()) return;
  if (viewer_.narrationPlaying())
    waitingForNarration_ = true;
  else
    timer_->Start(kWithoutNarrationMs, [this] { Due(); });
}

void TAutoTurn::NarrationEnded() {
  if (!enabled_ || !waitingForNarration_ || !viewer_.canTurn()) return;
  waitingForNarration_ = false;
  timer_->Start(kAfterNarrationMs, [this] { Due(); });
}

void TAutoTurn::Stop() {
  waitingForNarration_ = false;
  timer_->Stop();
}

// The viewer may have changed since the wait began (a transition under way, the window
// hidden): it turns only if it still can.
void TAutoTurn::Due() {
  if (enabled_ && viewer_.canTurn()) viewer_.turn();
}

// ---- The viewer's side

void TForm2::CreateAutoTurn() {
  TAutoTurn::Viewer viewer;
  viewer.canTurn = [this] { return CanTurnByItself(); };
  viewer.narrationPlaying = [this] { return NarrationEnabled() && player_.IsPlaying(); };
  viewer.turn = [this] { Dispatch([this] { TurnPage(TDirection::Forward); }); };
  autoTurn_ = new TAutoTurn(std::move(viewer), this);
  player_.SetOnEnded([this] { Dispatch([this] { autoTurn_->NarrationEnded(); }); });
  // The player belongs to the main window and outlives this window.
  connect(autoTurn_, &QObject::destroyed, [player = &player_] { player->SetOnEnded({}); });
}

// Not while a message (an error report) waits for an answer over the story either.
bool TForm2::CanTurnByItself() const {
  const int progress = Pic->TransitionProgress();
  const QWidget* modal = QApplication::activeModalWidget();
  return isVisible() && !closePending_ && !activationPending_ &&
         (modal == nullptr || modal == this) && story_.PageNumber < story_.PageCount &&
         (progress == 0 || progress == 100);
}

void TForm2::SetAutoTurn(bool on) {
  autoTurn_->SetEnabled(on);
}

TAutoTurn& TForm2::AutoTurn() {
  return *autoTurn_;
}
