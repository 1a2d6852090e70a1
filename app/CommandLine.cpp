// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandLine.h"

#include "platform/Settings.h"

const char* const kKorindaUsage =
    "Usage : korinda [--lecture-continue] [--] [DOSSIER...]\n"
    "Lit des histoires illustrées et racontées pour les jeunes enfants.\n"
    "Les histoires sont cherchées dans le dossier du programme, puis dans\n"
    "« Histoires Korinda » des Documents de l'utilisateur, dans les dossiers de la\n"
    "variable KORINDA_HISTOIRES (séparés par des deux-points) et enfin dans chaque\n"
    "DOSSIER donné, avec tous leurs sous-dossiers.\n"
    "\n"
    "Options :\n"
    "  --lecture-continue  coche « Lecture continue » pour cette fois, sans changer\n"
    "                      le choix enregistré : les pages tournent toutes seules\n"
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

}  // namespace

CommandLine::Action AskedForInformation(const std::vector<std::string>& arguments) {
  for (const std::string& argument : arguments) {
    if (argument == "--") break;
    if (IsHelp(argument)) return CommandLine::Action::Help;
    if (argument == "--version") return CommandLine::Action::Version;
  }
  return CommandLine::Action::Run;
}

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  line.action = AskedForInformation(arguments);
  if (line.action != CommandLine::Action::Run) return line;
  bool onlyFolders = false;
  for (const std::string& argument : arguments) {
    if (onlyFolders) {
      line.folders.push_back(argument);
    } else if (argument == "--") {
      onlyFolders = true;
    } else if (argument == "--lecture-continue") {
      line.lectureContinue = true;
    } else if (argument.size() > 1 && argument[0] == '-') {
      line.action = CommandLine::Action::Wrong;
      line.wrong = "korinda : option inconnue « " + argument +
                   " » ; « korinda --help » donne la liste des options.";
      line.folders.clear();
      return line;
    } else {
      line.folders.push_back(argument);
    }
  }
  return line;
}
