// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "verifier/FileReport.h"

// The text of story files as the player shows it: decoded from Windows-1252 and drawn by
// the viewer's labels in Arial of 16 pixels, with "&" marking an underlined letter.
class PageText {
 public:
  // The story bytes as UTF-8, for messages.
  static std::string Shown(const std::string& bytes);
  // Width in pixels of the label the viewer draws for `bytes`.
  static int Width(const std::string& bytes);
  // Checks one text line of page `page` (reader line `index`).
  static void CheckLine(FileReport& report, size_t index, int page, const std::string& bytes);
};
