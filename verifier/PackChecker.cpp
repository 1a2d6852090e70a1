// SPDX-License-Identifier: GPL-3.0-or-later
#include "verifier/PackChecker.h"

#include <memory>
#include <vector>

#include "platform/archive/StoryPack.h"
#include "platform/files/DirSearch.h"
#include "platform/files/PackedFiles.h"
#include "platform/files/ReadOnlyFile.h"
#include "verifier/Findings.h"

namespace {

// What the player passes over in a pack, as it passes over hidden files on disk: the
// metadata folder and companions that archives made on a Mac carry.
bool MacMetadata(const std::string& name) {
  const size_t slash = name.rfind('/');
  const std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
  return name.compare(0, 9, "__MACOSX/") == 0 || base.compare(0, 2, "._") == 0;
}

}  // namespace

bool PackChecker::Check(const std::string& path) {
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
  const std::vector<PackEntry>& entries = pack->Entries();
  for (size_t i = 0; i < entries.size(); ++i) {
    const PackEntry& entry = entries[i];
    if (entry.directory || entry.name.empty() || MacMetadata(entry.name)) continue;
    const std::string where = path + "/" + entry.name;
    if (entry.guessedCodePage)
      report_.Add(where, 0, Severity::Warning, finding::kPackNameGuessed,
                  "nom lu selon la page de code 850 de Windows, « " + entry.name +
                      " » : l'archive ne dit pas qu'il est en UTF-8 ; s'il ne s'écrit pas "
                      "ainsi, refaites l'archive avec un outil qui enregistre les noms en UTF-8");
    if (entry.encrypted)
      report_.Add(where, 0, Severity::Error, finding::kPackEntryUnreadable,
                  "fichier chiffré par un mot de passe : Korinda ne peut pas le lire");
    else if (MatchesMask(entry.name.substr(entry.name.rfind('/') + 1), "*.KRN"))
      CheckStoryEntry(path, i, where);
  }
  return true;
}

// A story file is read through to its end, as the player's readers may: a corrupt entry or
// one past the bound shows only there.
void PackChecker::CheckStoryEntry(const std::string& packPath, size_t index,
                                  const std::string& where) {
  std::string error;
  const std::shared_ptr<const StoryPack> pack = CachedPack(packPath, error);
  std::unique_ptr<PackEntryReader> reader =
      pack ? pack->OpenEntry(index, kMaxPackedStoryBytes, error) : nullptr;
  std::vector<char> chunk(64 * 1024);
  long got = reader ? 0 : -1;
  while (reader && (got = reader->Read(chunk.data(), chunk.size(), error)) > 0) {
  }
  if (got >= 0) return;
  if (error == kEntryTooBig)
    report_.Add(where, 0, Severity::Error, finding::kPackEntryTooBig,
                "fichier d'histoire de plus de " + std::to_string(kMaxPackedStoryBytes >> 20) +
                    " Mo une fois décompressé : Korinda s'arrête là et ne lit pas la suite");
  else
    report_.Add(where, 0, Severity::Error, finding::kPackEntryUnreadable,
                "le fichier ne peut pas être lu dans l'archive (" + error +
                    ") : Korinda le traite comme un fichier illisible");
}

void PackChecker::CheckPackOf(const std::string& storyPath) {
  std::string pack, inner;
  if (SplitPackedPath(storyPath, pack, inner)) Check(pack);
}
