// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// How the name of a pack's entry is read. `raw` is the name's bytes as stored; `utf8` says
// whether the archive marks it as UTF-8 (or replaced it by its Unicode Path field). Returns
// the name in UTF-8: as stored when marked or when it is valid UTF-8, else read as code page
// 850 (the one French Windows writes), which sets `guessed`. '\' becomes '/', and empty, "."
// and ".." components are left out.
std::string DecodedEntryName(const std::string& raw, bool utf8, bool& guessed);

// Whether `bytes` are valid UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsValidUtf8(const std::string& bytes);

// `path` ('/' between components) with empty and "." components left out and each ".."
// taking back the component before it, never climbing past the start.
std::string ClampedPath(const std::string& path);
