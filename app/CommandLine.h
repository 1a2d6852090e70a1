// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

// `korinda [--lecture-continue] [--sans-voix] [--] [DOSSIER...]`, read once Qt has taken its own
// options.
struct CommandLine {
  enum class Action { Run, Help, Version, Wrong };
  Action action = Action::Run;
  // Checks « Lecture continue » for this run, without remembering it.
  bool lectureContinue = false;
  // No voice reads the pages without narration in this run, whatever the settings say.
  bool voiceOff = false;
  // The story folders named, in order.
  std::vector<std::string> folders;
  // With Action::Wrong, the one French line that says what is wrong.
  std::string wrong;
};

// Reads the arguments that follow the program's name. "--" ends the options: every argument
// after it is a folder, even one that starts with '-'; before it, an argument of more than one
// character starting with '-' that is no option of the program's is wrong.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// Whether the arguments ask for the usage or the version before "--": answered before the
// display is opened, so that it works without one.
CommandLine::Action AskedForInformation(const std::vector<std::string>& arguments);

// The arguments without the toolkit's own options (`-platform offscreen`, `-style fusion`,
// `-reverse`...), as the toolkit takes them out when it starts: the program's command line can
// then be read before any display is opened. `platformNamed` tells whether `-platform` was
// among them.
std::vector<std::string> WithoutToolkitOptions(const std::vector<std::string>& arguments,
                                               bool* platformNamed = nullptr);

// The French usage that --help prints, and the version line of --version.
extern const char* const kKorindaUsage;
std::string KorindaVersionLine();

// Exit status of a command line that is wrong.
inline constexpr int kBadUsageExit = 2;
