// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "verifier/FileReport.h"
#include "verifier/StoryLayout.h"

// The page records: which pages the page scan finds, whether each has its six lines, and
// what each names and shows, read with ReadPageRecord as the viewer reads them.
class PageChecker {
 public:
  PageChecker(FileReport& report, const StoryLayout& layout, std::string storyFile,
              std::string folder)
      : report_(report),
        layout_(layout),
        storyFile_(std::move(storyFile)),
        folder_(std::move(folder)) {}

  // `count` is the page count when it is usable (> 0), else 0; `countLine` its value line.
  void Run(int32_t count, size_t countLine);

 private:
  // A page header line the page scan does not know, and the page its author meant, if any.
  struct Malformed {
    size_t index;
    std::string view;
    std::string reason;
    bool meant = false;
    int32_t page = 0;
  };

  void FindHeaders();
  Malformed Diagnose(size_t index, const std::string& view) const;
  void CheckMalformedHeader(const Malformed& header, int32_t count);
  bool IsMissing(int32_t page, int32_t count) const;
  std::string ShortRecordCause(size_t header) const;
  void CheckPage(int32_t page, int32_t count);
  void CheckRecordLines(int32_t page, size_t header);
  void CheckRecordContent(int32_t page, size_t header);
  void CheckMissingPages(int32_t count, size_t countLine);
  void ReportGap(int64_t first, int64_t last, size_t countLine);
  void ReportNotRead(int64_t first, int64_t last);
  bool IsHeaderOf(size_t index, int32_t& page) const;

  FileReport& report_;
  const StoryLayout& layout_;
  std::string storyFile_;
  std::string folder_;
  std::map<int32_t, std::vector<size_t>> headers_;  // page -> its header lines, in order
  std::vector<Malformed> malformed_;
  std::map<int32_t, size_t> meant_;  // page -> first malformed header meant for it
  std::map<int32_t, int> afterEnd_;  // page -> editor line of its header after a byte 26
};
