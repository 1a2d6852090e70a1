// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "story/LineTimes.h"

namespace {

using Form = LineTimes::Form;
using Fault = LineTimes::Fault;

// One reserved line and the whole result expected of parsing it. The expectations of cases that
// are not valid are as strict as the others: their ends must come back empty.
struct TimesCase {
  std::string line;
  Form form;
  std::vector<double> ends;  // Valid
  Fault fault = Fault::None;
  size_t faultAt = 0;
};
// googletest finds this by argument-dependent lookup. PrintToString quotes and escapes the line,
// so a tab, a trailing blank or the byte 0xA0 can be seen in a failure message.
void PrintTo(const TimesCase& c, std::ostream* os) {
  *os << testing::PrintToString(c.line);
}

// Leaves fault and faultAt at their defaults, so a valid line must also report Fault::None at 0.
TimesCase Valid(std::string line, std::vector<double> ends) {
  return {std::move(line), Form::Valid, std::move(ends)};
}
TimesCase Other(std::string line) {
  return {std::move(line), Form::Other, {}};
}
// A case that gives no index still asserts one: faultAt must then be 0.
TimesCase Malformed(std::string line, Fault fault, size_t at = 0) {
  return {std::move(line), Form::Malformed, {}, fault, at};
}

class ReservedLine : public testing::TestWithParam<TimesCase> {};

TEST_P(ReservedLine, IsLineTimesOtherTextOrMalformedWithItsFault) {
  const TimesCase& c = GetParam();
  const LineTimes times = ParseLineTimes(c.line);
  EXPECT_EQ(times.form, c.form);
  // Fatal, because the loop below indexes times.ends by the expected size.
  ASSERT_EQ(times.ends.size(), c.ends.size());
  // The comparison also holds for equal infinities, which the case of 400 nines needs: it is
  // beyond the largest double and is expected as HUGE_VAL.
  for (size_t k = 0; k < c.ends.size(); ++k) EXPECT_DOUBLE_EQ(times.ends[k], c.ends[k]) << k;
  EXPECT_EQ(times.fault, c.fault);
  // The index is that of the time at fault: 2 for "lignes=1;3;2", whose third time is smaller than
  // its second. For a trailing separator it is where the absent time would stand, 1 for
  // "lignes=2.4;".
  EXPECT_EQ(times.faultAt, c.faultAt);
}

// Several cases fix which fault wins when two could apply. "lignes= " is Blank, not Empty;
// "lignes=1;2;3;x" is TooMany, not NotANumber; "lignes=1;2;3;" is TrailingSeparator, not TooMany.
// A comma is DecimalComma in "2,4;5,1" but NotANumber in "2.4,5.1". Tests are named by position,
// so a case inserted in the middle renames those after it.
INSTANTIATE_TEST_SUITE_P(
    Lines, ReservedLine,
    testing::Values(
        // valid
        Valid("lignes=2.4;5.1;7.9", {2.4, 5.1, 7.9}), Valid("lignes=3", {3}),
        Valid("lignes=1.5;4", {1.5, 4}), Valid("lignes=0;0;0", {0, 0, 0}),
        Valid("lignes=2;2;6.25", {2, 2, 6.25}), Valid("lignes=007.50;8", {7.5, 8}),
        Valid("lignes=" + std::string(400, '9'), {HUGE_VAL}),
        Valid("lignes=0." + std::string(400, '0') + "1;1", {0, 1}),
        // what the format has always allowed there
        Other(""), Other("0"), Other("1"), Other("lignes"), Other("Lignes=2.4;5.1"),
        Other("LIGNES=2.4"), Other(" lignes=2.4"), Other("lignes =2.4"),
        Other("voir lignes=2.4;5.1"), Other("0 lignes=1"), Other("ligne=2.4"),
        // starts with lignes= but is not line times
        Malformed("lignes=", Fault::Empty), Malformed("lignes= 2.4", Fault::Blank),
        Malformed("lignes=2.4 ", Fault::Blank), Malformed("lignes=2.4; 5.1", Fault::Blank),
        Malformed("lignes=2.4;\t5.1", Fault::Blank), Malformed("lignes=2.4\xA0;5", Fault::Blank),
        Malformed("lignes= ", Fault::Blank), Malformed("lignes=2.4;1.0", Fault::Decreasing, 1),
        Malformed("lignes=1;3;2", Fault::Decreasing, 2),
        Malformed("lignes=1;2;3;4", Fault::TooMany, 3),
        Malformed("lignes=1;2;3;x", Fault::TooMany, 3),
        Malformed("lignes=2.4;", Fault::TrailingSeparator, 1),
        Malformed("lignes=1;2;3;", Fault::TrailingSeparator, 3),
        Malformed("lignes=;2.4", Fault::MissingTime, 0), Malformed("lignes=;", Fault::MissingTime),
        Malformed("lignes=1;;3", Fault::MissingTime, 1),
        Malformed("lignes=2,4;5,1", Fault::DecimalComma, 0),
        Malformed("lignes=2.4;5,1", Fault::DecimalComma, 1),
        Malformed("lignes=2.4,5.1", Fault::NotANumber, 0),
        Malformed("lignes=deux", Fault::NotANumber), Malformed("lignes=2.", Fault::NotANumber),
        Malformed("lignes=.5", Fault::NotANumber), Malformed("lignes=-1;2", Fault::NotANumber),
        Malformed("lignes=+1", Fault::NotANumber), Malformed("lignes=1e3", Fault::NotANumber),
        Malformed("lignes=1.2.3", Fault::NotANumber), Malformed("lignes=2s;4s", Fault::NotANumber),
        Malformed("lignes=1;2:3", Fault::NotANumber, 1),
        Malformed("lignes=lignes=1", Fault::NotANumber)),
    [](const auto& info) { return "case_" + std::to_string(info.index); });

struct PlayCase {
  std::string line;
  double seconds;
  // Index of the line from 0, or empty when no line is being narrated.
  std::optional<int> narrated;
};
void PrintTo(const PlayCase& c, std::ostream* os) {
  *os << c.line << " at " << c.seconds << " s";
}

class NarratedLine : public testing::TestWithParam<PlayCase> {};

TEST_P(NarratedLine, IsTheFirstLineWhoseEndIsLater) {
  const PlayCase& c = GetParam();
  EXPECT_EQ(ParseLineTimes(c.line).LineAt(c.seconds), c.narrated);
}

const std::optional<int> kNoLine;

INSTANTIATE_TEST_SUITE_P(
    Positions, NarratedLine,
    testing::Values(PlayCase{"lignes=2.4;5.1;7.9", 0, 0}, PlayCase{"lignes=2.4;5.1;7.9", -1, 0},
                    PlayCase{"lignes=2.4;5.1;7.9", 2.39, 0}, PlayCase{"lignes=2.4;5.1;7.9", 2.4, 1},
                    PlayCase{"lignes=2.4;5.1;7.9", 5.0, 1}, PlayCase{"lignes=2.4;5.1;7.9", 7.8, 2},
                    PlayCase{"lignes=2.4;5.1;7.9", 7.9, kNoLine},
                    PlayCase{"lignes=2.4;5.1;7.9", 60, kNoLine},
                    // a line whose end equals the one before is never narrated
                    PlayCase{"lignes=2;2;6", 2, 2}, PlayCase{"lignes=2;2;6", 1.9, 0},
                    // fewer times than lines: the lines after the last have none
                    PlayCase{"lignes=3", 1, 0}, PlayCase{"lignes=3", 3, kNoLine},
                    // anything but valid times gives no line
                    PlayCase{"0", 1, kNoLine}, PlayCase{"lignes=2.4;1.0", 0.5, kNoLine},
                    PlayCase{"Lignes=2.4", 1, kNoLine}),
    [](const auto& info) { return "case_" + std::to_string(info.index); });

}  // namespace
