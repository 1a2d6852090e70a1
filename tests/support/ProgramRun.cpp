// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/ProgramRun.h"

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

// Sends the command's standard error to a temporary file while a pipe carries its standard output,
// then reads that file back and deletes it once the command has ended.
ProgramRun RunCommand(const std::string& command) {
  static std::atomic<int> runs{0};
  const std::filesystem::path errorFile =
      std::filesystem::temp_directory_path() /
      ("korinda-test-stderr-" + std::to_string(getpid()) + "-" + std::to_string(runs++));
  ProgramRun run;
  // The braces make the redirection cover the whole command line: for "a; b", a bare 2> would
  // apply to b alone.
  FILE* pipe = popen(("{ " + command + "; } 2>'" + errorFile.string() + "'").c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream errors(errorFile, std::ios::binary);
  run.errors.assign(std::istreambuf_iterator<char>(errors), std::istreambuf_iterator<char>());
  std::error_code ignored;
  std::filesystem::remove(errorFile, ignored);
  return run;
}
