// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Where each section of a story file stands. The lines come from the story library's own
// line reader, and are walked by the rules its readers follow, only to learn line numbers:
// what the sections mean is always asked of the readers themselves.
class StoryLayout {
 public:
  // What a line is to the three line-scan readers.
  enum class Role { Free, Header, Value, Comment };
  struct Section {
    std::string header;  // "[TITLE]", "[COMMENT]", "[PICTURE]" or "[PAGECOUNT]"
    size_t line = 0;     // index of the header line
  };
  // The lines of a comment block: [first, end); closed when an empty line ends it.
  struct CommentBlock {
    size_t header = 0, first = 0, end = 0;
    bool closed = false;
  };

  // Reads the file with the story library's line reader; throws InOutError. A line longer
  // than kLongestUsefulLine keeps only its start.
  explicit StoryLayout(const std::string& path);

  const std::vector<std::string>& Lines() const { return lines_; }
  // The index of the first line longer than kLongestUsefulLine, if any.
  std::optional<size_t> LongLine() const { return longLine_; }
  Role RoleOf(size_t line) const { return roles_[line]; }
  // Every header the line scan acts on, in file order.
  const std::vector<Section>& Sections() const { return sections_; }
  const std::vector<CommentBlock>& Comments() const { return comments_; }
  // The header lines of page n as the page scan meets them, in file order; the record of
  // the last one is the page the viewer shows.
  std::vector<size_t> PageHeaders(int32_t n) const;

  // "[ITEM_n]", as the page scan forms it.
  static std::string PageHeader(int32_t n);
  // The line as the page scan sees it: every byte of code 32 or less before it dropped.
  static std::string PageScanView(const std::string& line);
  // Whether `view` (a page-scan view) is the header of some page, and which.
  static bool IsPageHeader(const std::string& view, int32_t& page);
  // Whether `line` is one of the four headers the line scan knows.
  static bool IsLineScanHeader(const std::string& line);

 private:
  void WalkLineScan();
  size_t ReadComment(size_t header);

  std::vector<std::string> lines_;
  std::vector<Role> roles_;
  std::vector<Section> sections_;
  std::vector<CommentBlock> comments_;
  std::optional<size_t> longLine_;
};
