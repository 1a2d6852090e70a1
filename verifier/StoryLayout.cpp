// SPDX-License-Identifier: GPL-3.0-or-later
#include "verifier/StoryLayout.h"

#include <climits>
#include <stdexcept>

#include "story/LineReader.h"
#include "verifier/RawText.h"

namespace {

// Compared byte for byte with the whole line: " [TITLE]" with a blank before it is no header here,
// whereas the page scan drops such blanks.
const char* const kLineScanHeaders[] = {"[TITLE]", "[COMMENT]", "[PICTURE]", "[PAGECOUNT]"};

}  // namespace

StoryLayout::StoryLayout(const std::string& path) {
  LineReader reader(path);
  std::string line;
  while (!reader.AtEnd()) {
    reader.ReadLinePrefix(line, kLongestUsefulLine);
    // The line is not yet stored, so the size of lines_ is its index. Only the first long line is
    // kept, and one of exactly kLongestUsefulLine bytes is allowed.
    if (line.size() > kLongestUsefulLine && !longLine_) longLine_ = lines_.size();
    lines_.push_back(line);
  }
  roles_.assign(lines_.size(), Role::Free);
  WalkLineScan();
}

bool StoryLayout::IsLineScanHeader(const std::string& line) {
  for (const char* header : kLineScanHeaders)
    if (line == header) return true;
  return false;
}

// A header's value lines are read at once and never looked at as headers.
void StoryLayout::WalkLineScan() {
  size_t i = 0;
  while (i < lines_.size()) {
    if (!IsLineScanHeader(lines_[i])) {
      ++i;
      continue;
    }
    roles_[i] = Role::Header;
    sections_.push_back({lines_[i], i});
    if (lines_[i] == "[COMMENT]") {
      i = ReadComment(i);
    } else {
      if (i + 1 < lines_.size()) roles_[i + 1] = Role::Value;
      i += 2;
    }
  }
}

// Every line up to and including the first empty one, or to the end of the text.
size_t StoryLayout::ReadComment(size_t header) {
  CommentBlock block{header, header + 1, header + 1, false};
  size_t i = header + 1;
  while (i < lines_.size()) {
    roles_[i] = Role::Comment;
    // The empty line belongs to the block: with the header at 3, text at 4 and 5 and an empty line
    // at 6, first is 4 and end is 7. A line of blanks is not empty and does not close it.
    if (lines_[i++].empty()) {
      block.closed = true;
      break;
    }
  }
  block.end = i;
  comments_.push_back(block);
  return i;
}

std::string StoryLayout::PageHeader(int32_t n) {
  return "[ITEM_" + std::to_string(n) + "]";
}

std::string StoryLayout::PageScanView(const std::string& line) {
  size_t i = 0;
  while (i < line.size() && static_cast<unsigned char>(line[i]) <= 32) ++i;
  return line.substr(i);
}

// After a match the six record lines are taken as they stand, then the scan goes on.
std::vector<size_t> StoryLayout::PageHeaders(int32_t n) const {
  const std::string header = PageHeader(n);
  std::vector<size_t> found;
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (PageScanView(lines_[i]) != header) continue;
    found.push_back(i);
    // With the loop's own step, a header at 10 resumes the scan at 17. Only records of page n are
    // skipped, so its header is also found inside another page's record.
    i += 6;
  }
  return found;
}

bool StoryLayout::IsPageHeader(const std::string& view, int32_t& page) {
  const std::string prefix = "[ITEM_";
  if (view.size() < prefix.size() + 2 || view.compare(0, prefix.size(), prefix) != 0 ||
      view.back() != ']')
    return false;
  const std::string number = view.substr(prefix.size(), view.size() - prefix.size() - 1);
  // Eleven characters are enough for "-2147483648", the longest int32_t.
  if (number.empty() || number.size() > 11 ||
      number.find_first_not_of("-0123456789") != std::string::npos)
    return false;
  try {
    const long long n = std::stoll(number);
    if (n < INT32_MIN || n > INT32_MAX) return false;
    page = static_cast<int32_t>(n);
  } catch (const std::exception&) {
    return false;
  }
  // Forming the header again refuses other spellings of a number: "[ITEM_007]" gives 7 and
  // "[ITEM_1-2]" gives 1, and neither matches. By then page has been written, so it counts only
  // when the result is true.
  return view == PageHeader(page);
}
