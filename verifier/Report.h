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
  std::string message;
};

// Every problem found, kept per file. Files are printed in the order they were first
// registered (the player's search order), each file's problems by line number.
class Report {
 public:
  // Registers a story file that was checked; problems about it may come later.
  void AddStory(const std::string& file);
  // Registers a path that is not a story file (a folder without any) for its own messages.
  void AddPath(const std::string& path);
  void Add(const std::string& file, int line, Severity severity, const std::string& message);

  int Errors() const { return errors_; }
  int Warnings() const { return warnings_; }
  int Stories() const { return stories_; }

  // One line per problem: "file:line: niveau: message" ("file: niveau: message" for line 0).
  void PrintProblems(std::ostream& out) const;
  // "3 erreurs, 1 avertissement dans 4 histoires".
  std::string Summary() const;

 private:
  std::vector<std::string> order_;
  std::map<std::string, std::vector<Diagnostic>> problems_;
  int errors_ = 0;
  int warnings_ = 0;
  int stories_ = 0;
};
