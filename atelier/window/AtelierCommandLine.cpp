// SPDX-License-Identifier: GPL-3.0-or-later
#include "atelier/window/AtelierCommandLine.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>

namespace atelier {
namespace {

// Sorts the program's arguments into pictures for a new story, one existing story, or a request
// for the help or the version. They are judged in order, and a help or version option or the first
// unusable argument ends the reading at once. That a story stands alone is checked after the last
// one. Pictures are known by their extension, while a story may also be a folder, which is looked
// for on the disk.
std::string LowerExtension(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  // A dot before the last slash belongs to a folder's name: "my.zip/story" has no extension.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string extension = path.substr(dot + 1);
  // The unsigned char matters: tolower is undefined for the negative values that bytes of accented
  // names can have.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

// Judged by the name alone, so a picture that does not exist passes here.
bool IsPicture(const std::string& path) {
  const std::string extension = LowerExtension(path);
  return extension == "png" || extension == "jpg" || extension == "jpeg" || extension == "bmp";
}

// A .krn or .zip name is accepted without a look at the disk; any other name must be an existing
// folder.
bool IsStory(const std::string& path) {
  const std::string extension = LowerExtension(path);
  if (extension == "krn" || extension == "zip") return true;
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

const char* const kAtelierUsage =
    "Utilisation : korinda-atelier [IMAGE...]\n"
    "              korinda-atelier HISTOIRE\n"
    "L'atelier d'histoires Korinda : faire une histoire illustrée et racontée que Korinda lit.\n"
    "\n"
    "  IMAGE      une image PNG, JPEG ou BMP : une nouvelle histoire commence, une page\n"
    "             par image, dans l'ordre donné\n"
    "  HISTOIRE   une histoire à modifier : son fichier .KRN, son dossier ou son archive .zip\n"
    "\n"
    "  -h, --help     affiche cette aide et quitte\n"
    "  -v, --version  affiche la version et quitte\n"
    "\n"
    "Les histoires sont enregistrées dans « Documents/Histoires Korinda », où Korinda les "
    "trouve.\n";

std::string AtelierVersionLine() {
  return std::string("korinda-atelier ") + KORINDA_VERSION + "\n";
}

AtelierCommandLine ParseAtelierCommandLine(const std::vector<std::string>& arguments) {
  AtelierCommandLine line;
  // Cleared by the first "--", after which a name may begin with a dash: "-- -a.png" gives one
  // picture.
  bool options = true;
  std::vector<std::string> stories;
  for (const std::string& argument : arguments) {
    if (options && argument == "--") {
      options = false;
    } else if (options && (argument == "-h" || argument == "--help")) {
      line.action = AtelierCommandLine::Action::Help;
      // What follows is not read: "--help --bad" gives the help, "--bad --help" the error.
      return line;
    } else if (options && (argument == "-v" || argument == "--version")) {
      line.action = AtelierCommandLine::Action::Version;
      return line;
    } else if (options && argument.size() > 1 && argument[0] == '-') {
      // A lone "-" does not come here; it is judged as a file name.
      line.action = AtelierCommandLine::Action::Wrong;
      line.wrong = "korinda-atelier : option inconnue « " + argument +
                   " » (korinda-atelier --help donne l'utilisation)";
      return line;
    } else if (IsPicture(argument)) {
      line.pictures.push_back(argument);
    } else if (IsStory(argument)) {
      stories.push_back(argument);
    } else {
      line.action = AtelierCommandLine::Action::Wrong;
      line.wrong = "korinda-atelier : « " + argument +
                   " » n'est ni une image (PNG, JPEG, BMP) ni une histoire (.KRN, dossier, .zip)";
      return line;
    }
  }
  if (stories.size() > 1 || (!stories.empty() && !line.pictures.empty())) {
    line.action = AtelierCommandLine::Action::Wrong;
    line.wrong = "korinda-atelier : une seule histoire à la fois, sans images à côté";
    return line;
  }
  if (!stories.empty()) line.story = stories.front();
  return line;
}

}  // namespace atelier
