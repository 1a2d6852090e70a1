// SPDX-License-Identifier: GPL-3.0-or-later
#include "VerifierRun.h"

#include "tests/support/ProgramRun.h"

// Builds one shell line that enters the folder, applies any limit and starts the verifier, then
// hands back the result.
VerifierRun RunVerifier(const std::string& folder, const std::string& arguments,
                        long addressSpaceKib) {
  // Joined with &&, so a refused limit stops the verifier from starting unlimited.
  const std::string limit =
      addressSpaceKib > 0 ? "ulimit -v " + std::to_string(addressSpaceKib) + " && " : "";
  const ProgramRun run = RunCommand("cd '" + folder + "' && " + limit +
                                    "env -u XDG_RUNTIME_DIR '" KORINDA_VERIFIER "' " + arguments);
  return {run.output, run.errors, run.exitCode};
}
