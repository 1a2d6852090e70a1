// SPDX-License-Identifier: GPL-3.0-or-later
#include "atelier/StoryText.h"

#include <QByteArray>
#include <array>

#include "platform/files/Windows1252.h"

namespace atelier {
namespace {

// The four headers that are whole lines, and the page headers the readers find after blanks.
bool IsHeader(std::string_view line) {
  static constexpr std::array<std::string_view, 4> kHeaders = {"[TITLE]", "[COMMENT]", "[PICTURE]",
                                                               "[PAGECOUNT]"};
  for (std::string_view header : kHeaders)
    if (line == header) return true;
  const size_t start = line.find_first_not_of(" \t");
  if (start == std::string_view::npos) return false;
  std::string_view rest = line.substr(start);
  constexpr std::string_view kItem = "[ITEM_";
  // The + 2 asks for at least one character between the prefix and ']': "[ITEM_]" has 7
  // characters, under the 8 needed, and is ordinary text.
  if (rest.substr(0, kItem.size()) != kItem || rest.size() < kItem.size() + 2 || rest.back() != ']')
    return false;
  // Leaves what stands between prefix and bracket: "[ITEM_12]" has 9 characters, 9 - 6 - 1 = 2, so
  // "12".
  rest = rest.substr(kItem.size(), rest.size() - kItem.size() - 1);
  for (char c : rest)
    if (c < '0' || c > '9') return false;
  return true;
}

// A tab counts too, so it is reported as LineBreak.
bool IsControl(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

}  // namespace

TextFault StoryBytesFault(std::string_view bytes) {
  // Tested after decoding, since bytes 0x80 to 0x9F are mostly printable in Windows-1252: 0x80 is
  // '€'.
  for (char32_t c : FromWindows1252(bytes))
    if (IsControl(c)) return TextFault::LineBreak;
  return IsHeader(bytes) ? TextFault::Header : TextFault::None;
}

TextFault StoryLineFault(const QString& text) {
  // "e" followed by U+0301 becomes "é", which has a byte; the mark alone has none.
  const QString composed = text.normalized(QString::NormalizationForm_C);
  const QByteArray utf8 = composed.toUtf8();
  const std::string bytes = Windows1252FromUtf8(std::string_view(utf8.constData(), utf8.size()));
  const std::u32string wanted = composed.toStdU32String();
  for (char32_t c : wanted)
    if (IsControl(c)) return TextFault::LineBreak;
  // The round trip finds a character without a byte: decoding does not give it back.
  if (FromWindows1252(bytes) != wanted) return TextFault::NotInCodePage;
  return IsHeader(bytes) ? TextFault::Header : TextFault::None;
}

std::optional<std::string> StoryLineBytes(const QString& text) {
  if (StoryLineFault(text) != TextFault::None) return std::nullopt;
  // Composed as in StoryLineFault, so the bytes returned are the ones checked.
  const QByteArray utf8 = text.normalized(QString::NormalizationForm_C).toUtf8();
  return Windows1252FromUtf8(std::string_view(utf8.constData(), utf8.size()));
}

QString StoryLineText(std::string_view bytes) {
  const std::u32string text = FromWindows1252(bytes);
  // With the length passed, a zero character does not end the text.
  return QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace atelier
