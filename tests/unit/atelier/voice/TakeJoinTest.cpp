// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "atelier/voice/Take.h"

namespace {

using atelier::Take;

// `seconds` of a take at `rate` whose every sample is `value`.
Take Steady(int rate, double seconds, int16_t value) {
  return Take{std::vector<int16_t>(size_t(seconds * rate), value), rate};
}

struct JoinCase {
  std::string name;
  std::vector<Take> lines;
  std::vector<double> ends;  // when each line ends in the joined sound
  double seconds;            // the joined sound's length
};

void PrintTo(const JoinCase& c, std::ostream* os) {
  *os << c.name;
}

class Join : public ::testing::TestWithParam<JoinCase> {};

TEST_P(Join, EachLineEndsWhereItsTakeEnds) {
  std::vector<double> ends{99.0};  // what was there before is replaced
  const Take joined = atelier::JoinLineTakes(GetParam().lines, ends);
  ASSERT_EQ(ends.size(), GetParam().ends.size());
  for (size_t i = 0; i < ends.size(); ++i) EXPECT_NEAR(ends[i], GetParam().ends[i], 1e-9) << i;
  EXPECT_NEAR(joined.Seconds(), GetParam().seconds, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, Join,
    ::testing::Values(
        JoinCase{"ThreeLines",
                 {Steady(8000, 0.5, 1), Steady(8000, 1.0, 2), Steady(8000, 0.25, 3)},
                 {0.5, 1.8, 2.35},
                 2.35},
        JoinCase{"OneLine", {Steady(8000, 1.5, 1)}, {1.5}, 1.5},
        // A line without a take adds neither sound nor pause.
        JoinCase{"SilentMiddleLine",
                 {Steady(8000, 0.5, 1), Take{{}, 8000}, Steady(8000, 1.0, 3)},
                 {0.5, 0.5, 1.8},
                 1.8},
        JoinCase{"SilentFirstLine", {Take{}, Steady(8000, 1.0, 2)}, {0.0, 1.0}, 1.0},
        JoinCase{"NoTakeAtAll", {Take{}, Take{}}, {0.0, 0.0}, 0.0}, JoinCase{"NoLine", {}, {}, 0.0},
        // Taken at twice the rate: half as many samples once brought to the first one's rate.
        JoinCase{
            "LineAtAnotherRate", {Steady(8000, 0.5, 1), Steady(16000, 1.0, 2)}, {0.5, 1.8}, 1.8}),
    [](const ::testing::TestParamInfo<JoinCase>& info) { return info.param.name; });

TEST(JoinLineTakes, PutsTheTakesInOrderWithSilentPausesBetween) {
  std::vector<double> ends;
  const Take joined = atelier::JoinLineTakes(
      {Steady(1000, 0.2, 7), Steady(1000, 0.1, -5), Steady(1000, 0.05, 9)}, ends);
  EXPECT_EQ(joined.rate, 1000);
  std::vector<int16_t> expected;
  expected.insert(expected.end(), 200, 7);
  expected.insert(expected.end(), 300, 0);
  expected.insert(expected.end(), 100, -5);
  expected.insert(expected.end(), 300, 0);
  expected.insert(expected.end(), 50, 9);
  EXPECT_EQ(joined.samples, expected);
}

TEST(JoinLineTakes, BringsATakeAtAnotherRateToTheFirstOnesRate) {
  // A ramp at 2000 Hz, read at 1000 Hz: every other sample.
  Take ramp{{}, 2000};
  for (int i = 0; i < 400; ++i) ramp.samples.push_back(int16_t(10 * i));
  std::vector<double> ends;
  const Take joined = atelier::JoinLineTakes({Steady(1000, 0.1, 1), ramp}, ends);
  ASSERT_EQ(joined.rate, 1000);
  ASSERT_EQ(joined.samples.size(), 100u + 300u + 200u);
  for (int j = 0; j < 200; ++j) EXPECT_EQ(joined.samples[400 + j], 20 * j) << j;
}

}  // namespace
