// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

// `korinda-atelier [IMAGE...]` or `korinda-atelier HISTOIRE`: a new story with one page per
// picture named, in their order, or an existing story (its story file, its folder or its
// pack) opened; nothing named starts an empty story.
namespace atelier {

struct AtelierCommandLine {
  enum class Action { Run, Help, Version, Wrong };
  Action action = Action::Run;
  std::vector<std::string> pictures;
  std::string story;  // the story to open; empty for a new one
  std::string wrong;  // with Action::Wrong, the one French line that says what is wrong
};

// Reads the arguments after the program's name (the toolkit's own options already taken out).
AtelierCommandLine ParseAtelierCommandLine(const std::vector<std::string>& arguments);

extern const char* const kAtelierUsage;
std::string AtelierVersionLine();

}  // namespace atelier
