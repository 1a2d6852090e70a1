// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/archive/EntryNames.h"

#include <cstdint>
#include <vector>

namespace {

// Code page 850, bytes 0x80 to 0xFF: the DOS code page of Western European Windows, which
// its "compressed folder" command uses for names. Unlike code page 437 it has the accented
// capitals (0xB7 is À, 0xD4 is È).
constexpr char32_t kCp850[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  //
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  //
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  //
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,  //
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  //
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  //
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,  //
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,  //
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,  //
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,  //
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,  //
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,  //
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,  //
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,  //
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,  //
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,  //
};

// Writes one code point as one, two or three bytes. There is no four-byte form, so c must stay
// below 0x10000; the largest value in kCp850 is 0x25A0. For instance 0xE9 becomes C3 A9.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

}  // namespace

// Reads one sequence per turn: the lead byte gives the length and the top bits, each following
// byte adds six more. An empty string is valid.
bool IsValidUtf8(const std::string& bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    const unsigned char lead = bytes[i];
    size_t length;
    char32_t c;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2, c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3, c = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4, c = lead & 0x07;
    } else {
      return false;
    }
    // i is below the size here, so the subtraction cannot wrap; a sequence cut short by the end is
    // refused before its bytes are read.
    if (bytes.size() - i < length) return false;
    for (size_t k = 1; k < length; ++k) {
      const unsigned char next = bytes[i + k];
      if ((next & 0xC0) != 0x80) return false;
      c = (c << 6) | (next & 0x3F);
    }
    // The smallest value that needs this length. E0 80 AF yields 0x2F, under 0x800, and is refused
    // as overlong; two-byte overlongs already fail at the lead byte, which starts at C2.
    const char32_t least = length == 3 ? 0x800 : length == 4 ? 0x10000 : 0x80;
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

std::string ClampedPath(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  // With a final '/', start equals the size for one last turn, whose empty part is dropped.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string part = path.substr(start, end - start);
    if (part == "..") {
      // With nothing left to take back, ".." vanishes: "../a/b/../c" gives "a/c".
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string result;
  for (const std::string& part : parts) {
    if (!result.empty()) result += '/';
    result += part;
  }
  return result;
}

std::string DecodedEntryName(const std::string& raw, bool utf8, bool& guessed) {
  // Plain ASCII is valid UTF-8, so it never counts as guessed. A name marked as UTF-8 is not
  // checked and may hold invalid bytes.
  guessed = !utf8 && !IsValidUtf8(raw);
  std::string name;
  if (guessed) {
    name.reserve(raw.size() * 2);
    for (const char byte : raw) {
      // char may be signed; unsigned, byte 0x82 gives index 2, which is é.
      const unsigned char b = byte;
      AppendUtf8(name, b < 0x80 ? char32_t(b) : kCp850[b - 0x80]);
    }
  } else {
    name = raw;
  }
  // Must precede ClampedPath, which splits only at '/': "a\..\b" becomes "b". In UTF-8 no byte of
  // a longer sequence equals '\'.
  for (char& c : name)
    if (c == '\\') c = '/';
  return ClampedPath(name);
}
