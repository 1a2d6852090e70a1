// SPDX-License-Identifier: GPL-3.0-or-later
#include "atelier/PackSave.h"

#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "platform/StoryRoots.h"
#include "platform/archive/StoryPack.h"
#include "story/LineReader.h"
#include "story/StoryReaders.h"

namespace atelier {
namespace {

// A story file in a pack is read up to this size: a picture book's is a few kilobytes.
constexpr uint64_t kStoryFileBound = 1 << 20;

bool Exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

bool SamePlace(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  std::error_code error;
  if (std::filesystem::equivalent(a, b, error)) return true;
  return std::filesystem::weakly_canonical(a, error) == std::filesystem::weakly_canonical(b, error);
}

bool EndsWithStoryExtension(const std::string& name) {
  if (name.size() < 4) return false;
  std::string ext = name.substr(name.size() - 4);
  for (char& c : ext)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return ext == ".KRN";
}

// Whether every title in the story file `bytes` (read from `path`) is `title`, and it has one.
bool OnlyTitle(const std::string& path, const std::string& bytes, const std::string& title) {
  auto copy = std::make_unique<char[]>(bytes.size());
  std::memcpy(copy.get(), bytes.data(), bytes.size());
  LineReader reader(path, std::move(copy), bytes.size());
  bool any = false;
  bool same = true;
  ReadStoryTitles(reader, [&](const std::string& found) {
    any = true;
    same = same && found == title;
  });
  return any && same;
}

// Whether the pack at `path` is a story of this title: every story file in it has this title.
bool PackHoldsStory(const std::string& path, const std::string& title) {
  std::string why;
  const std::shared_ptr<StoryPack> pack = StoryPack::Open(path, why);
  if (!pack) return false;
  bool any = false;
  for (size_t i = 0; i < pack->Entries().size(); ++i) {
    const PackEntry& entry = pack->Entries()[i];
    if (entry.directory || !EndsWithStoryExtension(entry.name)) continue;
    std::string bytes;
    FileError error{};
    if (!pack->ReadEntry(i, kStoryFileBound, bytes, error)) return false;
    if (!OnlyTitle(path + "/" + entry.name, bytes, title)) return false;
    any = true;
  }
  return any;
}

// Whether the folder at `path` holds nothing but stories of this title, at least one.
bool FolderHoldsStory(const std::string& path, const std::string& title) {
  std::error_code error;
  bool any = false;
  for (const auto& entry : std::filesystem::directory_iterator(path, error)) {
    const std::string name = entry.path().filename().string();
    if (!EndsWithStoryExtension(name)) continue;
    try {
      const std::string last = ReadLastStoryTitle(entry.path().string());
      if (last != title) return false;
    } catch (const std::exception&) {
      return false;
    }
    any = true;
  }
  return !error && any;
}

// The folder a save goes in, made when it is the user's story folder and missing.
bool TargetFolder(const SaveOptions& options, std::string& folder, std::string& error) {
  folder = options.folder.empty() ? UserStoryFolderForSaving() : options.folder;
  if (folder.empty()) {
    error = "aucun dossier de documents ni dossier personnel où enregistrer l'histoire";
    return false;
  }
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  if (!options.folder.empty()) return true;
  std::error_code made;
  std::filesystem::create_directories(folder, made);
  if (made) {
    error = "le dossier « " + folder + " » ne peut pas être créé : " + made.message();
    return false;
  }
  return true;
}

// Whether `name` is one the writer gives a file of a story: the story file, the cover, a
// page's picture or narration.
bool WrittenName(const std::string& name) {
  if (name == kStoryFileName || name == "couverture.bmp") return true;
  if (name.rfind("page", 0) != 0) return false;
  size_t i = 4;
  while (i < name.size() && name[i] >= '0' && name[i] <= '9') ++i;
  if (i == 4) return false;
  const std::string ext = name.substr(i);
  return ext == ".bmp" || ext == ".wav" || ext == ".ogg" || ext == ".flac" || ext == ".mp3";
}

// The story's folder under its old title, once it is saved under the new one: its story
// file first, so that the player no longer lists it, then the other files the writer made,
// then the folder when nothing of the author's is left in it.
void RemoveOldFolder(const std::string& folder) {
  struct stat st {};
  if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return;
  ::unlink((folder + "/" + kStoryFileName).c_str());
  std::error_code error;
  std::vector<std::string> made;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (WrittenName(name)) made.push_back(entry.path().string());
  }
  for (const std::string& path : made) ::unlink(path.c_str());
  ::rmdir(folder.c_str());
  const size_t slash = folder.rfind('/');
  std::string ignored;
  SyncFolder(slash == std::string::npos ? "." : folder.substr(0, slash), ignored);
}

SaveResult Failure(std::string error) {
  return {SaveStatus::Failed, {}, std::move(error)};
}

// The archive library's handles, released on every path out.
struct ZipArchive {
  zip_source_t* source = nullptr;
  zip_t* archive = nullptr;
  ~ZipArchive() {
    if (archive != nullptr) zip_discard(archive);
    if (source != nullptr) zip_source_free(source);
  }
};

std::string ZipReason(zip_error_t* error) {
  return zip_error_strerror(error);
}

bool ReadBack(zip_source_t* source, QByteArray& pack, std::string& error) {
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_source_stat(source, &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0 ||
      zip_source_open(source) != 0) {
    error = "paquet illisible : " + ZipReason(zip_source_error(source));
    return false;
  }
  pack.resize(static_cast<qsizetype>(stat.size));
  const zip_int64_t got = zip_source_read(source, pack.data(), stat.size);
  zip_source_close(source);
  if (got < 0 || static_cast<zip_uint64_t>(got) != stat.size) {
    error = "paquet illisible : " + ZipReason(zip_source_error(source));
    return false;
  }
  return true;
}

}  // namespace

std::string UserStoryFolderForSaving() {
  return UserStoryFolder(CurrentStoryPlaces({}));
}

bool PackBytes(const WrittenStory& story, QByteArray& pack, std::string& error) {
  zip_error_t zipError;
  zip_error_init(&zipError);
  ZipArchive zip;
  zip.source = zip_source_buffer_create(nullptr, 0, 0, &zipError);
  if (zip.source != nullptr)
    zip.archive = zip_open_from_source(zip.source, ZIP_TRUNCATE, &zipError);
  if (zip.archive == nullptr) {
    error = "paquet impossible à préparer : " + ZipReason(&zipError);
    zip_error_fini(&zipError);
    return false;
  }
  zip_error_fini(&zipError);
  zip_source_keep(zip.source);  // the archive's bytes are read from it once it is closed
  const time_t now = std::time(nullptr);
  for (const StoryFile& file : story.files) {
    zip_source_t* data = zip_source_buffer(zip.archive, file.data.constData(),
                                           static_cast<zip_uint64_t>(file.data.size()), 0);
    const zip_int64_t index =
        data == nullptr ? -1 : zip_file_add(zip.archive, file.name.c_str(), data, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      if (data != nullptr) zip_source_free(data);
      error = "paquet impossible à préparer : " + std::string(zip_strerror(zip.archive));
      return false;
    }
    const auto entry = static_cast<zip_uint64_t>(index);
    if (zip_set_file_compression(zip.archive, entry,
                                 file.compressible ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0) != 0 ||
        zip_file_set_mtime(zip.archive, entry, now, 0) != 0) {
      error = "paquet impossible à préparer : " + std::string(zip_strerror(zip.archive));
      return false;
    }
  }
  if (zip_close(zip.archive) != 0) {
    error = "paquet impossible à préparer : " + std::string(zip_strerror(zip.archive));
    return false;
  }
  zip.archive = nullptr;
  return ReadBack(zip.source, pack, error);
}

SaveResult SaveAsPack(const StoryDraft& draft, const SaveOptions& options) {
  std::string error;
  WrittenStory story;
  if (!WriteStory(draft, story, error)) return Failure(error);
  std::string folder;
  if (!TargetFolder(options, folder, error)) return Failure(error);
  const std::string target = folder + "/" + PackName(draft.title);
  const bool ownPlace = SamePlace(target, options.previous);
  if (!ownPlace && !options.replaceOther && Exists(target) && !PackHoldsStory(target, draft.title))
    return {SaveStatus::OtherStoryThere, target, {}};

  QByteArray pack;
  if (!PackBytes(story, pack, error)) return Failure(error);
  if (!ReplaceFile(target, pack, options.calls, error)) return Failure(error);

  // The title changed: the story's pack under its old name goes, now that the new one is
  // whole on the disk.
  if (!options.previous.empty() && !ownPlace && Exists(options.previous) &&
      IsPackName(options.previous)) {
    if (::unlink(options.previous.c_str()) != 0)
      return {SaveStatus::Saved, target,
              "l'ancien paquet « " + options.previous +
                  " » n'a pas pu être supprimé : " + std::strerror(errno)};
    const size_t slash = options.previous.rfind('/');
    std::string ignored;
    SyncFolder(slash == std::string::npos ? "." : options.previous.substr(0, slash), ignored);
  }
  return {SaveStatus::Saved, target, {}};
}

SaveResult SaveAsFolder(const StoryDraft& draft, const SaveOptions& options) {
  std::string error;
  WrittenStory story;
  if (!WriteStory(draft, story, error)) return Failure(error);
  std::string folder;
  if (!TargetFolder(options, folder, error)) return Failure(error);
  const std::string target = folder + "/" + StoryNameStem(draft.title);
  if (!SamePlace(target, options.previous) && !options.replaceOther && Exists(target) &&
      !FolderHoldsStory(target, draft.title))
    return {SaveStatus::OtherStoryThere, target, {}};
  if (::mkdir(target.c_str(), 0755) != 0 && errno != EEXIST)
    return Failure("le dossier « " + target + " » ne peut pas être créé : " + std::strerror(errno));
  // Every file is written whole before any replaces its old self: a failure leaves the
  // previous save as it was. The story file, last of the files, is renamed last.
  std::vector<std::string> temporaries;
  for (const StoryFile& file : story.files) {
    std::string temporary;
    if (!WriteTemporary(target + "/" + file.name, file.data, options.calls, temporary, error)) {
      for (const std::string& written : temporaries) ::unlink(written.c_str());
      return Failure(error);
    }
    temporaries.push_back(temporary);
  }
  for (size_t i = 0; i < temporaries.size(); ++i) {
    if (!PutInPlace(temporaries[i], target + "/" + story.files[i].name, error)) {
      for (size_t j = i + 1; j < temporaries.size(); ++j) ::unlink(temporaries[j].c_str());
      return Failure(error);
    }
  }
  if (!SyncFolder(target, error)) return Failure(error);
  if (!options.previous.empty() && !SamePlace(target, options.previous))
    RemoveOldFolder(options.previous);
  return {SaveStatus::Saved, target, {}};
}

}  // namespace atelier
