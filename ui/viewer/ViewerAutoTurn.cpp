// SPDX-License-Identifier: GPL-3.0-or-later
// The automatic page turn of the viewer (« Lecture continue »).
#include "ui/viewer/ViewerAutoTurn.h"

#include <QEvent>
#include <QTimer>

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

std::unique_ptr<TurnTimer> NewQtTurnTimer() {
  return std::make_unique<QtTurnTimer>();
}

TAutoTurn::TAutoTurn(Viewer viewer, QObject* parent)
    : QObject(parent), viewer_(std::move(viewer)), timer_(NewQtTurnTimer()) {}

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
