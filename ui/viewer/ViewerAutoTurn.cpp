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
  ForgetBox();
}

// The viewer may have changed since the wait began (a transition under way, the window
// hidden): it turns only if it still can. Under a box nobody may have read yet, the page
// stays; the wait starts again once the box is answered, however long that takes.
void TAutoTurn::Due() {
  if (!enabled_) return;
  if (QWidget* box = viewer_.boxShown()) {
    AwaitClosing(box);
    return;
  }
  if (viewer_.canTurn()) viewer_.turn();
}

void TAutoTurn::AwaitClosing(QWidget* box) {
  ForgetBox();
  box_ = box;
  box_->installEventFilter(this);
}

void TAutoTurn::ForgetBox() {
  if (box_) box_->removeEventFilter(this);
  box_ = nullptr;
}

bool TAutoTurn::eventFilter(QObject* watched, QEvent* event) {
  if (watched == box_ && event->type() == QEvent::Hide) Restart();
  return false;
}

// ---- The viewer's side

void TForm2::CreateAutoTurn() {
  TAutoTurn::Viewer viewer;
  viewer.canTurn = [this] { return CanTurnByItself(); };
  viewer.narrationPlaying = [this] { return NarrationEnabled() && player_.IsPlaying(); };
  viewer.turn = [this] { Dispatch([this] { TurnPage(TDirection::Forward); }); };
  viewer.boxShown = [this]() -> QWidget* {
    QWidget* modal = QApplication::activeModalWidget();
    return modal == this ? nullptr : modal;
  };
  autoTurn_ = new TAutoTurn(std::move(viewer), this);
  player_.SetOnEnded([this] { Dispatch([this] { autoTurn_->NarrationEnded(); }); });
  // The player belongs to the main window and outlives this window.
  connect(autoTurn_, &QObject::destroyed, [player = &player_] { player->SetOnEnded({}); });
}

bool TForm2::CanTurnByItself() const {
  const int progress = Pic->TransitionProgress();
  return isVisible() && !closePending_ && !activationPending_ &&
         story_.PageNumber < story_.PageCount && (progress == 0 || progress == 100);
}

void TForm2::SetAutoTurn(bool on) {
  autoTurn_->SetEnabled(on);
}

TAutoTurn& TForm2::AutoTurn() {
  return *autoTurn_;
}
