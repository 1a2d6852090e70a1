// SPDX-License-Identifier: GPL-3.0-or-later
#include "verifier/RawText.h"

#include <iterator>
#include <vector>

#include "platform/files/ReadOnlyFile.h"
#include "verifier/StoryLayout.h"

namespace {

constexpr char kEndOfText = 26;
constexpr size_t kChunk = 64 * 1024;
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

bool Undefined(unsigned char c) {
  return c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
}

// The bytes an editor leaves out of sight after the end of the text.
bool Blank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == kEndOfText;
}

// Length of the UTF-8 sequence that byte `c` starts, 0 when it starts none.
size_t SequenceLength(unsigned char c) {
  if (c >= 0xF5) return 0;
  return c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
}

}  // namespace

size_t Utf8Sequence(const std::string& s, size_t i) {
  const size_t length = SequenceLength(static_cast<unsigned char>(s[i]));
  if (length == 0 || i + length > s.size()) return 0;
  for (size_t k = 1; k < length; ++k)
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
  return length;
}

bool RawText::Load(const std::string& path) {
  // Read as the player reads it: from disk or from a story pack.
  ReadOnlyFile file;
  std::string error;
  if (!file.Open(path, error)) return false;
  readerStarts_.assign(1, 1);
  std::vector<char> chunk(kChunk);
  long got;
  while ((got = file.Read(chunk.data(), chunk.size(), error)) > 0) {
    for (long i = 0; i < got; ++i) {
      const char c = chunk[i];
      if (headSeen_ < 3) {
        bom_ = (headSeen_ == 0 || bom_) && c == kByteOrderMark[headSeen_];
        ++headSeen_;
      }
      if (textEnded_)
        ScanAfterEnd(c);
      else if (c == kEndOfText)
        EndText();
      else
        ScanText(static_cast<unsigned char>(c));
    }
  }
  if (got < 0) return false;
  bom_ = bom_ && headSeen_ == 3;
  if (!textEnded_) EndText();
  EndFile();
  return true;
}

int RawText::EditorLine(size_t index) const {
  if (index < readerStarts_.size()) return readerStarts_[index];
  return readerStarts_.empty() ? 1 : readerStarts_.back();
}

// The story readers end a line at CR (with a LF right after it); a lone LF is part of the
// line. Editors break at all three, so both numberings are followed here.
void RawText::ScanText(unsigned char c) {
  ScanUtf8(c);
  if (pendingCr_) {
    pendingCr_ = false;
    ++(c == '\n' ? crLfEnds_ : crOnlyEnds_);
    EndLine(true);
    if (c == '\n') return;
  }
  if (c == '\r') {
    pendingCr_ = true;
  } else if (c == '\n') {
    ++lfEnds_;
    loneLfLines_.push_back(editorLine_);
    EndLine(false);
  } else if (c >= 0x80) {
    if (firstHighLine_ == 0) firstHighLine_ = editorLine_;
    if (Undefined(c) && (undefined_.empty() || undefined_.back().first != editorLine_))
      undefined_.emplace_back(editorLine_, c);
  }
}

// Every byte above 127 must lie in a valid sequence: a continuation byte where one is due,
// else the start of a new sequence.
void RawText::ScanUtf8(unsigned char c) {
  if (utf8Needed_ > 0) {
    if ((c & 0xC0) == 0x80) {
      --utf8Needed_;
      return;
    }
    utf8Valid_ = false;
    utf8Needed_ = 0;
  }
  if (c < 0x80) return;
  highBytes_ = true;
  const size_t length = SequenceLength(c);
  if (length == 0) utf8Valid_ = false;
  utf8Needed_ = length > 0 ? static_cast<int>(length) - 1 : 0;
}

void RawText::EndLine(bool readerLineEnds) {
  ++editorLine_;
  if (readerLineEnds) readerStarts_.push_back(editorLine_);
}

// A byte 26, or the physical end of the file: the text the readers see ends here.
void RawText::EndText() {
  if (pendingCr_) {
    pendingCr_ = false;
    ++crOnlyEnds_;
    EndLine(true);
  }
  if (utf8Needed_ > 0) utf8Valid_ = false;
  textEnded_ = true;
  endTextLine_ = editorLine_;
  afterEndLine_ = editorLine_;
}

// Split as an editor does: every CR LF, CR or LF ends a line; further bytes 26 are dropped.
void RawText::ScanAfterEnd(char c) {
  if (!Blank(c)) afterEndShown_ = true;
  if (afterEndCr_) {
    afterEndCr_ = false;
    if (c == '\n') return;
  }
  if (c == '\r' || c == '\n') {
    afterEndCr_ = c == '\r';
    NoteLineAfterEnd();
    afterEndText_.clear();
    ++afterEndLine_;
  } else if (c != kEndOfText && afterEndText_.size() < kLongestUsefulLine) {
    afterEndText_ += c;
  }
}

// Only the first line of each header is kept: how many lines follow the byte 26 does not
// change what is held.
void RawText::NoteLineAfterEnd() {
  if (afterEndText_.empty()) return;
  if (StoryLayout::IsLineScanHeader(afterEndText_))
    headersAfterEnd_.emplace(afterEndText_, afterEndLine_);
  int32_t page = 0;
  if (!StoryLayout::IsPageHeader(StoryLayout::PageScanView(afterEndText_), page) || page < 1 ||
      pagesAfterEnd_.count(page) > 0)
    return;
  if (pagesAfterEnd_.size() >= kPagesAfterEndKept) {
    const auto highest = std::prev(pagesAfterEnd_.end());
    if (highest->first < page) return;
    pagesAfterEnd_.erase(highest);
  }
  pagesAfterEnd_.emplace(page, afterEndLine_);
}

int RawText::LineScanHeaderAfterEnd(const std::string& header) const {
  const auto found = headersAfterEnd_.find(header);
  return found == headersAfterEnd_.end() ? 0 : found->second;
}

void RawText::EndFile() {
  lfOnly_ = lfEnds_ > 0 && crOnlyEnds_ + crLfEnds_ == 0;
  if (lfOnly_) loneLfLines_.clear();
  looksUtf8_ = highBytes_ && utf8Valid_;
  NoteLineAfterEnd();
  if (!afterEndShown_) {
    headersAfterEnd_.clear();
    pagesAfterEnd_.clear();
    return;
  }
  cutLine_ = endTextLine_;
}
