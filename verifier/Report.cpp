#include "verifier/Report.h"

#include <algorithm>

namespace {

// French counts: "0 erreur", "1 erreur", "2 erreurs".
std::string Count(int n, const std::string& word) {
  return std::to_string(n) + " " + word + (n > 1 ? "s" : "");
}

}  // namespace

void Report::AddStory(const std::string& file) {
  AddPath(file);
  ++stories_;
}

void Report::AddPath(const std::string& path) {
  if (problems_.emplace(path, std::vector<Diagnostic>{}).second) order_.push_back(path);
}

void Report::Add(const std::string& file, int line, Severity severity, const std::string& message) {
  AddPath(file);
  problems_[file].push_back({line, severity, message});
  ++(severity == Severity::Error ? errors_ : warnings_);
}

void Report::PrintProblems(std::ostream& out) const {
  for (const std::string& file : order_) {
    std::vector<Diagnostic> list = problems_.at(file);
    std::stable_sort(list.begin(), list.end(),
                     [](const Diagnostic& a, const Diagnostic& b) { return a.line < b.line; });
    for (const Diagnostic& d : list) {
      out << file;
      if (d.line > 0) out << ':' << d.line;
      out << ": " << (d.severity == Severity::Error ? "erreur" : "avertissement") << ": "
          << d.message << '\n';
    }
  }
}

std::string Report::Summary() const {
  return Count(errors_, "erreur") + ", " + Count(warnings_, "avertissement") + " dans " +
         Count(stories_, "histoire");
}
