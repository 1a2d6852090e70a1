// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "verifier/FileReport.h"
#include "verifier/StoryLayout.h"

// What the story readers made of a file's summary sections.
struct SummaryResult {
  std::vector<std::string> titles;  // ReadStoryTitles, in file order
  bool pageCountRead = false;       // LoadStorySummary set a page count
  int32_t pageCount = 0;
  std::string convertError;  // the page-count error that stopped LoadStorySummary
};

// The sections the line-scan readers know: titles, description, cover, page count.
class SectionChecker {
 public:
  SectionChecker(FileReport& report, const StoryLayout& layout, const SummaryResult& summary,
                 std::string folder)
      : report_(report), layout_(layout), summary_(summary), folder_(std::move(folder)) {}

  // Runs every check; the reader line of the page count's value when the count is usable.
  void Run();
  bool PageCountUsable() const { return countUsable_; }
  size_t PageCountLine() const { return countLine_; }

  // Why the page-count syntax refuses `text` (which StrToInt has refused).
  static std::string WhyNotCount(const std::string& text);

 private:
  // Why a section that the readers do not see is missing, found in the file before any
  // message is written, so that the message stands at the line that explains it.
  struct Explanation {
    enum class Kind {
      None,
      ReadAsValue,
      Swallowed,
      AfterEndOfText,
      AfterByteOrderMark,
      Misspelt,
      Unknown
    };
    Kind kind = Kind::None;
    size_t line = 0;  // reader line (editor line for AfterEndOfText)
  };

  std::vector<size_t> HeaderLines(const std::string& header) const;
  bool Missing(const std::string& header) const;
  void FindRecordLines();
  void FindBlankEnds();
  void ExplainMissing();
  void MatchUnknownHeaders(const std::vector<std::string>& unexplained);
  std::vector<size_t> UnknownHeaderLines() const;
  void ReportMissing(const std::string& header);
  std::string SwallowedBy(size_t line) const;

  void CheckTitles();
  void CheckValuesThatAreHeaders();
  void CheckComments();
  void CheckDescriptionPageHeader(size_t line);
  void CheckSwallowingComment(size_t block);
  void CheckMisspeltHeaders();
  void CheckRepeats();
  void CheckCovers();
  void CheckPageCount();
  std::string Line(size_t index) const { return std::to_string(report_.LineOf(index)); }

  FileReport& report_;
  const StoryLayout& layout_;
  const SummaryResult& summary_;
  std::string folder_;
  bool countUsable_ = false;
  size_t countLine_ = 0;
  std::vector<bool> inRecord_;                  // the six lines after a page header
  std::vector<size_t> blankEnd_;                // per comment block: the line of blanks that
                                                // was meant to end it, or SIZE_MAX
  std::map<std::string, Explanation> missing_;  // header -> why it is not read
};
