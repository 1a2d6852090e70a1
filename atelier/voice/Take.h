// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A recorded take of the voice and what the story maker does to it before it becomes a page's
// narration: its silence and the record button's click cut away, the lines of a page joined.
namespace atelier {

// A mono recording: signed 16-bit samples at `rate` samples a second.
struct Take {
  std::vector<int16_t> samples;
  int rate = 0;

  double Seconds() const { return rate > 0 ? double(samples.size()) / rate : 0.0; }
  bool Empty() const { return samples.empty(); }
};

// How a take is trimmed. A sample is loud when its magnitude reaches the threshold: a tenth
// of the take's peak (20 dB under it), and never less than the floor, 1% of full scale
// (-40 dBFS), under which a take holds only the microphone's own noise. Loud samples closer
// than `kSoundGapSeconds` belong to the same sound. A sound of at most `kClickSeconds` at
// either end of the take, with at least `kSoundGapSeconds` of quiet between it and the rest,
// is the record button's click (or a knock on the table) and is cut away; the threshold is
// then measured again on what remains, so that a click louder than the voice does not hide
// it. `kMarginSeconds` of what lies before the first loud sample and after the last one is
// kept, so that a soft first consonant or a fading last vowel is not cut, but never back
// into a click that was cut (at most up to halfway through the quiet that followed it).
inline constexpr double kPeakFraction = 0.1;
inline constexpr int kLoudnessFloor = 328;
inline constexpr double kSoundGapSeconds = 0.1;
inline constexpr double kClickSeconds = 0.06;
inline constexpr double kMarginSeconds = 0.15;

// The samples [begin, end) of a take that `TrimTake` keeps; begin == end when the take is
// only silence (or noise under the floor, or a lone click).
struct TakeRange {
  size_t begin = 0;
  size_t end = 0;
  bool operator==(const TakeRange&) const = default;
};
TakeRange VoiceRange(const Take& take);

// The take without the silence and the clicks at its ends (see above): empty (with the
// take's rate) when nothing but silence was recorded.
Take TrimTake(const Take& take);

// The pause put between two lines recorded one after the other.
inline constexpr double kLinePauseSeconds = 0.3;

// A page recorded line by line: the takes one after another, with `kLinePauseSeconds` of
// silence between two of them, at the rate of the first take that holds a sound; a take
// recorded at another rate (another microphone) is first brought to that rate by linear
// interpolation. `lineEnds` gets, for each take, when it ends in the joined sound in seconds
// (never decreasing): an empty take adds no sound and no pause, and ends where the line
// before it ended (0 when it is the first).
Take JoinLineTakes(const std::vector<Take>& lines, std::vector<double>& lineEnds);

}  // namespace atelier
