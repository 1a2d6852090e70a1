// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "story/StoryErrors.h"
#include "story/StoryReaders.h"

namespace {

// One text with the outcome StrToInt must have; the optional lets a single test body check both
// conversions and failures.
struct IntCase {
  std::string text;
  std::optional<int32_t> value;  // none: ConvertError
};
// GoogleTest finds this by argument-dependent lookup; the text is printed escaped, so a tab or
// zero byte shows in the output.
void PrintTo(const IntCase& c, std::ostream* os) {
  *os << testing::PrintToString(c.text);
}

class PageCountSyntax : public testing::TestWithParam<IntCase> {};

TEST_P(PageCountSyntax, ReadsValueOrRaisesConvertError) {
  const auto& c = GetParam();
  if (c.value) {
    EXPECT_EQ(StrToInt(c.text), *c.value) << '"' << c.text << '"';
  } else {
    EXPECT_THROW(StrToInt(c.text), ConvertError) << '"' << c.text << '"';
  }
}

const std::optional<int32_t> kInvalid;

// Hexadecimal digits give a 32-bit pattern: $FFFFFFFF is -1, while $100000000 needs a 33rd bit and
// must throw; leading zeros don't count. A sign may precede decimal digits only. The row with
// std::string("1\0", 2) needs its length, as a plain literal would end at the zero byte and become
// the valid "1". Cases are named by index because the texts hold characters a test name can't.
INSTANTIATE_TEST_SUITE_P(
    Values, PageCountSyntax,
    testing::Values(
        // decimal
        IntCase{"2", 2}, IntCase{"0", 0}, IntCase{"   12", 12}, IntCase{"+5", 5}, IntCase{"-3", -3},
        IntCase{"-0", 0}, IntCase{"007", 7}, IntCase{"2147483647", 2147483647},
        IntCase{"-2147483648", INT32_MIN}, IntCase{"00000000000000000000042", 42},
        IntCase{"2147483648", kInvalid}, IntCase{"-2147483649", kInvalid},
        IntCase{"99999999999999999999", kInvalid},
        // hexadecimal
        IntCase{"$1F", 31}, IntCase{"  $a", 10}, IntCase{"x10", 16}, IntCase{"X10", 16},
        IntCase{"0x1f", 31}, IntCase{"0XfF", 255}, IntCase{"$FFFFFFFF", -1},
        IntCase{"$80000000", INT32_MIN}, IntCase{"$000000000000007FFFFFFF", INT32_MAX},
        IntCase{"$0", 0}, IntCase{"$100000000", kInvalid}, IntCase{"$", kInvalid},
        IntCase{"0x", kInvalid}, IntCase{"x", kInvalid}, IntCase{"-$1", kInvalid},
        IntCase{"+0x1", kInvalid}, IntCase{"$1G", kInvalid}, IntCase{"$ 1", kInvalid},
        IntCase{"00x1", kInvalid},
        // nothing before or after but spaces in front
        IntCase{"", kInvalid}, IntCase{"   ", kInvalid}, IntCase{"12 ", kInvalid},
        IntCase{"\t12", kInvalid}, IntCase{"12 pages", kInvalid}, IntCase{"+", kInvalid},
        IntCase{"-", kInvalid}, IntCase{"- 1", kInvalid}, IntCase{"--1", kInvalid},
        IntCase{"1e3", kInvalid}, IntCase{"1.0", kInvalid}, IntCase{"deux", kInvalid},
        IntCase{std::string("1\0", 2), kInvalid}),
    [](const auto& info) { return "case_" + std::to_string(info.index); });

}  // namespace
