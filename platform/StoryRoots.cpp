// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/StoryRoots.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <utility>

namespace {

std::string WithSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

// A relative folder is taken from the current folder, as a shell user means it; an error
// leaves it as written.
std::string Absolute(const std::string& folder) {
  if (!folder.empty() && folder.front() == '/') return folder;
  std::error_code error;
  const std::filesystem::path path = std::filesystem::absolute(folder, error);
  return error ? folder : path.string();
}

std::vector<std::string> SplitFolders(const std::string& list) {
  std::vector<std::string> folders;
  size_t start = 0;
  for (;;) {
    const size_t colon = list.find(':', start);
    // Empty entries ("a::b", a trailing ':') name nothing; the search must not take them for
    // the current folder.
    std::string folder = list.substr(start, colon == std::string::npos ? colon : colon - start);
    if (!folder.empty()) folders.push_back(std::move(folder));
    if (colon == std::string::npos) return folders;
    start = colon + 1;
  }
}

// The roots met so far, by device and inode, so that one folder is searched once.
class Roots {
 public:
  // The program's own folder comes first, even when it cannot be read now.
  explicit Roots(const std::string& programFolder) {
    struct stat st {};
    if (stat(programFolder.c_str(), &st) == 0) FirstTime(st);
    list_.push_back(WithSlash(Absolute(programFolder)));
  }
  // Adds the folder when it is a folder not yet among the roots; false when it is no folder.
  bool Add(const std::string& folder) {
    struct stat st {};
    if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    if (FirstTime(st)) list_.push_back(WithSlash(Absolute(folder)));
    return true;
  }
  // Adds the folder also when it does not exist (yet); not when something else has its name.
  void AddAwaited(const std::string& folder) {
    struct stat st {};
    if (stat(folder.c_str(), &st) != 0)
      list_.push_back(WithSlash(Absolute(folder)));
    else
      Add(folder);
  }
  std::vector<std::string> List() && { return std::move(list_); }

 private:
  bool FirstTime(const struct stat& st) {
    return seen_.emplace(static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)).second;
  }
  std::set<std::pair<uint64_t, uint64_t>> seen_;
  std::vector<std::string> list_;
};

void AddNamed(Roots& roots, const std::string& folder, std::ostream& warnings,
              const std::string& program) {
  if (roots.Add(folder)) return;
  struct stat st {};
  const bool exists = stat(folder.c_str(), &st) == 0;
  warnings << program << " : "
           << (exists ? "« " + folder + " » n'est pas un dossier"
                      : "le dossier « " + folder + " » n'existe pas")
           << " ; il est ignoré.\n";
}

std::string FileName(const QString& path) {
  return path.isEmpty() ? std::string() : QFile::encodeName(path).toStdString();
}

}  // namespace

std::string UserStoryFolder(const StoryPlaces& places) {
  const std::string& userBase = places.documents.empty() ? places.home : places.documents;
  return userBase.empty() ? std::string() : WithSlash(userBase) + kUserStoryFolderName;
}

std::vector<std::string> StoryRoots(const std::string& programFolder, const StoryPlaces& places,
                                    std::ostream& warnings, const std::string& program) {
  Roots roots(programFolder);
  const std::string userFolder = UserStoryFolder(places);
  if (!userFolder.empty()) roots.AddAwaited(userFolder);
  for (const std::string& folder : SplitFolders(places.environment))
    AddNamed(roots, folder, warnings, program);
  for (const std::string& folder : places.commandLine) AddNamed(roots, folder, warnings, program);
  return std::move(roots).List();
}

std::vector<std::string> ExistingRoots(std::vector<std::string> roots) {
  std::erase_if(roots, [](const std::string& root) {
    struct stat st {};
    return stat(root.c_str(), &st) != 0 || !S_ISDIR(st.st_mode);
  });
  return roots;
}

StoryPlaces CurrentStoryPlaces(const std::vector<std::string>& commandLine) {
  StoryPlaces places;
  places.documents = FileName(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
  places.home = FileName(QDir::homePath());
  if (const char* list = std::getenv(kStoryFoldersVariable)) places.environment = list;
  places.commandLine = commandLine;
  return places;
}

std::vector<std::string> PlayerStoryRoots(const std::string& programFolder,
                                          const std::vector<std::string>& commandLine,
                                          std::ostream& warnings, const std::string& program) {
  return StoryRoots(programFolder, CurrentStoryPlaces(commandLine), warnings, program);
}
