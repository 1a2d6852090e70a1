// SPDX-License-Identifier: GPL-3.0-or-later
#include "verifier/CheckStory.h"

#include <algorithm>

#include "verifier/CheckRun.h"

// Runs the whole check on a single path with a report of its own.
std::vector<Finding> CheckStoryAt(const std::string& path) {
  Report report;
  CheckPaths({path}, report);
  return report.Findings();
}

// False for an empty list or warnings alone.
bool HasError(const std::vector<Finding>& findings) {
  return std::any_of(findings.begin(), findings.end(),
                     [](const Finding& f) { return f.severity == Severity::Error; });
}
