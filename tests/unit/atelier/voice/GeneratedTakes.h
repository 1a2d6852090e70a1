// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Takes made of pieces of sound generated in memory, for the voice tests.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "atelier/voice/Take.h"

namespace generated {

// A take built piece by piece at `rate`; each piece's start and end are there to be read back.
class TakeBuilder {
 public:
  explicit TakeBuilder(int rate) { take_.rate = rate; }

  TakeBuilder& Silence(double seconds) {
    return Add(seconds, [](double) { return 0.0; });
  }

  // A voice-like sound: a 180 Hz fundamental and its octave, its loudness swinging three
  // times a second between 20% and 100% of `amplitude`.
  TakeBuilder& Voice(double seconds, double amplitude = 12000) {
    return Add(seconds, [amplitude](double t) {
      const double envelope = 0.6 + 0.4 * std::sin(2 * M_PI * 3 * t);
      const double x = 2 * M_PI * 180 * t;
      return amplitude * envelope * (std::sin(x) + 0.5 * std::sin(2 * x)) / 1.5;
    });
  }

  // A click: a burst alternating between +amplitude and -amplitude every sample.
  TakeBuilder& Click(double seconds, double amplitude = 30000) {
    size_t i = 0;
    return Add(seconds, [&i, amplitude](double) { return (i++ % 2 ? -1 : 1) * amplitude; });
  }

  // Uniform noise of at most `amplitude` added to what is already there, over the whole take.
  TakeBuilder& Noise(int amplitude) {
    uint32_t state = 12345;
    for (int16_t& sample : take_.samples) {
      state = state * 1664525u + 1013904223u;
      const int noise = int(state >> 16) % (2 * amplitude + 1) - amplitude;
      sample = int16_t(std::clamp(sample + noise, -32768, 32767));
    }
    return *this;
  }

  const atelier::Take& Take() const { return take_; }
  // When the piece added last started and ended, in seconds.
  double LastStart() const { return lastStart_; }
  double End() const { return take_.Seconds(); }

 private:
  template <typename Sample>
  TakeBuilder& Add(double seconds, Sample sample) {
    lastStart_ = End();
    const size_t count = size_t(std::lround(seconds * take_.rate));
    for (size_t i = 0; i < count; ++i)
      take_.samples.push_back(int16_t(std::lround(sample(double(i) / take_.rate))));
    return *this;
  }

  atelier::Take take_;
  double lastStart_ = 0;
};

}  // namespace generated
