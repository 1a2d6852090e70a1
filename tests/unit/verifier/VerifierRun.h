// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// A run of the built korinda-verifier: what it printed on its standard output and on its
// standard error, and how it ended.
struct VerifierRun {
  std::string output;
  std::string errors;
  int exitCode = -1;
};

// Runs the verifier in `folder` with `arguments` (already quoted for the shell), without
// XDG_RUNTIME_DIR, as on a machine where no session set it; with `addressSpaceKib`, under
// that limit of address space (ulimit -v).
VerifierRun RunVerifier(const std::string& folder, const std::string& arguments,
                        long addressSpaceKib = 0);
