// SPDX-License-Identifier: GPL-3.0-or-later
#include "verifier/Report.h"

#include <algorithm>
#include <cstdio>

#include "verifier/RawText.h"

namespace {

// French counts: "0 erreur", "1 erreur", "2 erreurs".
std::string Count(int n, const std::string& word) {
  return std::to_string(n) + " " + word + (n > 1 ? "s" : "");
}

const char* Level(Severity severity) {
  return severity == Severity::Error ? "erreur" : "avertissement";
}

// A JSON string. File names are bytes: one that is not UTF-8 gets U+FFFD for each byte
// that is not, so that the output stays valid JSON.
std::string JsonString(const std::string& s) {
  std::string out = "\"";
  // The loop has no step of its own: a bad byte advances `i` by one, a good character by its
  // length `n`.
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // ASCII has to be settled first, because Utf8Sequence returns 0 for it too and the character
    // would be replaced.
    const size_t n = c < 0x80 ? 1 : Utf8Sequence(s, i);
    if (n == 0) {
      // These three bytes are U+FFFD in UTF-8. Only one input byte is skipped, so a valid sequence
      // right after it is kept.
      out += "\xEF\xBF\xBD";
      ++i;
      continue;
    }
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out.append(s, i, n);
    }
    i += n;
  }
  return out + "\"";
}

}  // namespace

void Report::AddStory(const std::string& file) {
  // Counts calls, not distinct paths: a story registered twice is counted twice in Summary.
  AddPath(file);
  ++stories_;
}

void Report::AddPath(const std::string& path) {
  // emplace tells whether the path is new, so order_ gets it once. Both containers hold the same
  // paths, which Findings needs for its at().
  if (problems_.emplace(path, std::vector<Diagnostic>{}).second) order_.push_back(path);
}

void Report::Add(const std::string& file, int line, Severity severity, const char* code,
                 const std::string& message) {
  // A problem about an unregistered file registers it here; otherwise Findings, which walks
  // order_, would never reach it.
  AddPath(file);
  problems_[file].push_back({line, severity, code, message});
  ++(severity == Severity::Error ? errors_ : warnings_);
}

int Report::TitleLine(const std::string& file) const {
  const auto found = titleLines_.find(file);
  return found == titleLines_.end() ? 0 : found->second;
}

std::string Finding::Line() const {
  std::string text = file;
  if (line > 0) text += ':' + std::to_string(line);
  return text + ": " + Level(severity) + ": " + message + " [" + code + "]";
}

std::vector<Finding> Report::Findings() const {
  std::vector<Finding> all;
  for (const std::string& file : order_) {
    // A copy, so that the report stays unchanged when the strings are moved out below.
    std::vector<Diagnostic> list = problems_.at(file);
    std::stable_sort(list.begin(), list.end(),
                     [](const Diagnostic& a, const Diagnostic& b) { return a.line < b.line; });
    for (Diagnostic& d : list)
      all.push_back({file, d.line, d.severity, std::move(d.code), std::move(d.message)});
  }
  return all;
}

void Report::PrintProblems(std::ostream& out, Format format) const {
  const std::vector<Finding> all = Findings();
  if (format == Format::Gcc) {
    for (const Finding& d : all) out << d.Line() << '\n';
    return;
  }
  out << '[';
  for (size_t i = 0; i < all.size(); ++i) {
    const Finding& d = all[i];
    // The separator goes before each object, so no comma follows the last one. The code is written
    // unescaped and must hold no quote or backslash.
    out << (i ? ",\n " : "\n ") << "{\"file\": " << JsonString(d.file)
        << ", \"line\": " << (d.line > 0 ? std::to_string(d.line) : "null") << ", \"level\": \""
        << Level(d.severity) << "\", \"code\": \"" << d.code
        << "\", \"message\": " << JsonString(d.message) << '}';
  }
  out << (all.empty() ? "]\n" : "\n]\n");
}

std::string Report::Summary() const {
  return Count(errors_, "erreur") + ", " + Count(warnings_, "avertissement") + " dans " +
         Count(stories_, "histoire");
}
