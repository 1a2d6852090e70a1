// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "atelier/StoryDraft.h"

// An existing story opened in the maker, read with the player's own readers: what the child
// sees is what the draft holds.
namespace atelier {

struct OpenResult {
  bool opened = false;  // false: no story could be read; see `error`
  std::string error;    // why, in French
  StoryDraft draft;
  // What the maker cannot show, in French, one note a thing: a picture or narration that is
  // missing or unreadable (its name is kept: see PictureSource::keptName), a cover that is
  // missing, what of the text the draft cannot hold as it was written.
  std::vector<std::string> problems;
  bool pack = false;      // the story came from a story pack
  std::string origin;     // the pack's path, or the story file's folder (without '/' at its end)
  std::string storyFile;  // the story file read
  // Whether saving at `origin` (SaveOptions::previous) gives back this story in place of the
  // one read and changes nothing else: false for a pack that holds other stories too (the
  // save would replace them all), or a folder whose story file is not kStoryFileName (the
  // save would write a second story file beside it). Save it elsewhere then.
  bool savesInPlace = false;
};

// Opens the story at `path`: a story file, a folder holding one story file (histoire.KRN
// when it holds several), a story pack holding one (histoire.KRN at its top when it holds
// several), or a path inside a pack naming either. The last title, the last description and
// cover, and every page up to the page count as Korinda shows them: a page without a record
// in the file is the page before it; a text line shows "&" where the file has "&&", and
// loses the "&" that underlines the letter after it. Pictures and narration are the files
// on disk, or the bytes read from the pack.
OpenResult OpenStory(const std::string& path);

}  // namespace atelier
