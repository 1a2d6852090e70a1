// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// A run of a built program through the shell: what it printed on its standard output and on
// its standard error, and its exit status (a shell gives 128 + N for a program ended by signal
// N; -1 when the command could not be run).
struct ProgramRun {
  std::string output;
  std::string errors;
  int exitCode = -1;
};

// Runs `command` (a shell command line, already quoted) with its standard error kept apart
// from its standard output.
ProgramRun RunCommand(const std::string& command);
