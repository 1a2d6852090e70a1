// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/Windows1252.h"

#include <algorithm>
#include <iterator>

namespace {

// Bytes 0x80 to 0x9F; the rest of the code page is ISO 8859-1, whose bytes are their own
// code points. Undefined bytes keep their value.
constexpr char32_t kBytes80To9F[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The accented lower-case letters of Windows-1252 and their canonical decomposition.
struct Accented {
  char32_t letter, base, mark;
};
constexpr Accented kAccented[] = {
    {0xE0, 'a', 0x300}, {0xE1, 'a', 0x301}, {0xE2, 'a', 0x302}, {0xE3, 'a', 0x303},
    {0xE4, 'a', 0x308}, {0xE5, 'a', 0x30A}, {0xE7, 'c', 0x327}, {0xE8, 'e', 0x300},
    {0xE9, 'e', 0x301}, {0xEA, 'e', 0x302}, {0xEB, 'e', 0x308}, {0xEC, 'i', 0x300},
    {0xED, 'i', 0x301}, {0xEE, 'i', 0x302}, {0xEF, 'i', 0x308}, {0xF1, 'n', 0x303},
    {0xF2, 'o', 0x300}, {0xF3, 'o', 0x301}, {0xF4, 'o', 0x302}, {0xF5, 'o', 0x303},
    {0xF6, 'o', 0x308}, {0xF9, 'u', 0x300}, {0xFA, 'u', 0x301}, {0xFB, 'u', 0x302},
    {0xFC, 'u', 0x308}, {0xFD, 'y', 0x301}, {0xFF, 'y', 0x308}, {0x161, 's', 0x30C},
    {0x17E, 'z', 0x30C}};

// Lower case for the letters of Windows-1252; every other character is its own.
char32_t Lower(char32_t c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
  switch (c) {
    case 0x160:
      return 0x161;  // Š
    case 0x152:
      return 0x153;  // Œ
    case 0x17D:
      return 0x17E;  // Ž
    case 0x178:
      return 0xFF;  // Ÿ
    default:
      return c;
  }
}

// Upper case of a lower-case accented letter of the table.
char32_t Upper(char32_t c) {
  switch (c) {
    case 0x161:
      return 0x160;
    case 0x17E:
      return 0x17D;
    case 0xFF:
      return 0x178;
    default:
      return c - 0x20;
  }
}

const Accented* Decomposition(char32_t lower) {
  if (lower < kAccented[0].letter) return nullptr;  // the common case: no accent
  const auto* found = std::find_if(std::begin(kAccented), std::end(kAccented),
                                   [lower](const Accented& a) { return a.letter == lower; });
  return found == std::end(kAccented) ? nullptr : found;
}

// The accented letter of Windows-1252 that is `base` + `mark`, in the case of `base`;
// 0 when the code page has none.
char32_t Composed(char32_t base, char32_t mark) {
  const char32_t lower = Lower(base);
  for (const Accented& a : kAccented)
    if (a.base == lower && a.mark == mark) return lower == base ? a.letter : Upper(a.letter);
  return 0;
}

// The Windows-1252 byte of a character; -1 when the code page has none.
int Windows1252Byte(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
  for (int i = 0; i < 32; ++i)
    if (kBytes80To9F[i] == c) return 0x80 + i;
  return -1;
}

// Length of the UTF-8 sequence that starts with `lead` and the bits it carries; 0 when no
// sequence starts with it.
int SequenceLength(unsigned char lead, char32_t& bits) {
  int length = 0;
  if (lead < 0x80)
    length = 1;
  else if (lead >= 0xC2 && lead <= 0xDF)
    length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF)
    length = 3;
  else if (lead >= 0xF0 && lead <= 0xF4)
    length = 4;
  bits = length == 1 ? lead : lead & (0x7F >> length);
  return length;
}

}  // namespace

std::u32string FromWindows1252(std::string_view bytes) {
  std::u32string text;
  text.reserve(bytes.size());
  for (const unsigned char b : bytes) text += b >= 0x80 && b < 0xA0 ? kBytes80To9F[b - 0x80] : b;
  return text;
}

bool FromUtf8(std::string_view bytes, std::u32string& text) {
  text.clear();
  text.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size();) {
    char32_t c;
    const int length = SequenceLength(static_cast<unsigned char>(bytes[i]), c);
    if (length == 0 || i + length > bytes.size()) return false;
    for (int k = 1; k < length; ++k) {
      const unsigned char next = static_cast<unsigned char>(bytes[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      c = (c << 6) | (next & 0x3F);
    }
    const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < smallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    text += c;
    i += length;
  }
  return true;
}

std::u32string DiskNameText(std::string_view bytes) {
  std::u32string text;
  return FromUtf8(bytes, text) ? text : FromWindows1252(bytes);
}

std::u32string FoldedName(std::u32string_view text) {
  std::u32string folded;
  folded.reserve(text.size() + 4);
  for (const char32_t c : text) {
    const char32_t lower = Lower(c);
    if (const Accented* a = Decomposition(lower)) {
      folded += a->base;
      folded += a->mark;
    } else {
      folded += lower;
    }
  }
  return folded;
}

std::string Windows1252FromUtf8(std::string_view utf8) {
  std::u32string text;
  if (!FromUtf8(utf8, text)) return std::string(utf8);
  std::string bytes;
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    // A decomposed accent (from a Mac) joins its letter.
    const char32_t joined = i + 1 < text.size() ? Composed(c, text[i + 1]) : 0;
    if (joined) {
      c = joined;
      ++i;
    }
    const int b = Windows1252Byte(c);
    bytes += b < 0 ? '?' : static_cast<char>(b);
  }
  return bytes;
}
