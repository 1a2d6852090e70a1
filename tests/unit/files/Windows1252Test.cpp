// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/files/Windows1252.h"

namespace {

std::string Utf8(const std::u32string& text) {
  std::string bytes;
  for (const char32_t c : text) {
    if (c < 0x80) {
      bytes += static_cast<char>(c);
    } else if (c < 0x800) {
      bytes += static_cast<char>(0xC0 | (c >> 6));
      bytes += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      bytes += static_cast<char>(0xE0 | (c >> 12));
      bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      bytes += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return bytes;
}

// Every byte of the code page goes to its character and back: the two tables agree.
TEST(Windows1252, EveryByteComesBackFromItsCharacter) {
  for (int b = 1; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    EXPECT_EQ(Windows1252FromUtf8(Utf8(FromWindows1252(byte))), byte) << b;
  }
  EXPECT_EQ(FromWindows1252("\x80\x8C\x9F\xE9"), U"\u20AC\u0152\u0178\u00E9");
}

// The About box takes Windows-1252: the program's path, UTF-8 on disk, is given that way.
TEST(Windows1252, FromUtf8PathForTheAboutBox) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"/opt/korinda/korinda", "/opt/korinda/korinda"},
      {"/home/l\xC3\xA9o/T\xC3\xA9l\xC3\xA9"
       "chargements/korinda",  // NFC
       "/home/l\xE9o/T\xE9l\xE9"
       "chargements/korinda"},
      {"/Users/Le\xCC\x81o/\xC5\x92uvre", "/Users/L\xE9o/\x8Cuvre"},  // NFD from a Mac, Œ
      {"E\xCC\x81", "\xC9"},                                          // accent at the very end
      {"\xE2\x82\xAC \xC5\xB8", "\x80 \x9F"},                         // €, Ÿ
      {"/home/\xE6\x97\xA5\xE6\x9C\xAC/k",
       "/home/?"
       "?/k"},  // not in the code page
      {"\xCC\x81"
       "a",
       "?a"},                                    // a mark with no letter
      {"/home/T\xE9l\xE9", "/home/T\xE9l\xE9"},  // not UTF-8: the bytes as they are
  };
  for (const auto& [utf8, expected] : cases) EXPECT_EQ(Windows1252FromUtf8(utf8), expected) << utf8;
}

TEST(Windows1252, OnlyValidUtf8IsDecodedAsUtf8) {
  std::u32string text;
  EXPECT_TRUE(FromUtf8("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", text));
  EXPECT_EQ(text, U"a\u00E9\u20AC\U0001F600");
  for (const char* invalid : {"\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80",
                              "\xC3", "\x80", "for\xEAt", "\xC3\x28", "\xFF"})
    EXPECT_FALSE(FromUtf8(invalid, text)) << invalid;
  EXPECT_EQ(DiskNameText("for\xC3\xAAt"), U"for\u00EAt");
  EXPECT_EQ(DiskNameText("for\xEAt"), U"for\u00EAt");
}

// Every letter of the code page equals its other case; precomposed equals decomposed.
TEST(Windows1252, FoldedNamesOfTheSameText) {
  const auto folded = [](const std::string& windows1252) {
    return FoldedName(FromWindows1252(windows1252));
  };
  for (int upper = 0xC0; upper <= 0xDE; ++upper) {
    if (upper == 0xD7) continue;  // ×
    EXPECT_EQ(folded(std::string(1, char(upper))), folded(std::string(1, char(upper + 0x20))))
        << upper;
  }
  for (const auto& [upper, lower] :
       std::vector<std::pair<std::string, std::string>>{{"ABCXYZ", "abcxyz"},
                                                        {"\x8A", "\x9A"},
                                                        {"\x8C", "\x9C"},
                                                        {"\x8E", "\x9E"},
                                                        {"\x9F", "\xFF"}})
    EXPECT_EQ(folded(upper), folded(lower));
  EXPECT_EQ(FoldedName(U"E\u0301LAN"), folded("\xE9lan"));
  EXPECT_EQ(FoldedName(U"\u00C9LAN"), FoldedName(U"e\u0301lan"));
  // Letters that are not the same text stay apart.
  for (const auto& [a, b] : std::vector<std::pair<std::string, std::string>>{{"e", "\xE9"},
                                                                             {"\xE9", "\xE8"},
                                                                             {"\xD7", "\xF7"},
                                                                             {"\xDF", "ss"},
                                                                             {"\xB5", "\x9C"},
                                                                             {"oe", "\x9C"},
                                                                             {"\xC6", "AE"}})
    EXPECT_NE(folded(a), folded(b)) << a << " " << b;
}

}  // namespace
