// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "verifier/Report.h"

// The checker's rules for programs that make stories: what korinda-verifier <path> finds,
// each finding with its severity, its code (verifier/Findings.h) and its French text, in the
// order the checker prints them.
//
// `path` is a story file (also one inside a story pack: "contes.zip/conte/conte.KRN"), a
// folder searched as the player searches it, or a story pack. A path that is not there gives
// the error of a story file that cannot be opened. Needs a QGuiApplication (see CheckPaths).
std::vector<Finding> CheckStoryAt(const std::string& path);

// Whether any finding is an error: the player will not show the story as it was meant.
bool HasError(const std::vector<Finding>& findings);
