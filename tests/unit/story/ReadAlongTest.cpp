// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <ostream>
#include <string>

#include "platform/files/Windows1252.h"
#include "story/ReadAlong.h"

namespace {

using Lines = std::array<std::string, 3>;

// The lines are passed as Windows-1252 bytes, the encoding in which the cases below write them.
SpokenPage Spoken(const Lines& lines) {
  return SpokenPage(lines[0], lines[1], lines[2]);
}

// --- The text given to the synthesiser ---------------------------------------------------

struct TextCase {
  const char* what;
  // Windows-1252 bytes, whereas the expected text is UTF-8: "\xE9" here is "é" there.
  Lines lines;
  std::string text;  // UTF-8
};
void PrintTo(const TextCase& c, std::ostream* os) {
  *os << c.what;
}

class SpokenText : public testing::TestWithParam<TextCase> {};

// Compares the whole string, so the separators count as much as the letters: a comma and a line
// end after a line without a pause of its own, a line end alone after the others, nothing after
// the last spoken line.
TEST_P(SpokenText, IsTheNonEmptyLinesDecodedAndJoinedWithAPause) {
  const TextCase& c = GetParam();
  EXPECT_EQ(Spoken(c.lines).Text(), c.text);
}

// Closing quotes are looked past to find the pause: "« Où es-tu ? »" has one, "« Bonjour »" ends
// on a letter and gets a comma. Literals such as "L\xE9" "a" are split because a hex escape takes
// in every hex digit that follows it. In the last case the NUL is added as a char, since a C
// string would end there; the tab, 0x01, NUL and 0x81 give one blank each.
INSTANTIATE_TEST_SUITE_P(
    Pages, SpokenText,
    testing::Values(
        TextCase{"a sentence over three lines gets a comma at each break",
                 {"Il \xE9tait une fois", "un petit chat", "qui dormait."},
                 "Il était une fois,\nun petit chat,\nqui dormait."},
        TextCase{"a line ending with its own pause is joined by the line end alone",
                 {"Bonjour !", "Le loup dit\xA0:", "Et puis\x85"},
                 "Bonjour !\nLe loup dit\u00A0:\nEt puis…"},
        TextCase{"closing quotes after the punctuation keep its pause",
                 {"\xAB O\xF9 es-tu ? \xBB", "\x93Ici.\x94", "(enfin)"},
                 "« Où es-tu ? »\n“Ici.”\n(enfin)"},
        TextCase{"a closing quote alone is no pause",
                 {"\xAB Bonjour \xBB", "dit-il", ""},
                 "« Bonjour »,\ndit-il"},
        TextCase{"empty and blank lines are left out", {"", "   ", "Seule ligne"}, "Seule ligne"},
        TextCase{"an empty middle line is left out", {"Un", "", "Deux"}, "Un,\nDeux"},
        TextCase{"a line of underline marks only is left out", {"Un", " & ", "Deux"}, "Un,\nDeux"},
        TextCase{"blanks after the last word come before the added comma",
                 {"Bonjour  ", "toi !  ", "Fin"},
                 "Bonjour  ,\ntoi !  \nFin"},
        TextCase{"a page with no text says nothing", {"", "", ""}, ""},
        TextCase{"Windows-1252 letters and signs become UTF-8",
                 {"\x8C"
                  "dipe, \x9C"
                  "uf, \x80 5, na\xEFve, \x8A\x9F",
                  "", ""},
                 "Œdipe, œuf, € 5, naïve, ŠŸ"},
        TextCase{"the underline mark of the labels is not spoken",
                 {"Tom && L\xE9"
                  "a",
                  "&Bonjour", ""},
                 "Tom & Léa,\nBonjour"},
        TextCase{"control bytes become blanks",
                 {std::string("a\tb\x01") + '\0' + "c\x81", "", ""},
                 "a b  c "}),
    [](const auto& info) { return "case_" + std::to_string(info.index); });

// Every character of the text comes from the byte its place names, decoded, or is a
// comma or line end added at the end of a line.
TEST(SpokenText, EachCharacterMapsToTheByteItWasDecodedFrom) {
  // The first two sets have an empty line, in the middle and then at the start, so a place must
  // count lines of the page and not lines spoken. "\x65" is a plain "e", written as an escape
  // because "\x92e" would be read as one number.
  for (const Lines& lines : {Lines{"L'\xE9l\xE9phant \xAB est-il \xBB l\xE0", "", "Oui\x85"},
                             Lines{"", "C\x92\x65st l\x92\x9Cuvre &&  du p\xE8re", "&No\xEBl"},
                             Lines{"Un", "Deux", "Trois"}}) {
    const SpokenPage page = Spoken(lines);
    std::u32string text;
    // Decoding gives one element per character, the unit that Length() and PlaceOf() count in. An
    // index into the UTF-8 bytes would drift at the first accented letter, which takes two bytes
    // there.
    ASSERT_TRUE(FromUtf8(page.Text(), text));
    ASSERT_EQ(text.size(), page.Length());
    for (size_t i = 0; i < text.size(); ++i) {
      const TextPlace place = page.PlaceOf(i);
      // Both bounds are fatal because the line number is then converted to size_t and used as an
      // index.
      ASSERT_GE(place.line, 0);
      ASSERT_LE(place.line, 2);
      const std::string& line = lines[size_t(place.line)];
      ASSERT_EQ(page.Line(place.line), line);
      // A byte equal to the line's size marks a character that was added. In "Un,\nDeux" the
      // characters 2 and 3, the comma and the line end, both have byte 2 of "Un".
      if (place.byte == line.size()) {
        EXPECT_TRUE(text[i] == U',' || text[i] == U'\n') << i << " in " << page.Text();
      } else {
        ASSERT_LT(place.byte, line.size());
        // Decodes the one byte at the place by itself. For a doubled ampersand the place must
        // therefore be on an "&", and after a dropped one it must have moved on by a byte.
        EXPECT_EQ(text[i], FromWindows1252(line.substr(place.byte, 1))[0])
            << i << " in " << page.Text();
      }
    }
  }
}

// Lines made of every byte value, letters and punctuation mixed: the text is valid UTF-8
// of Length() characters, and every position gives a word of the line its character comes
// from, at or after that character, or none.
TEST(WordHeard, EveryPositionOfAnyBytesGivesAWordOfItsLineOrNone) {
  Lines lines;
  for (int b = 0; b < 256; ++b) {
    std::string& line = lines[size_t(b % 3)];
    line += char(b);
    if (b % 5 == 0) line += "a'";
    if (b % 7 == 0) line += "-\xE9";
  }
  const SpokenPage page = Spoken(lines);
  std::u32string text;
  ASSERT_TRUE(FromUtf8(page.Text(), text));
  ASSERT_EQ(text.size(), page.Length());
  // WordAt() counts positions from 1 and PlaceOf() from 0, hence the position - 1 below.
  for (int position = 1; position <= int(page.Length()); ++position) {
    const TextPlace place = page.PlaceOf(size_t(position - 1));
    const std::optional<WordSpan> word = WordAt(page, position);
    // No word is an accepted answer at any position here; the cases of the suite below fix where
    // one is due.
    if (!word) continue;
    EXPECT_EQ(word->line, place.line) << position;
    // The end is exclusive, so this says the word is not wholly before the character. At an added
    // comma or line end the byte is the line's size, which no word inside the line can pass, so
    // only "none" fits there.
    EXPECT_GT(word->end, place.byte) << position;
    const auto words = LineWords(lines[size_t(word->line)]);
    // The span must be one of the line's own words, with both bounds, and not a part of one.
    EXPECT_NE(std::find(words.begin(), words.end(), std::make_pair(word->first, word->end)),
              words.end())
        << position;
    // No word of the line lies between the place and the word given.
    for (const auto& [first, end] : words)
      if (end > place.byte) {
        EXPECT_EQ(first, word->first) << position;
        break;
      }
  }
}

// --- Which word is heard -----------------------------------------------------------------

struct WordCase {
  const char* what;
  Lines lines;
  int position;  // 1-based, in characters of the spoken text
  // Its offsets count bytes of the original line and not characters of the spoken text; empty when
  // no word is expected.
  std::optional<WordSpan> word;
};
void PrintTo(const WordCase& c, std::ostream* os) {
  *os << c.what << " (position " << c.position << ")";
}

class WordHeard : public testing::TestWithParam<WordCase> {};

// The position goes to a character, the character to a byte of its line, and the byte to a word.
// The search does not go on to the next line: past the last word of a line the answer is none.
TEST_P(WordHeard, IsTheWholeWordAtThePositionOrTheNextOneOnItsLine) {
  const WordCase& c = GetParam();
  const SpokenPage page = Spoken(c.lines);
  const std::optional<WordSpan> word = WordAt(page, c.position);
  // Fatal when only one side has a word, because both are dereferenced below; the return after it
  // handles the cases where neither has.
  ASSERT_EQ(word.has_value(), c.word.has_value()) << page.Text();
  if (!word) return;
  EXPECT_EQ(word->line, c.word->line);
  EXPECT_EQ(word->first, c.word->first);
  EXPECT_EQ(word->end, c.word->end);
}

// Spoken: "L'éléphant est-il là ?\nAujourd'hui, il pleut." (the middle line is empty).
const Lines kElisions{"L'\xE9l\xE9phant est-il l\xE0 ?", "", "Aujourd'hui, il pleut."};
// Spoken: "« Le cœur de  Noël »,\nC’est   l’œuvre,\ndu père-noël !"
const Lines kWindows1252{"\xAB Le c\x9Cur de  No\xEBl \xBB,", "C\x92\x65st   l\x92\x9Cuvre",
                         "du p\xE8re-no\xEBl !"};
// Spoken: "'Viens' - dit-elle,\n12-3 go-"
const Lines kLoneJoiners{"'Viens' - dit-elle", "", "12-3 go-"};
// Spoken: "Tom & Léa"
const Lines kAmpersand{
    "Tom && L\xE9"
    "a",
    "", ""};

// Shorthand for the table: first is included and end is not, so W(0, 0, 10) is the ten bytes of
// "L'éléphant".
WordSpan W(int line, size_t first, size_t end) {
  return WordSpan{line, first, end};
}
const std::optional<WordSpan> kNone;

INSTANTIATE_TEST_SUITE_P(
    Positions, WordHeard,
    testing::Values(
        // elisions and hyphens: the synthesiser's words inside one of ours give ours
        WordCase{"elision, its first letter", kElisions, 1, W(0, 0, 10)},
        WordCase{"elision, the apostrophe", kElisions, 2, W(0, 0, 10)},
        WordCase{"elision, the word after the apostrophe", kElisions, 3, W(0, 0, 10)},
        WordCase{"hyphenated word, its start", kElisions, 12, W(0, 11, 17)},
        WordCase{"hyphenated word, the part after the hyphen", kElisions, 16, W(0, 11, 17)},
        WordCase{"accented last letter", kElisions, 20, W(0, 18, 20)},
        WordCase{"a blank gives the next word", kElisions, 11, W(0, 11, 17)},
        WordCase{"a blank before the last punctuation gives none", kElisions, 21, kNone},
        WordCase{"the question mark gives none", kElisions, 22, kNone},
        WordCase{"the line end between lines gives none", kElisions, 23, kNone},
        WordCase{"after an empty line, the third line keeps index 2", kElisions, 24, W(2, 0, 11)},
        WordCase{"aujourd'hui is one word", kElisions, 32, W(2, 0, 11)},
        WordCase{"a comma gives the next word", kElisions, 35, W(2, 13, 15)},
        WordCase{"the last word", kElisions, 40, W(2, 16, 21)},
        WordCase{"the final full stop gives none", kElisions, 45, kNone},
        WordCase{"past the end of the text", kElisions, 46, kNone},
        WordCase{"far past the end", kElisions, 100000, kNone},
        WordCase{"position 0", kElisions, 0, kNone},
        WordCase{"a negative position", kElisions, -3, kNone},
        // Windows-1252 letters, quotes and several blanks
        WordCase{"an opening guillemet gives the first word", kWindows1252, 1, W(0, 2, 4)},
        WordCase{"the ligature oe is a letter", kWindows1252, 7, W(0, 5, 9)},
        WordCase{"the second of two blanks", kWindows1252, 14, W(0, 14, 18)},
        WordCase{"the first of two blanks", kWindows1252, 13, W(0, 14, 18)},
        WordCase{"a closing guillemet gives none", kWindows1252, 20, kNone},
        WordCase{"the typographic apostrophe joins", kWindows1252, 23, W(1, 0, 5)},
        WordCase{"the part after the typographic apostrophe", kWindows1252, 25, W(1, 0, 5)},
        WordCase{"inside three blanks", kWindows1252, 29, W(1, 8, 15)},
        WordCase{"the oe after a typographic apostrophe", kWindows1252, 33, W(1, 8, 15)},
        WordCase{"the comma added at a line break gives none", kWindows1252, 38, kNone},
        WordCase{"hyphen between accented letters, the start", kWindows1252, 43, W(2, 3, 12)},
        WordCase{"hyphen between accented letters, after it", kWindows1252, 48, W(2, 3, 12)},
        WordCase{"the exclamation mark gives none", kWindows1252, 53, kNone},
        // apostrophes and hyphens that join nothing
        WordCase{"an apostrophe used as a quote", kLoneJoiners, 1, W(0, 1, 6)},
        WordCase{"a closing apostrophe quote", kLoneJoiners, 7, W(0, 10, 18)},
        WordCase{"a dash between blanks", kLoneJoiners, 9, W(0, 10, 18)},
        WordCase{"the hyphen inside a word", kLoneJoiners, 14, W(0, 10, 18)},
        WordCase{"digits are a word", kLoneJoiners, 21, W(2, 0, 2)},
        WordCase{"a hyphen between digits joins nothing", kLoneJoiners, 23, W(2, 3, 4)},
        WordCase{"a hyphen after a word is not part of it", kLoneJoiners, 26, W(2, 5, 7)},
        WordCase{"a hyphen ending the line gives none", kLoneJoiners, 28, kNone},
        // the underline mark is not spoken, and positions still land on the right bytes
        WordCase{"the ampersand gives the next word", kAmpersand, 5, W(0, 7, 10)},
        WordCase{"the word after a doubled ampersand", kAmpersand, 8, W(0, 7, 10)},
        WordCase{"nothing to say", Lines{"", " ", ""}, 1, kNone},
        WordCase{"a first line of blanks only", Lines{"   ", "Bonjour", ""}, 1, W(1, 0, 7)}),
    [](const auto& info) { return "case_" + std::to_string(info.index); });

}  // namespace
