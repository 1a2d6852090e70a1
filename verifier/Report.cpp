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
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const size_t n = c < 0x80 ? 1 : Utf8Sequence(s, i);
    if (n == 0) {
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
  AddPath(file);
  ++stories_;
}

void Report::AddPath(const std::string& path) {
  if (problems_.emplace(path, std::vector<Diagnostic>{}).second) order_.push_back(path);
}

void Report::Add(const std::string& file, int line, Severity severity, const char* code,
                 const std::string& message) {
  AddPath(file);
  problems_[file].push_back({line, severity, code, message});
  ++(severity == Severity::Error ? errors_ : warnings_);
}

int Report::TitleLine(const std::string& file) const {
  const auto found = titleLines_.find(file);
  return found == titleLines_.end() ? 0 : found->second;
}

std::vector<std::pair<std::string, Diagnostic>> Report::Sorted() const {
  std::vector<std::pair<std::string, Diagnostic>> all;
  for (const std::string& file : order_) {
    std::vector<Diagnostic> list = problems_.at(file);
    std::stable_sort(list.begin(), list.end(),
                     [](const Diagnostic& a, const Diagnostic& b) { return a.line < b.line; });
    for (Diagnostic& d : list) all.emplace_back(file, std::move(d));
  }
  return all;
}

void Report::PrintProblems(std::ostream& out, Format format) const {
  const auto all = Sorted();
  if (format == Format::Gcc) {
    for (const auto& [file, d] : all) {
      out << file;
      if (d.line > 0) out << ':' << d.line;
      out << ": " << Level(d.severity) << ": " << d.message << " [" << d.code << "]\n";
    }
    return;
  }
  out << '[';
  for (size_t i = 0; i < all.size(); ++i) {
    const auto& [file, d] = all[i];
    out << (i ? ",\n " : "\n ") << "{\"file\": " << JsonString(file)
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
