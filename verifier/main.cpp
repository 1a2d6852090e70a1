// SPDX-License-Identifier: GPL-3.0-or-later
// korinda-verifier: checks story files the way the Korinda player reads them, and says in
// French what will go wrong, file and line.
#include <sys/stat.h>

#include <QGuiApplication>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "platform/StoryRoots.h"
#include "platform/files/FilePaths.h"
#include "verifier/CheckRun.h"
#include "verifier/Report.h"

namespace {

constexpr int kClean = 0, kProblems = 1, kBadUsage = 2;

const char* const kUsage =
    "Usage : korinda-verifier [-q] [--format=gcc|json] [FICHIER.KRN|ARCHIVE.zip|DOSSIER...]\n"
    "Vérifie des histoires Korinda comme le lecteur les lit.\n"
    "Sans argument, vérifie tout ce que Korinda listerait : le dossier du programme,\n"
    "« Histoires Korinda » dans les Documents de l'utilisateur et les dossiers de\n"
    "KORINDA_HISTOIRES.\n"
    "Un dossier est parcouru comme Korinda le parcourt : ses fichiers .KRN, puis ses\n"
    "sous-dossiers, et les histoires des archives .zip qu'il contient. Une histoire\n"
    "d'une archive est nommée par le chemin de l'archive puis le sien :\n"
    "archive.zip/dossier/histoire.KRN. Chaque problème est écrit sur une ligne,\n"
    "avec son code :\n"
    "  fichier:ligne: erreur: message [K012]        (l'histoire ne s'affichera pas comme prévu)\n"
    "  fichier:ligne: avertissement: message [K039] (elle marche, mais c'est fragile)\n"
    "puis un bilan (par exemple « 3 erreurs, 1 avertissement dans 4 histoires »).\n"
    "Chaque code est expliqué, avec un exemple, dans « man korinda-verifier ».\n"
    "\n"
    "Options :\n"
    "  -q, --quiet       seulement les lignes des problèmes, sans bilan\n"
    "  --format=gcc      une ligne par problème, comme ci-dessus (par défaut)\n"
    "  --format=json     un tableau JSON, un objet par problème (file, line, level,\n"
    "                    code, message), sans bilan\n"
    "  -h, --help        affiche cette aide\n"
    "  --version         affiche la version\n"
    "\n"
    "Code de sortie : 0 sans erreur, 1 s'il y a au moins une erreur, 2 si la commande\n"
    "est mal écrite (option inconnue, chemin introuvable).\n";

struct Options {
  bool quiet = false;
  bool help = false;
  bool version = false;
  Format format = Format::Gcc;
  std::vector<std::string> paths;
};

int UsageError(const std::string& message) {
  std::cerr << "korinda-verifier : " << message << "\n"
            << "Essayez « korinda-verifier --help ».\n";
  return kBadUsage;
}

// Empty on success, else what is wrong with the command line.
std::string ParseArguments(int argc, char** argv, Options& options) {
  bool onlyPaths = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (!onlyPaths && arg == "--")
      onlyPaths = true;
    else if (!onlyPaths && (arg == "-q" || arg == "--quiet"))
      options.quiet = true;
    else if (!onlyPaths && (arg == "-h" || arg == "--help"))
      options.help = true;
    else if (!onlyPaths && arg == "--version")
      options.version = true;
    else if (!onlyPaths && arg == "--format=gcc")
      options.format = Format::Gcc;
    else if (!onlyPaths && arg == "--format=json")
      options.format = Format::Json;
    else if (!onlyPaths && arg.rfind("--format", 0) == 0)
      return "format inconnu « " + arg + " » : écrivez --format=gcc ou --format=json";
    else if (!onlyPaths && arg.size() > 1 && arg[0] == '-')
      return "option inconnue « " + arg + " »";
    else
      options.paths.push_back(arg);
  }
  return {};
}

std::string MissingPath(const std::vector<std::string>& paths) {
  struct stat st;
  for (const std::string& path : paths)
    if (stat(path.c_str(), &st) != 0) return path;
  return {};
}

// Qt's own warnings (a missing runtime folder, font look-ups) are not the author's concern,
// and would be the only English on the output: the checker says everything it has to say
// itself.
void DropQtMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  const std::string wrong = ParseArguments(argc, argv, options);
  if (!wrong.empty()) return UsageError(wrong);
  if (options.help) {
    std::cout << kUsage;
    return kClean;
  }
  if (options.version) {
    std::cout << "korinda-verifier (Korinda) " KORINDA_VERSION "\n";
    return kClean;
  }
  const std::string missing = MissingPath(options.paths);
  if (!missing.empty()) return UsageError("« " + missing + " » n'existe pas");

  // Font metrics need a GUI application, not a display; narration is opened, never played.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  qInstallMessageHandler(DropQtMessages);
  QGuiApplication application(argc, argv);
  // No path: the folders that the player beside this checker searches, in its order (the
  // user's story folder only once it is made).
  if (options.paths.empty())
    options.paths =
        ExistingRoots(PlayerStoryRoots(ExecutableFolder(), {}, std::cerr, "korinda-verifier"));

  Report report;
  CheckPaths(options.paths, report);

  report.PrintProblems(std::cout, options.format);
  if (!options.quiet && options.format == Format::Gcc) std::cout << report.Summary() << '\n';
  return report.Errors() > 0 ? kProblems : kClean;
}
