// SPDX-License-Identifier: GPL-3.0-or-later
// Story text, kept as the file's bytes, shown as Windows-1252 characters.
#include <gtest/gtest.h>

#include <QString>
#include <ostream>
#include <string>

#include "ui/viewer/StoryText.h"

namespace {

struct TextCase {
  const char* name;
  std::string bytes;
  QString text;
};

void PrintTo(const TextCase& c, std::ostream* os) {
  *os << c.name;
}

class StoryText : public ::testing::TestWithParam<TextCase> {};

TEST_P(StoryText, IsDecodedAsWindows1252) {
  EXPECT_EQ(FromStoryText(GetParam().bytes), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, StoryText,
    ::testing::Values(
        TextCase{"Accents", "Il \xE9tait une for\xEAt", QStringLiteral("Il était une forêt")},
        // Where Windows-1252 is not Latin-1: the euro, the French ligatures, the quotes.
        TextCase{"Windows1252Only", "\x80 \x8C\x9C \x93\xAB\xBB\x94 \x85",
                 QStringLiteral("€ Œœ “«»” …")},
        TextCase{"Empty", "", QString()},
        // A story written in UTF-8 shows as its bytes read in Windows-1252.
        TextCase{"UTF8BytesStayWindows1252", "\xC3\xA9", QStringLiteral("Ã©")}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
