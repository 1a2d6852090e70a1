// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "verifier/Report.h"

// Checks every path as korinda-verifier does with its arguments, into `report`: a folder is
// searched as the player searches it, a story pack lists its story files (the pack is checked
// as an archive too), anything else is taken as a story file; then the library checks run over
// the stories found, in search order. A path that is not there is checked as a story file
// that cannot be opened.
//
// Needs a QGuiApplication (the text widths are measured with the player's font); narration
// is opened through the sound mixer, never played.
void CheckPaths(const std::vector<std::string>& paths, Report& report);
