// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

// The state of the selected story, shared by the catalogue and the two windows. One object
// is created at start-up and handed to whoever needs it; every string starts empty and
// every number 0. Text is kept as the bytes read from the story file (Windows-1252).
struct CurrentStory {
  // Folder of the running executable, ending in '/': the root of the catalogue passes.
  std::string ProgramFolder;

  // Written by the catalogue only.
  std::string StoryFile;    // full path of the selected story file
  std::string StoryFolder;  // its folder, ending in '/'
  int32_t PageCount = 0;

  // Set by the main window at creation; PageHasSound again by every page load.
  bool SoundDevicePresent = false;
  bool PageHasSound = false;

  // 1-based; 1 when the catalogue reads a page count, otherwise changed by page turns.
  int32_t PageNumber = 0;

  // The page record, written only by ReadPageRecord.
  std::string PictureFile;
  std::string SoundFile;
  std::string ReservedLine;
  std::string Line1Text;
  std::string Line2Text;
  std::string Line3Text;
};
