// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// What the synthetic voice says for a page without recorded narration, and which word of
// the shown text it is at. The page's lines stay Windows-1252 bytes; every place handed
// back is a byte of those lines, so the viewer highlights exactly what it shows.

// A place in the page's text: the line (0 to 2) and a byte offset in that line's bytes.
struct TextPlace {
  int line = 0;
  size_t byte = 0;
  friend bool operator==(const TextPlace&, const TextPlace&) = default;
};

// One word of a shown line: its bytes [first, end) in line `line` (0 to 2).
struct WordSpan {
  int line = 0;
  size_t first = 0;
  size_t end = 0;
  friend bool operator==(const WordSpan&, const WordSpan&) = default;
};

// The byte ranges [first, end) of the words of one line of Windows-1252 bytes, in order:
// maximal runs of letters (accented ones and œ, š, ÿ… included) and digits, in which an
// apostrophe (' or ’) or a hyphen between two letters keeps one word ("L'éléphant",
// "est-il", "aujourd'hui"). Blanks and punctuation belong to no word.
std::vector<std::pair<size_t, size_t>> LineWords(std::string_view bytes);

// The text given to the synthesiser for a page's three lines, and where each of its
// characters comes from.
//
// The lines that hold more than blanks are spoken in order, joined by a line end so that
// the voice pauses between them; a line that does not already end with a pause of its own
// (. , ; : ! ? or …, possibly followed by closing quotes or brackets) gets a comma before
// that line end, since a line of a picture book usually breaks a sentence where it is read
// with a short pause, not where it ends. The text is plain UTF-8: a lone "&", which the
// viewer's labels turn into an underline, is not spoken and "&&" is one "&"; control bytes
// become blanks.
class SpokenPage {
 public:
  SpokenPage(std::string line1, std::string line2, std::string line3);

  // The UTF-8 text to speak; empty when the page has nothing to say.
  const std::string& Text() const { return text_; }
  // Its length in characters (code points).
  size_t Length() const { return places_.size(); }
  // Where character `index` (0-based, in code points) of Text() comes from. A comma or line
  // end added between two lines stands at the end of the line before it (byte = its size).
  const TextPlace& PlaceOf(size_t index) const { return places_.at(index); }
  // The bytes of line `index` (0 to 2), as given.
  const std::string& Line(int index) const { return lines_.at(static_cast<size_t>(index)); }

 private:
  void AddLine(int index);
  void Add(char32_t c, TextPlace place);

  std::vector<std::string> lines_;
  std::string text_;
  std::vector<TextPlace> places_;
};

// The word of the shown text to highlight when the synthesiser reports that it starts a word
// at `textPosition`: a 1-based position in characters (code points) of page.Text(). Only
// the position counts, never the length the synthesiser gives with it, which is wrong for
// elisions and hyphenated words: a position anywhere inside a word gives that whole word
// (so "L'" and then "éléphant" both give "L'éléphant"), a position on a blank or on
// punctuation gives the next word of the same line, if any. None for a position outside
// the text or after the last word of its line.
std::optional<WordSpan> WordAt(const SpokenPage& page, int textPosition);
