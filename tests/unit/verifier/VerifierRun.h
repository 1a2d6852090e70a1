#pragma once

#include <string>

// A run of the built korinda-verifier: what it printed on its standard output and how it
// ended.
struct VerifierRun {
  std::string output;
  int exitCode = -1;
};

// Runs the verifier in `folder` with `arguments` (already quoted for the shell).
VerifierRun RunVerifier(const std::string& folder, const std::string& arguments);
