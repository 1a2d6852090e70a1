// SPDX-License-Identifier: GPL-3.0-or-later
#include "verifier/PackChecker.h"

#include <memory>
#include <vector>

#include "platform/archive/StoryPack.h"
#include "platform/files/DirSearch.h"
#include "platform/files/PackedFiles.h"
#include "platform/files/ReadOnlyFile.h"
#include "platform/files/StorySource.h"
#include "verifier/Findings.h"

// Reports what keeps a story pack, or entries in it, from reaching the player. Check opens the
// pack, walks the entries the player's search would meet, then hands each unencrypted story file
// within the total bound to CheckStoryEntry, which reads it to the end. CheckPackOf gets to the
// same path from a story's path. Both sets are shared by all calls, so a pack met through many
// stories is opened, walked and reported once.
bool PackChecker::Check(const std::string& path) {
  // A repeated call answers from the two sets alone: a path in unopened_ gives false again,
  // without a second report.
  if (checked_.count(path) > 0) return unopened_.count(path) == 0;
  checked_.insert(path);
  std::string error;
  const std::shared_ptr<const StoryPack> pack = CachedPack(path, error);
  if (!pack) {
    unopened_.insert(path);
    report_.Add(path, 0, Severity::Error, finding::kPackUnopened,
                "l'archive ne peut pas être ouverte (" + error +
                    ") : Korinda la passe, aucune de ses histoires n'apparaît dans la liste");
    return false;
  }
  // The pack is walked as the player's search walks it: what it never meets is not reported.
  const std::vector<PackEntry>& entries = pack->Entries();
  // The search yields indices into Entries(), not entries, and the same numbers later serve
  // OpenEntry.
  for (const size_t i : SearchedEntries(*pack, "*")) {
    const PackEntry& entry = entries[i];
    const std::string where = path + "/" + entry.name;
    if (entry.guessedCodePage)
      report_.Add(where, 0, Severity::Warning, finding::kPackNameGuessed,
                  "nom lu selon la page de code 850 de Windows, « " + entry.name +
                      " » : l'archive ne dit pas qu'il est en UTF-8 ; s'il ne s'écrit pas "
                      "ainsi, refaites l'archive avec un outil qui enregistre les noms en UTF-8");
    if (entry.encrypted)
      report_.Add(where, 0, Severity::Error, finding::kPackEntryUnreadable,
                  "fichier chiffré par un mot de passe : Korinda ne peut pas le lire");
  }
  const std::vector<size_t> stories = SearchedEntries(*pack, "*.KRN");
  // The first `within` stories are read and the rest only counted. With 5 stories and within = 3,
  // indices 0 to 2 are read, left is 2, and the message names the story at index 3.
  const size_t within = EntriesWithinBound(*pack, stories);
  for (size_t k = 0; k < within; ++k)
    if (!entries[stories[k]].encrypted)
      CheckStoryEntry(path, stories[k], path + "/" + entries[stories[k]].name);
  if (within < stories.size()) {
    const size_t left = stories.size() - within;
    const std::string first = "« " + entries[stories[within]].name + " »";
    report_.Add(path, 0, Severity::Error, finding::kPackStoriesTooBig,
                "les fichiers d'histoire de l'archive font plus de " +
                    std::to_string(kMaxPackStoriesBytes >> 20) +
                    " Mo en tout une fois décompressés : Korinda laisse de côté " +
                    (left == 1 ? "1 histoire, " + first + " : elle n'apparaît"
                               : std::to_string(left) + " histoires, à partir de " + first +
                                     " : elles n'apparaissent") +
                    " pas dans la liste");
  }
  return true;
}

// A story file is read through to its end, as the player's readers may: a corrupt entry or
// one past the bound shows only there.
void PackChecker::CheckStoryEntry(const std::string& packPath, size_t index,
                                  const std::string& where) {
  // Starting as Unreadable sends a pack that gives no reader to the general message below, unless
  // OpenEntry sets another kind.
  FileError error{FileRead::Unreadable, {}};
  const std::shared_ptr<const StoryPack> pack = CachedPack(packPath, error.reason);
  std::unique_ptr<PackEntryReader> reader =
      pack ? pack->OpenEntry(index, kMaxPackedStoryBytes, error) : nullptr;
  std::vector<char> chunk(64 * 1024);
  long got = reader ? 0 : -1;
  // The bytes are thrown away; only the last result counts. 0 means the end was reached, a
  // negative value a failure, and -1 also stands when there is no reader.
  while (reader && (got = reader->Read(chunk.data(), chunk.size(), error)) > 0) {
  }
  if (got >= 0) return;
  if (error.kind == FileRead::TooBig)
    report_.Add(where, 0, Severity::Error, finding::kPackEntryTooBig,
                "fichier d'histoire de plus de " + std::to_string(kMaxPackedStoryBytes >> 20) +
                    " Mo une fois décompressé : Korinda s'arrête là et ne lit pas la suite");
  else
    report_.Add(where, 0, Severity::Error, finding::kPackEntryUnreadable,
                "le fichier ne peut pas être lu dans l'archive (" + error.reason +
                    ") : Korinda le traite comme un fichier illisible");
}

// The answer of Check can be dropped, since a pack that does not open is reported there. An empty
// container means the story lies in no pack.
void PackChecker::CheckPackOf(const std::string& storyPath) {
  const SourcePath where = SourceOf(storyPath);
  if (!where.container.empty()) Check(where.container);
}
