// SPDX-License-Identifier: GPL-3.0-or-later
#include "story/ReadAlong.h"

#include "platform/files/Windows1252.h"

namespace {

// Letters and digits of Windows-1252: ASCII ones, the letters of 0x80-0x9F (Š Œ Ž š œ ž Ÿ
// and ƒ), ª µ º, the superscript digits, and 0xC0-0xFF but × and ÷.
bool IsLetter(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
  switch (c) {
    case 0x83:
    case 0x8A:
    case 0x8C:
    case 0x8E:
    case 0x9A:
    case 0x9C:
    case 0x9E:
    case 0x9F:
    case 0xAA:
    case 0xB5:
    case 0xBA:
      return true;
    default:
      return c >= 0xC0 && c != 0xD7 && c != 0xF7;
  }
}

bool IsDigit(unsigned char c) {
  return (c >= '0' && c <= '9') || c == 0xB2 || c == 0xB3 || c == 0xB9;
}

bool IsWordByte(unsigned char c) {
  return IsLetter(c) || IsDigit(c);
}

// An apostrophe (' or ’) or a hyphen.
bool IsJoiner(unsigned char c) {
  return c == '\'' || c == 0x92 || c == '-';
}

// Control bytes, the undefined bytes of the code page among them (they decode to controls).
bool IsControl(unsigned char c) {
  return c < ' ' || c == 0x7F || c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
}

bool IsBlank(unsigned char c) {
  return c == ' ' || c == 0xA0 || IsControl(c);
}

// Closing quotes and brackets, which may follow the punctuation that ends a line.
bool IsClosing(unsigned char c) {
  return c == 0xBB || c == 0x94 || c == 0x92 || c == '"' || c == '\'' || c == ')' || c == ']';
}

// Punctuation after which the synthesiser already pauses: . , ; : ! ? and … (0x85).
bool IsPause(unsigned char c) {
  return c == '.' || c == ',' || c == ';' || c == ':' || c == '!' || c == '?' || c == 0x85;
}

bool EndsWithPause(const std::string& line) {
  size_t i = line.size();
  while (i > 0 && (IsBlank(static_cast<unsigned char>(line[i - 1])) ||
                   IsClosing(static_cast<unsigned char>(line[i - 1]))))
    --i;
  return i > 0 && IsPause(static_cast<unsigned char>(line[i - 1]));
}

// Whether the line says anything: more than blanks and the labels' underline marks.
bool HasText(const std::string& line) {
  for (char c : line)
    if (!IsBlank(static_cast<unsigned char>(c)) && c != '&') return true;
  return false;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    // Windows-1252 has nothing beyond the basic multilingual plane.
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::vector<std::pair<size_t, size_t>> LineWords(std::string_view bytes) {
  std::vector<std::pair<size_t, size_t>> words;
  auto at = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
  size_t i = 0;
  while (i < bytes.size()) {
    if (!IsWordByte(at(i))) {
      ++i;
      continue;
    }
    const size_t first = i;
    while (i < bytes.size()) {
      if (IsWordByte(at(i))) {
        ++i;
      } else if (IsJoiner(at(i)) && IsLetter(at(i - 1)) && i + 1 < bytes.size() &&
                 IsLetter(at(i + 1))) {
        i += 2;
      } else {
        break;
      }
    }
    words.emplace_back(first, i);
  }
  return words;
}

SpokenPage::SpokenPage(std::string line1, std::string line2, std::string line3)
    : lines_{std::move(line1), std::move(line2), std::move(line3)} {
  int last = -1;
  for (int k = 0; k < 3; ++k) {
    if (!HasText(lines_[size_t(k)])) continue;
    if (last >= 0) {
      const TextPlace end{last, lines_[size_t(last)].size()};
      if (!EndsWithPause(lines_[size_t(last)])) Add(U',', end);
      Add(U'\n', end);
    }
    AddLine(k);
    last = k;
  }
}

// The line's characters as the viewer's label shows them: a lone "&" marks the next letter
// as underlined and is not shown, "&&" shows one "&".
void SpokenPage::AddLine(int index) {
  const std::string& line = lines_[size_t(index)];
  const std::u32string chars = FromWindows1252(line);
  for (size_t i = 0; i < line.size(); ++i) {
    const TextPlace place{index, i};
    if (line[i] == '&') {
      if (i + 1 < line.size() && line[i + 1] == '&') {
        Add(U'&', place);
        ++i;
      }
      continue;
    }
    Add(IsControl(static_cast<unsigned char>(line[i])) ? U' ' : chars[i], place);
  }
}

void SpokenPage::Add(char32_t c, TextPlace place) {
  AppendUtf8(text_, c);
  places_.push_back(place);
}

std::optional<WordSpan> WordAt(const SpokenPage& page, int textPosition) {
  if (textPosition < 1 || size_t(textPosition) > page.Length()) return std::nullopt;
  const TextPlace place = page.PlaceOf(size_t(textPosition - 1));
  for (const auto& [first, end] : LineWords(page.Line(place.line)))
    if (place.byte < end) return WordSpan{place.line, first, end};
  return std::nullopt;
}
