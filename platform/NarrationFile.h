// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// The narration file as the mixer gets it: its whole content, read from disk or from a
// story pack.

// The bytes of the narration file at `path` (resolved). Throws MediaError, saying why in
// French, for what the mixer must not open: a missing or unreadable file, anything but a
// regular file, a file past the bound no narration needs, and a WAV or AIFF file that claims
// no channels (the mixer would divide by that count).
std::string ReadNarrationFile(const std::string& path);

// Throws the MediaError of a sound the mixer refused; its own words, `detail`, come after the
// French ones.
[[noreturn]] void NotASound(const std::string& path, const char* detail);
