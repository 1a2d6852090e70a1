// SPDX-License-Identifier: GPL-3.0-or-later
// The silence and the clicks cut from both ends of a take (the thresholds are in Take.h).
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "atelier/voice/Take.h"

namespace atelier {

namespace {

// At most this many clicks are cut from each end: the button's click and a knock, not a
// whole take of short noises.
constexpr int kMostClicksAtAnEnd = 2;

// One sound of the take: its first and last loud samples, both included.
struct Sound {
  size_t first = 0;
  size_t last = 0;
  size_t Length() const { return last - first + 1; }
};

class Trimmer {
 public:
  explicit Trimmer(const Take& take)
      : s_(take.samples),
        gap_(std::max<size_t>(1, size_t(std::lround(kSoundGapSeconds * take.rate)))),
        click_(size_t(std::lround(kClickSeconds * take.rate))),
        margin_(size_t(std::lround(kMarginSeconds * take.rate))) {}

  TakeRange Range() {
    size_t lo = 0, hi = s_.size();  // the part still looked at: [lo, hi)
    bool cutBefore = false, cutAfter = false;
    int clicksBefore = 0, clicksAfter = 0;
    while (lo < hi) {
      const int threshold = std::max(kLoudnessFloor, int(Peak(lo, hi) * kPeakFraction));
      if (Peak(lo, hi) < threshold) return {};
      const Sound first = FirstSound(lo, hi, threshold);
      const Sound last = LastSound(lo, hi, threshold);
      if (first.Length() <= click_ && clicksBefore < kMostClicksAtAnEnd) {
        lo = first.last + 1;
        cutBefore = true;
        ++clicksBefore;
        continue;
      }
      if (last.Length() <= click_ && clicksAfter < kMostClicksAtAnEnd && last.first > first.last) {
        hi = last.first;
        cutAfter = true;
        ++clicksAfter;
        continue;
      }
      // The margins reach no further than halfway into the quiet after (before) a cut click.
      const size_t lowest = cutBefore ? lo + (first.first - lo) / 2 : 0;
      const size_t highest = cutAfter ? hi - (hi - last.last - 1) / 2 : s_.size();
      const size_t begin = first.first > margin_ ? first.first - margin_ : 0;
      const size_t end = std::min(last.last + 1 + margin_, s_.size());
      return {std::max(begin, lowest), std::min(end, highest)};
    }
    return {};
  }

 private:
  bool Loud(size_t i, int threshold) const { return std::abs(int(s_[i])) >= threshold; }

  int Peak(size_t lo, size_t hi) {
    if (peakLo_ != lo || peakHi_ != hi) {
      peak_ = 0;
      for (size_t i = lo; i < hi; ++i) peak_ = std::max(peak_, std::abs(int(s_[i])));
      peakLo_ = lo;
      peakHi_ = hi;
    }
    return peak_;
  }

  // The first sound in [lo, hi): from its first loud sample to the last loud one before a
  // quiet of at least gap_ samples (or the end of the part). There is a loud sample.
  Sound FirstSound(size_t lo, size_t hi, int threshold) const {
    size_t i = lo;
    while (!Loud(i, threshold)) ++i;
    Sound sound{i, i};
    for (++i; i < hi && i - sound.last <= gap_; ++i)
      if (Loud(i, threshold)) sound.last = i;
    return sound;
  }

  Sound LastSound(size_t lo, size_t hi, int threshold) const {
    size_t i = hi - 1;
    while (!Loud(i, threshold)) --i;
    Sound sound{i, i};
    while (i > lo && sound.first - (i - 1) <= gap_) {
      --i;
      if (Loud(i, threshold)) sound.first = i;
    }
    return sound;
  }

  const std::vector<int16_t>& s_;
  const size_t gap_, click_, margin_;
  size_t peakLo_ = 1, peakHi_ = 0;
  int peak_ = 0;
};

}  // namespace

TakeRange VoiceRange(const Take& take) {
  if (take.samples.empty() || take.rate <= 0) return {};
  return Trimmer(take).Range();
}

Take TrimTake(const Take& take) {
  const TakeRange range = VoiceRange(take);
  Take trimmed;
  trimmed.rate = take.rate;
  trimmed.samples.assign(take.samples.begin() + range.begin, take.samples.begin() + range.end);
  return trimmed;
}

}  // namespace atelier
