// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>

#include "atelier/voice/Take.h"
#include "tests/unit/atelier/voice/GeneratedTakes.h"

namespace {

using atelier::Take;
using atelier::TakeRange;
using generated::TakeBuilder;

constexpr int kRate = 44100;
// How far a kept end may be from the expected one: the few samples a tone takes to rise
// above the threshold.
constexpr double kToleranceSeconds = 0.002;

struct TrimCase {
  std::string name;
  std::function<Take()> take;
  // The part kept, in seconds from the take's start; none when the take is only silence.
  std::optional<std::pair<double, double>> kept;
};

void PrintTo(const TrimCase& c, std::ostream* os) {
  *os << c.name;
}

class Trim : public ::testing::TestWithParam<TrimCase> {};

TEST_P(Trim, KeepsTheVoiceAndAMarginAroundIt) {
  const Take take = GetParam().take();
  const TakeRange range = atelier::VoiceRange(take);
  const Take trimmed = atelier::TrimTake(take);
  EXPECT_EQ(trimmed.rate, take.rate);
  if (!GetParam().kept) {
    EXPECT_EQ(range.begin, range.end);
    EXPECT_TRUE(trimmed.samples.empty()) << trimmed.Seconds() << " s kept";
    return;
  }
  const auto [begin, end] = *GetParam().kept;
  EXPECT_NEAR(double(range.begin) / kRate, begin, kToleranceSeconds);
  EXPECT_NEAR(double(range.end) / kRate, end, kToleranceSeconds);
  ASSERT_LE(range.begin, range.end);
  ASSERT_LE(range.end, take.samples.size());
  EXPECT_EQ(trimmed.samples, std::vector<int16_t>(take.samples.begin() + range.begin,
                                                  take.samples.begin() + range.end));
}

// The margin kept on each side of the voice.
constexpr double m = atelier::kMarginSeconds;

INSTANTIATE_TEST_SUITE_P(
    Takes, Trim,
    ::testing::Values(
        TrimCase{"SilenceVoiceSilence",
                 [] { return TakeBuilder(kRate).Silence(0.8).Voice(1.2).Silence(0.8).Take(); },
                 std::pair{0.8 - m, 2.0 + m}},
        TrimCase{"OverTheMicrophonesNoise",
                 [] {
                   return TakeBuilder(kRate).Silence(0.8).Voice(1.2).Silence(0.8).Noise(150).Take();
                 },
                 std::pair{0.8 - m, 2.0 + m}},
        TrimCase{"TwoWordsAndThePauseBetween",
                 [] {
                   return TakeBuilder(kRate)
                       .Silence(0.5)
                       .Voice(0.6)
                       .Silence(0.4)
                       .Voice(0.7)
                       .Silence(0.5)
                       .Take();
                 },
                 std::pair{0.5 - m, 2.2 + m}},
        TrimCase{
            "ClickSilenceVoice",
            [] {
              return TakeBuilder(kRate).Click(0.005).Silence(0.5).Voice(1.0).Silence(0.6).Take();
            },
            std::pair{0.505 - m, 1.505 + m}},
        // The click is ten times louder than the voice: measured against the click, the voice
        // would be silence.
        TrimCase{"LoudClickQuietVoice",
                 [] {
                   return TakeBuilder(kRate)
                       .Click(0.04, 32000)
                       .Silence(0.4)
                       .Voice(1.0, 3000)
                       .Silence(0.5)
                       .Take();
                 },
                 std::pair{0.44 - m, 1.44 + m}},
        TrimCase{
            "VoiceSilenceClick",
            [] {
              return TakeBuilder(kRate).Silence(0.5).Voice(1.0).Silence(0.5).Click(0.01).Take();
            },
            std::pair{0.5 - m, 1.5 + m}},
        TrimCase{"ClickVoiceClick",
                 [] {
                   return TakeBuilder(kRate)
                       .Silence(0.05)
                       .Click(0.02)
                       .Silence(0.6)
                       .Voice(1.0)
                       .Silence(0.7)
                       .Click(0.06)
                       .Take();
                 },
                 std::pair{0.67 - m, 1.67 + m}},
        // The margin stops halfway into the quiet after a click that is close to the voice.
        TrimCase{
            "MarginStopsShortOfTheClick",
            [] {
              return TakeBuilder(kRate).Click(0.01).Silence(0.12).Voice(1.0).Silence(0.5).Take();
            },
            std::pair{0.07, 1.13 + m}},
        // A word's first consonant: a short burst with a brief closure before the vowel is
        // part of the voice, not a click.
        TrimCase{"ConsonantBurstBeforeTheVowel",
                 [] {
                   return TakeBuilder(kRate)
                       .Silence(0.5)
                       .Click(0.015, 8000)
                       .Silence(0.06)
                       .Voice(1.0)
                       .Silence(0.5)
                       .Take();
                 },
                 std::pair{0.5 - m, 1.575 + m}},
        TrimCase{"OnlySilence", [] { return TakeBuilder(kRate).Silence(2.0).Take(); },
                 std::nullopt},
        TrimCase{"OnlyTheNoiseFloor",
                 [] { return TakeBuilder(kRate).Silence(2.0).Noise(250).Take(); }, std::nullopt},
        TrimCase{"OnlyAClick",
                 [] { return TakeBuilder(kRate).Silence(0.5).Click(0.01).Silence(0.5).Take(); },
                 std::nullopt},
        TrimCase{"VoiceTouchingBothEnds", [] { return TakeBuilder(kRate).Voice(1.5).Take(); },
                 std::pair{0.0, 1.5}},
        TrimCase{"VeryShortTake",
                 [] { return TakeBuilder(kRate).Silence(0.05).Voice(0.15).Silence(0.05).Take(); },
                 std::pair{0.0, 0.25}},
        TrimCase{"NoSampleAtAll", [] { return TakeBuilder(kRate).Take(); }, std::nullopt}),
    [](const ::testing::TestParamInfo<TrimCase>& info) { return info.param.name; });

}  // namespace
