// SPDX-License-Identifier: GPL-3.0-or-later
// A page's lines, recorded one after the other, joined into its narration.
#include <algorithm>
#include <cmath>

#include "atelier/voice/Take.h"

namespace atelier {

namespace {

// The take's samples at `rate`, by linear interpolation between its own samples.
std::vector<int16_t> AtRate(const Take& take, int rate) {
  if (take.rate == rate) return take.samples;
  // Keeps the duration: 4410 samples at 44100 Hz become 4800 at 48000 Hz.
  const size_t count = size_t(std::llround(double(take.samples.size()) * rate / take.rate));
  std::vector<int16_t> out(count);
  const double step = double(take.rate) / rate;
  for (size_t i = 0; i < count; ++i) {
    const double at = i * step;
    // The last positions can fall past the last sample. Two samples taken from 24000 to 48000 Hz
    // are read at 0, 0.5, 1 and 1.5; at 1.5 both neighbours are index 1, so that sample is
    // repeated.
    const size_t before = std::min(size_t(at), take.samples.size() - 1);
    const size_t after = std::min(before + 1, take.samples.size() - 1);
    const double weight = at - double(before);
    out[i] =
        int16_t(std::lround(take.samples[before] * (1 - weight) + take.samples[after] * weight));
  }
  return out;
}

}  // namespace

Take JoinLineTakes(const std::vector<Take>& lines, std::vector<double>& lineEnds) {
  Take joined;
  lineEnds.clear();
  for (const Take& line : lines)
    if (!line.samples.empty() && line.rate > 0) {
      joined.rate = line.rate;
      break;
    }
  // When no take holds a sound the rate stays 0, and so do the pause and each line's end.
  const size_t pause = size_t(std::lround(kLinePauseSeconds * joined.rate));
  for (const Take& line : lines) {
    if (!line.samples.empty() && line.rate > 0) {
      if (!joined.samples.empty()) joined.samples.insert(joined.samples.end(), pause, 0);
      const std::vector<int16_t> samples = AtRate(line, joined.rate);
      joined.samples.insert(joined.samples.end(), samples.begin(), samples.end());
    }
    // Takes of 2 s, nothing and 1 s end at 2, 2 and 3.3.
    lineEnds.push_back(joined.Seconds());
  }
  return joined;
}

}  // namespace atelier
