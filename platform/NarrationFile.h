#pragma once

#include <string>

// Checks on a narration file before the sound library is given it. Both throw MediaError
// (platform/MediaPlayer.h) with a French sentence naming the file.

// Refuses, without blocking, what the mixer must not open, saying why: a file that cannot be
// opened, anything but a regular file (its blocking open would wait for ever on a FIFO or a
// device) and a WAV or AIFF sound that claims no channels.
void CheckNarrationFile(const std::string& path);

// A sound the mixer refused: what it says (`detail`, may be null) comes after the French
// words.
[[noreturn]] void NotASound(const std::string& path, const char* detail);
