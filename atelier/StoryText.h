// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <optional>
#include <string>
#include <string_view>

// The text of a story file is Windows-1252 bytes, one value to a line. What the maker types
// is Unicode: these functions say whether a text can go into a story file as it is, and give
// its bytes.
namespace atelier {

// Why a text cannot be one line of a story file.
enum class TextFault {
  None,
  NotInCodePage,  // a character Windows-1252 lacks (an emoji, a Greek letter…)
  LineBreak,      // a line break or another control character
  Header,         // the line would be read as a section header ("[TITLE]", "[ITEM_2]"…)
};

// What is wrong with `text` as one line of a story file; None when it can be written.
TextFault StoryLineFault(const QString& text);

// The Windows-1252 bytes of `text` (accents written as a letter and a combining mark are
// joined first); nothing when StoryLineFault(text) is not None.
std::optional<std::string> StoryLineBytes(const QString& text);

// The text of Windows-1252 bytes, for showing.
QString StoryLineText(std::string_view bytes);

// The same checks on bytes already in Windows-1252: what the writer checks before writing.
TextFault StoryBytesFault(std::string_view bytes);

}  // namespace atelier
