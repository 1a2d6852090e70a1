#pragma once

#include <string>

#include "verifier/RawText.h"
#include "verifier/Report.h"

// The problems of one story file, placed by the story readers' line index (turned into the
// line an editor shows) or on the whole file.
class FileReport {
 public:
  FileReport(Report& report, std::string file, const RawText& raw)
      : report_(report), file_(std::move(file)), raw_(raw) {}

  const std::string& File() const { return file_; }
  // Editor line of the reader line `index`.
  int LineOf(size_t index) const { return raw_.EditorLine(index); }

  void Error(size_t index, const std::string& message) {
    report_.Add(file_, LineOf(index), Severity::Error, message);
  }
  void Warning(size_t index, const std::string& message) {
    report_.Add(file_, LineOf(index), Severity::Warning, message);
  }
  void FileError(const std::string& message) { report_.Add(file_, 0, Severity::Error, message); }
  void FileWarning(const std::string& message) {
    report_.Add(file_, 0, Severity::Warning, message);
  }
  void AtEditorLine(int line, Severity severity, const std::string& message) {
    report_.Add(file_, line, severity, message);
  }

 private:
  Report& report_;
  std::string file_;
  const RawText& raw_;
};
