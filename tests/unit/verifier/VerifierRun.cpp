// SPDX-License-Identifier: GPL-3.0-or-later
#include "VerifierRun.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

VerifierRun RunVerifier(const std::string& folder, const std::string& arguments,
                        long addressSpaceKib) {
  const std::string errorFile = (std::filesystem::temp_directory_path() /
                                 ("korinda-verifier-stderr-" + std::to_string(getpid())))
                                    .string();
  const std::string limit =
      addressSpaceKib > 0 ? "ulimit -v " + std::to_string(addressSpaceKib) + " && " : "";
  const std::string command = "cd '" + folder + "' && " + limit +
                              "env -u XDG_RUNTIME_DIR '" KORINDA_VERIFIER "' " + arguments +
                              " 2>'" + errorFile + "'";
  VerifierRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream errors(errorFile, std::ios::binary);
  run.errors.assign(std::istreambuf_iterator<char>(errors), std::istreambuf_iterator<char>());
  std::filesystem::remove(errorFile);
  return run;
}
