// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <map>
#include <ostream>
#include <string>
#include <vector>

// "erreur": the player will not show the story as its author meant it.
// "avertissement": it works, but it is fragile or will not look right everywhere.
enum class Severity { Error, Warning };

struct Diagnostic {
  int line = 0;  // 0: the whole file
  Severity severity = Severity::Error;
  std::string code;  // the kind of finding, "K012" (verifier/Findings.h)
  std::string message;
};

// One problem as the checker prints it: the file it is about, where, and what.
struct Finding {
  std::string file;
  int line = 0;  // 0: the whole file
  Severity severity = Severity::Error;
  std::string code;
  std::string message;

  // The line korinda-verifier prints for it: "file:line: erreur: message [K034]"
  // ("file: niveau: ..." for line 0).
  std::string Line() const;
  bool operator==(const Finding&) const = default;
};

// How the problems are written: one line each for people and editors, or JSON for scripts.
enum class Format { Gcc, Json };

// Every problem found, kept per file. Files are printed in the order they were first
// registered (the player's search order), each file's problems by line number.
class Report {
 public:
  // Registers a story file that was checked; problems about it may come later.
  void AddStory(const std::string& file);
  // Registers a path that is not a story file (a folder without any) for its own messages.
  void AddPath(const std::string& path);
  void Add(const std::string& file, int line, Severity severity, const char* code,
           const std::string& message);
  // The editor line of the title that lists a story (its last [TITLE] value line), 0 when
  // it has none; noted by the story checks for the library checks' messages.
  void NoteTitleLine(const std::string& file, int line) { titleLines_[file] = line; }
  int TitleLine(const std::string& file) const;

  int Errors() const { return errors_; }
  int Warnings() const { return warnings_; }
  int Stories() const { return stories_; }

  // Every problem, files in the order they were registered and each file's problems by line,
  // as PrintProblems writes them.
  std::vector<Finding> Findings() const;

  // Gcc: one line per problem, "file:line: niveau: message [K012]" ("file: niveau: ..." for
  // line 0). Json: an array with one object per problem: file, line (null for the whole
  // file), level, code, message.
  void PrintProblems(std::ostream& out, Format format = Format::Gcc) const;
  // "3 erreurs, 1 avertissement dans 4 histoires".
  std::string Summary() const;

 private:
  std::vector<std::string> order_;
  std::map<std::string, std::vector<Diagnostic>> problems_;
  std::map<std::string, int> titleLines_;
  int errors_ = 0;
  int warnings_ = 0;
  int stories_ = 0;
};
