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
  void FindHeaders();
  void CheckMalformedHeader(size_t index, const std::string& view);
  void CheckPage(int32_t page, int32_t count);
  void CheckRecordLines(int32_t page, size_t header);
  void CheckRecordContent(int32_t page, size_t header);
  void CheckMissingPages(int32_t count, size_t countLine);
  bool IsHeaderOf(size_t index, int32_t& page) const;

  FileReport& report_;
  const StoryLayout& layout_;
  std::string storyFile_;
  std::string folder_;
  std::map<int32_t, std::vector<size_t>> headers_;  // page -> its header lines, in order
};
