// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "ui/viewer/ViewerAutoTurn.h"

// The automatic turn's timer, fired by hand: `pending` is the wait under way, if any.
class HandTimer : public TurnTimer {
 public:
  void Start(int ms, std::function<void()> due) override {
    pending = ms;
    due_ = std::move(due);
    ++starts;
  }
  void Stop() override { pending.reset(); }
  // The wait under way ends now.
  void Fire() {
    ASSERT_TRUE(pending.has_value()) << "no wait under way";
    pending.reset();
    const std::function<void()> due = due_;
    due();
  }
  // A wait that was already over when the viewer changed: its call comes anyway.
  void FireLate() {
    if (due_) due_();
  }

  std::optional<int> pending;
  int starts = 0;

 private:
  std::function<void()> due_;
};
