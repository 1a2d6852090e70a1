// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <string>

#include "atelier/AtomicFile.h"
#include "atelier/StoryDraft.h"
#include "atelier/StoryWriter.h"

// Saving a story where the player finds it: as one story pack (a .zip named after its
// title), or as a folder of files for authors. A save never leaves a half-written pack or
// story file, never damages the previous one, and leaves no temporary behind.
namespace atelier {

enum class SaveStatus {
  Saved,
  // The name is taken by another story (a pack or folder whose story has another title, or
  // something that is no story at all): nothing was written. Save again with
  // SaveOptions::replaceOther once the user agreed.
  OtherStoryThere,
  Failed,  // see SaveResult::error; the previous save is as it was
};

struct SaveResult {
  SaveStatus status = SaveStatus::Failed;
  std::string path;   // the pack or folder saved, or the one in the way
  std::string error;  // Failed: what went wrong, in French
};

struct SaveOptions {
  // The folder the story goes in; empty for the user's story folder (see
  // UserStoryFolderForSaving), which is then made when missing.
  std::string folder;
  // Where the story was saved last (SaveResult::path), empty when it never was. A pack or
  // folder there is this story's own, whatever title it holds: it is replaced, and removed
  // once the story is saved under another name after its title changed.
  std::string previous;
  // Replace a pack or folder of another story that has the story's name.
  bool replaceOther = false;
  FileCalls calls = FileCalls::System();
};

// The user's story folder, where the player looks: "Histoires Korinda" in the documents
// folder (the home folder when there is none); empty when there is neither.
std::string UserStoryFolderForSaving();

// The pack of a written story, as the bytes of a .zip archive: every file at the top of the
// archive, pictures and story file compressed, compressed sounds stored as they are. False
// with the reason, in French, in `error`.
bool PackBytes(const WrittenStory& story, QByteArray& pack, std::string& error);

// Saves `draft` as the pack PackName(title) in the options' folder. When `previous` is
// another pack (the title changed), the new pack is complete under its name before the old
// one is removed.
SaveResult SaveAsPack(const StoryDraft& draft, const SaveOptions& options);

// Saves `draft` as the folder StoryNameStem(title) in the options' folder, its story file
// kStoryFileName put in place last. Every file is written to a temporary first, and none
// replaces its old self before all are written: a failed save leaves the previous one as it
// was. Files of an earlier save that this one does not write are left as they are. When
// `previous` is another folder (the title changed), the files the maker wrote there are
// removed once the new folder is complete, its story file first, and the folder with them
// when the author left nothing else in it.
SaveResult SaveAsFolder(const StoryDraft& draft, const SaveOptions& options);

}  // namespace atelier
