// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <set>
#include <string>

#include "verifier/Report.h"

// What only story packs have: entry names read through the code-page guess, entries that
// cannot be read (encrypted, corrupt), story files holding more than the player reads from
// a pack, and stories left out because those of the pack hold too much together. The pack is
// walked by the player's own rule (SearchedEntries): what the player never meets is never
// reported. Each finding names the entry as the stories of the pack are named: the pack's
// path, then the entry's path inside it.
class PackChecker {
 public:
  explicit PackChecker(Report& report) : report_(report) {}

  // Checks the pack at `path`, once however often it is asked. False when it cannot be
  // opened at all (reported on the pack).
  bool Check(const std::string& path);
  // Checks the pack that `storyPath` goes through, if any.
  void CheckPackOf(const std::string& storyPath);

 private:
  void CheckStoryEntry(const std::string& packPath, size_t index, const std::string& where);

  Report& report_;
  std::set<std::string> checked_;
  std::set<std::string> unopened_;
};
