// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// Names and paths between the Windows-1252 bytes of story files and of the About box and the
// names on a Linux disk, which are UTF-8 (precomposed, or decomposed after a copy from a
// Mac) or, after some copies, the Windows-1252 bytes themselves.

// The characters of Windows-1252 bytes. The five bytes that the code page leaves undefined
// stand for the control characters of the same value, as Windows decodes them.
std::u32string FromWindows1252(std::string_view bytes);

// The characters of UTF-8 bytes into `text`; false when the bytes are not valid UTF-8
// (overlong forms, surrogates, values above U+10FFFF and cut sequences are invalid).
bool FromUtf8(std::string_view bytes, std::u32string& text);

// A name on disk as text: UTF-8 when it is valid UTF-8, Windows-1252 otherwise.
std::u32string DiskNameText(std::string_view bytes);

// The form in which two names that are the same text compare equal: every letter of
// Windows-1252 in lower case, and its accent as a combining mark after it (é is e + U+0301),
// whether it came precomposed or decomposed.
std::u32string FoldedName(std::u32string_view text);

// The Windows-1252 bytes of a UTF-8 text (a decomposed accent is first joined to its
// letter); a character that the code page lacks becomes '?', as Windows does. Bytes that are
// not valid UTF-8 come back unchanged.
std::string Windows1252FromUtf8(std::string_view utf8);
