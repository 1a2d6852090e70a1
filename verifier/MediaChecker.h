// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "verifier/FileReport.h"

// The files a story names, tried with the player's own loaders: the cover as the main
// window loads it, page pictures and narration as the viewer does.
class MediaChecker {
 public:
  // `path` is the story folder followed by the value, as the readers form it; `index` is
  // the reader line of the value.
  static void CheckCover(FileReport& report, size_t index, const std::string& folder,
                         const std::string& value);
  static void CheckPagePicture(FileReport& report, size_t index, int page,
                               const std::string& folder, const std::string& value);
  static void CheckNarration(FileReport& report, size_t index, int page, const std::string& folder,
                             const std::string& value);

 private:
  static void CheckSpelling(FileReport& report, size_t index, const std::string& what,
                            const std::string& folder, const std::string& value);
  static std::string WhyNotLoaded(const std::string& path, const std::string& error,
                                  bool bitmapOnly);
};
