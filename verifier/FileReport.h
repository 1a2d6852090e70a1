// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "verifier/Findings.h"
#include "verifier/RawText.h"
#include "verifier/Report.h"

// The problems of one story file, placed by the story readers' line index (turned into the
// line an editor shows) or on the whole file. `code` is the kind of finding (Findings.h).
class FileReport {
 public:
  FileReport(Report& report, std::string file, const RawText& raw)
      : report_(report), file_(std::move(file)), raw_(raw) {}

  const std::string& File() const { return file_; }
  const RawText& Raw() const { return raw_; }
  // Editor line of the reader line `index`.
  int LineOf(size_t index) const { return raw_.EditorLine(index); }

  void Error(size_t index, const char* code, const std::string& message) {
    report_.Add(file_, LineOf(index), Severity::Error, code, message);
  }
  void Warning(size_t index, const char* code, const std::string& message) {
    report_.Add(file_, LineOf(index), Severity::Warning, code, message);
  }
  void At(size_t index, Severity severity, const char* code, const std::string& message) {
    report_.Add(file_, LineOf(index), severity, code, message);
  }
  void FileError(const char* code, const std::string& message) {
    report_.Add(file_, 0, Severity::Error, code, message);
  }
  void FileWarning(const char* code, const std::string& message) {
    report_.Add(file_, 0, Severity::Warning, code, message);
  }
  void AtEditorLine(int line, Severity severity, const char* code, const std::string& message) {
    report_.Add(file_, line, severity, code, message);
  }
  void NoteTitleLine(size_t index) { report_.NoteTitleLine(file_, LineOf(index)); }

 private:
  Report& report_;
  std::string file_;
  const RawText& raw_;
};
