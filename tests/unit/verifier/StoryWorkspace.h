// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "tests/support/TempDir.h"

// A temporary folder holding the pictures and sounds the story fixtures name, into which
// fixtures are copied; removed with everything in it when the object goes.
class StoryWorkspace {
 public:
  StoryWorkspace();

  // The folder, ending in '/'.
  const std::string& Path() const { return path_; }
  // Copies the committed fixture `name` into the folder as `as` (default: the same name).
  void AddFixture(const std::string& name, const std::string& as = "") const;
  void Write(const std::string& relative, const std::string& bytes) const;

 private:
  void WriteMedia() const;
  TempDir folder_{"korinda-verifier"};
  std::string path_ = folder_.Path();
};
