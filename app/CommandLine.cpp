// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandLine.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/Settings.h"

// Reads the command line in two passes that share the same argument list. WithoutToolkitOptions
// first drops what belongs to the toolkit, then ParseCommandLine sorts the rest into switches and
// folders, stopping at the first unknown option. AskedForInformation looks only for help and
// version requests; ParseCommandLine calls it first, so such a request wins over an option that
// would be wrong. In these functions "--" ends the options, and the functions print nothing: texts
// and errors are handed back to the caller.
const char* const kKorindaUsage =
    "Usage : korinda [--lecture-continue] [--sans-voix] [--] [DOSSIER...]\n"
    "Lit des histoires illustrées et racontées pour les jeunes enfants.\n"
    "Les histoires sont cherchées dans le dossier du programme, puis dans\n"
    "« Histoires Korinda » des Documents de l'utilisateur, dans les dossiers de la\n"
    "variable KORINDA_HISTOIRES (séparés par des deux-points) et enfin dans chaque\n"
    "DOSSIER donné, avec tous leurs sous-dossiers.\n"
    "\n"
    "Options :\n"
    "  --lecture-continue  coche « Lecture continue » pour cette fois, sans changer\n"
    "                      le choix enregistré : les pages tournent toutes seules\n"
    "  --sans-voix         pour cette fois, aucune voix ne lit à haute voix les pages\n"
    "                      qui n'ont pas d'enregistrement (voix=false dans\n"
    "                      ~/.config/korinda/korinda.conf pour toujours)\n"
    "  -h, --help          affiche cette aide\n"
    "  --version           affiche la version\n"
    "  --                  la suite ne nomme que des dossiers, même commençant par -\n";

std::string KorindaVersionLine() {
  return std::string("korinda ") + Settings::kVersion + "\n";
}

namespace {

bool IsHelp(const std::string& argument) {
  return argument == "-h" || argument == "--help";
}

// The toolkit's options that take the next argument as their value, and those that stand
// alone. It reads each with one dash or two.
constexpr std::array<std::string_view, 16> kToolkitValueOptions = {"platform",
                                                                   "platformpluginpath",
                                                                   "platformtheme",
                                                                   "plugin",
                                                                   "qwindowgeometry",
                                                                   "qwindowicon",
                                                                   "qwindowtitle",
                                                                   "session",
                                                                   "display",
                                                                   "geometry",
                                                                   "title",
                                                                   "icon",
                                                                   "name",
                                                                   "style",
                                                                   "stylesheet",
                                                                   "qmljsdebugger"};
constexpr std::array<std::string_view, 6> kToolkitFlags = {"reverse", "widgetcount", "nograb",
                                                           "dograb",  "testability", "sync"};

template <size_t N>
bool OneOf(const std::array<std::string_view, N>& names, std::string_view name) {
  // Whole names are compared, so an abbreviation such as "plat" does not match "platform".
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

// Works on names stripped of their dashes but keeps the arguments as they were typed. For example
// {"-platform", "offscreen", "Contes"} gives {"Contes"} and sets platformNamed, since "offscreen"
// is skipped as the option's value.
std::vector<std::string> WithoutToolkitOptions(const std::vector<std::string>& arguments,
                                               bool* platformNamed) {
  std::vector<std::string> kept;
  if (platformNamed) *platformNamed = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--") {
      // The "--" is kept along with what follows: ParseCommandLine must still see it, or a folder
      // named "-reverse" after it would be taken for an option.
      kept.insert(kept.end(), arguments.begin() + long(i), arguments.end());
      break;
    }
    std::string_view name = argument;
    // A plain word, an empty argument or a lone "-" is no option. The size is tested first, so
    // name[0] is never read from an empty argument.
    if (name.size() < 2 || name[0] != '-') {
      kept.push_back(argument);
      continue;
    }
    name.remove_prefix(name.compare(0, 2, "--") == 0 ? 2 : 1);
    const size_t equals = name.find('=');
    // Without an '=' the position is npos and the whole name is taken: "style" stays "style", and
    // "style=fusion" also gives "style".
    const std::string_view bare = name.substr(0, equals);
    if (OneOf(kToolkitValueOptions, bare)) {
      if (bare == "platform" && platformNamed) *platformNamed = true;
      // "-style fusion" takes the next argument; "-style=fusion" holds its value.
      if (equals == std::string_view::npos && i + 1 < arguments.size()) ++i;
    } else if (!OneOf(kToolkitFlags, name)) {
      // Flags are compared with the full name, '=' included, so "-reverse=1" is kept here and
      // ParseCommandLine then reports it as an unknown option.
      kept.push_back(argument);
    }
  }
  return kept;
}

CommandLine::Action AskedForInformation(const std::vector<std::string>& arguments) {
  for (const std::string& argument : arguments) {
    if (argument == "--") break;
    // The first request found decides: "--version --help" gives Version.
    if (IsHelp(argument)) return CommandLine::Action::Help;
    if (argument == "--version") return CommandLine::Action::Version;
  }
  return CommandLine::Action::Run;
}

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  line.action = AskedForInformation(arguments);
  // Returned with the switches and folders at their defaults, as the loop below has not run.
  if (line.action != CommandLine::Action::Run) return line;
  bool onlyFolders = false;
  for (const std::string& argument : arguments) {
    if (onlyFolders) {
      line.folders.push_back(argument);
    } else if (argument == "--") {
      onlyFolders = true;
    } else if (argument == "--lecture-continue") {
      line.lectureContinue = true;
    } else if (argument == "--sans-voix") {
      // Switches may come before, between or after the folders, and repeating one changes nothing.
      line.voiceOff = true;
    } else if (argument.size() > 1 && argument[0] == '-') {
      // The size test lets a lone "-" through as a folder name. An empty argument also ends up
      // among the folders.
      line.action = CommandLine::Action::Wrong;
      line.wrong = "korinda : option inconnue « " + argument +
                   " » ; « korinda --help » donne la liste des options.";
      // The folders gathered so far are dropped, so a wrong line names none; switches already read
      // stay set.
      line.folders.clear();
      return line;
    } else {
      line.folders.push_back(argument);
    }
  }
  return line;
}
