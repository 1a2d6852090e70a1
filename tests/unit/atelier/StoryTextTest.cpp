// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QString>
#include <string>

#include "atelier/StoryText.h"

namespace {

using atelier::TextFault;

struct TextCase {
  const char* name;
  // Unicode text as the user types it, before any conversion to the story's code page.
  QString text;
  TextFault fault;
  // Windows-1252, so é is the single byte \xE9. Left empty and not compared in the cases that
  // expect a fault.
  std::string bytes;  // when there is no fault
};

void PrintTo(const TextCase& c, std::ostream* os) {
  *os << c.name;
}

class StoryLineTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(StoryLineTextTest, SaysWhetherTheLineCanBeWrittenAndGivesItsBytes) {
  const TextCase& c = GetParam();
  EXPECT_EQ(atelier::StoryLineFault(c.text), c.fault);
  const std::optional<std::string> bytes = atelier::StoryLineBytes(c.text);
  // The two functions must agree: a line with a fault gives no bytes at all, rather than bytes
  // with a replacement character.
  if (c.fault != TextFault::None) {
    EXPECT_FALSE(bytes.has_value());
    return;
  }
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(*bytes, c.bytes);
  // The bytes are checked by a function of their own, which must accept whatever the conversion
  // has let through.
  EXPECT_EQ(atelier::StoryBytesFault(*bytes), TextFault::None);
  // Shown again, the bytes are the text as composed.
  EXPECT_EQ(atelier::StoryLineText(*bytes), c.text.normalized(QString::NormalizationForm_C));
}

// The decomposed accent is e followed by U+0301, which has no Windows-1252 code by itself;
// composed first, the pair becomes \xE9. A tab is reported as a line break. Blanks before a header
// still leave it a header, but a blank after it makes it text, and so does [ITEM_x], which has no
// number. A real question mark must not be mistaken for a character that failed to convert.
INSTANTIATE_TEST_SUITE_P(
    Lines, StoryLineTextTest,
    testing::Values(
        TextCase{"Plain", QStringLiteral("Il était une fois"), TextFault::None,
                 "Il \xE9tait une fois"},
        TextCase{"Empty", QString(), TextFault::None, ""},
        TextCase{"Punctuation", QStringLiteral("« Œuf… » — 5 €, Zoë ‘ok’"), TextFault::None,
                 "\xAB \x8C"
                 "uf\x85 \xBB \x97 5 \x80, Zo\xEB \x91ok\x92"},
        TextCase{"DecomposedAccent", QString::fromUtf8("Zoe\xCC\x81"), TextFault::None, "Zo\xE9"},
        TextCase{"Emoji", QString::fromUtf8("Le chat \xF0\x9F\x90\xB1"), TextFault::NotInCodePage,
                 ""},
        TextCase{"Greek", QStringLiteral("α et ω"), TextFault::NotInCodePage, ""},
        TextCase{"QuestionMarkStays", QStringLiteral("Où es-tu ?"), TextFault::None,
                 "O\xF9 es-tu ?"},
        TextCase{"LineBreak", QStringLiteral("deux\nlignes"), TextFault::LineBreak, ""},
        TextCase{"CarriageReturn", QStringLiteral("deux\rlignes"), TextFault::LineBreak, ""},
        TextCase{"Tab", QStringLiteral("un\tdeux"), TextFault::LineBreak, ""},
        TextCase{"TitleHeader", QStringLiteral("[TITLE]"), TextFault::Header, ""},
        TextCase{"CommentHeader", QStringLiteral("[COMMENT]"), TextFault::Header, ""},
        TextCase{"PageHeader", QStringLiteral("[ITEM_3]"), TextFault::Header, ""},
        TextCase{"PageHeaderAfterBlanks", QStringLiteral("   [ITEM_12]"), TextFault::Header, ""},
        TextCase{"HeaderWithBlankAfterIsText", QStringLiteral("[TITLE] "), TextFault::None,
                 "[TITLE] "},
        TextCase{"BracketsAreText", QStringLiteral("[ITEM_x]"), TextFault::None, "[ITEM_x]"}),
    [](const testing::TestParamInfo<TextCase>& info) { return info.param.name; });

}  // namespace
