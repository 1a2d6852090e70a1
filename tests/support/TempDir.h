// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// A fresh folder under the system's temporary folder ($TMPDIR, else /tmp), removed with
// everything in it when the object goes: also what a test made unreadable or unwritable, and
// trees deeper than the system lets one path name. Path() ends in '/'.
class TempDir {
 public:
  explicit TempDir(const std::string& prefix = "korinda-test");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::string Path() const { return path_ + "/"; }

  // Writes `bytes` to the file at `relative` (folders created as needed); returns its path.
  std::string Write(const std::string& relative, const std::string& bytes) const;

  // Creates the folder `relative` and those above it; returns its path, ending in '/'.
  std::string Folder(const std::string& relative) const;

 private:
  std::string path_;
};
