// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>
#include <string>
#include <vector>

// Where stories may lie besides the program's own folder. Paths are bytes as the file
// system takes them.
struct StoryPlaces {
  std::string documents;                 // the user's documents folder; empty when none
  std::string home;                      // the user's home folder; empty when none
  std::string environment;               // KORINDA_HISTOIRES: folders separated by ':'
  std::vector<std::string> commandLine;  // folders named on the command line
};

// The user's story folder, inside the documents folder (or the home folder when there is
// no documents folder). The program reads it when it exists and never creates it.
inline constexpr const char* kUserStoryFolderName = "Histoires Korinda";

// The user's story folder for these places, without a final '/': kUserStoryFolderName in the
// documents folder, or in the home folder when there is no documents folder; empty when
// there is neither. Whether it exists is not looked at.
std::string UserStoryFolder(const StoryPlaces& places);

// The environment variable that names more story folders, separated by ':'.
inline constexpr const char* kStoryFoldersVariable = "KORINDA_HISTOIRES";

// The roots of the catalogue's search, in search order, each absolute and ending in '/':
// the program folder; the user's story folder, also while it does not exist (a search finds
// nothing there until it is made), but not when something else than a folder has its name;
// then the folders of the environment and of the command line, in that order. A named folder that
// does not exist, or that is not a folder, costs one French line on `warnings` (prefixed by
// `program`) and is passed over; a folder that is already a root is passed over without a word.
// Nothing is created.
std::vector<std::string> StoryRoots(const std::string& programFolder, const StoryPlaces& places,
                                    std::ostream& warnings, const std::string& program);

// The roots that are folders now, in their order: what a search made once, such as the
// checker's, goes through (the player watches for the others).
std::vector<std::string> ExistingRoots(std::vector<std::string> roots);

// The places of this process: its user's documents and home folders, KORINDA_HISTOIRES, and
// the given command-line folders.
StoryPlaces CurrentStoryPlaces(const std::vector<std::string>& commandLine);

// The player's roots for this process, from its own folder: StoryRoots over
// CurrentStoryPlaces.
std::vector<std::string> PlayerStoryRoots(const std::string& programFolder,
                                          const std::vector<std::string>& commandLine,
                                          std::ostream& warnings, const std::string& program);
