#include "VerifierRun.h"

#include <sys/wait.h>

#include <cstdio>

VerifierRun RunVerifier(const std::string& folder, const std::string& arguments) {
  const std::string command =
      "cd '" + folder + "' && '" KORINDA_VERIFIER "' " + arguments + " 2>/dev/null";
  VerifierRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}
