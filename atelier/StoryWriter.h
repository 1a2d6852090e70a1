// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <string>
#include <string_view>
#include <vector>

#include "atelier/StoryDraft.h"

// A draft turned into the files of a story as the player reads them: the story file in
// Windows-1252 with CR LF line ends, the cover as a 24-bit Windows bitmap of 80 × 80, each
// page's picture fitted within 800 × 600 and its narration copied, all under plain ASCII
// names beside the story file.
namespace atelier {

inline constexpr int kPageWidth = 800;
inline constexpr int kPageHeight = 600;
inline constexpr int kCoverSize = 80;

// The name of the story file in a saved story.
inline constexpr const char* kStoryFileName = "histoire.KRN";

// One file of a written story, named relative to the story file's folder.
struct StoryFile {
  std::string name;
  QByteArray data;
  bool compressible = true;  // false for data already compressed (OGG, MP3, FLAC)
};

// Every file of a story; the story file comes last, so that a story is only found once
// everything it names is there.
struct WrittenStory {
  std::vector<StoryFile> files;
};

// Writes the files of `draft` into `story`. False with what is wrong, in French, in `error`:
// no page, a picture or narration that cannot be read, a text that is not one line of
// Windows-1252, line times that are not in order.
bool WriteStory(const StoryDraft& draft, WrittenStory& story, std::string& error);

// The reserved line of a page: "lignes=" and its end times, each written with a point and
// at most three decimals whatever the locale ("lignes=2.4;5.1;7.95"); "0" when there is
// no time. Times must be finite, not negative and never decreasing (see ValidLineEnds).
std::string ReservedLine(const std::vector<double>& ends);
bool ValidLineEnds(const std::vector<double>& ends);

// The base of the names a story is saved under, from its title (Windows-1252): letters
// without their accents, in lower case, digits, and one '-' for every run of anything else
// ("Le départ de Zoé" gives "le-depart-de-zoe"), at most 60 characters cut between words;
// "histoire" when nothing is left.
std::string StoryNameStem(std::string_view title);

// The pack a story is saved as: StoryNameStem(title) + ".zip".
std::string PackName(std::string_view title);

}  // namespace atelier
