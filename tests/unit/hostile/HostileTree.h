// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>

#include "tests/support/TempDir.h"

// A temporary folder in which a test builds what a hostile story library holds; every call
// fails loudly (an exception) rather than leaving a tree other than the one asked for.
class HostileTree : public TempDir {
 public:
  HostileTree() : TempDir("korinda-hostile") {}

  // Writes `bytes` to `relative` (its folders must exist); returns the full path.
  std::string Write(const std::string& relative, const std::string& bytes) const;
  // Creates the folder `relative`; returns its full path, ending in '/'.
  std::string Folder(const std::string& relative) const;
  // Makes `relative` a symbolic link to `target`; returns its full path.
  std::string Link(const std::string& relative, const std::string& target) const;
  // A pipe with no writer at `relative`; returns its full path.
  std::string Fifo(const std::string& relative) const;
  // A listening local socket at `relative` (closed again: the node stays); returns its path.
  std::string Socket(const std::string& relative) const;
  // A sparse file of `size` NUL bytes after `head`; returns its full path.
  std::string Sparse(const std::string& relative, const std::string& head, long long size) const;
};

// Runs `body` in a child process and returns its exit status: 0 when it ran to its end and
// returned 0. A child still running after `seconds` is killed and gives -1 (a hang); a child
// killed by a signal (a crash) gives 128 + the signal.
int RunInChild(const std::function<int()>& body, int seconds = 60);
