#include "verifier/RawText.h"

#include <vector>

#include "platform/files/ReadOnlyFile.h"

namespace {

constexpr char kEndOfText = 26;

bool Undefined(unsigned char c) {
  return c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
}

}  // namespace

size_t Utf8Sequence(const std::string& s, size_t i) {
  const unsigned char c = static_cast<unsigned char>(s[i]);
  const size_t length = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
  if (length == 0 || c >= 0xF5 || i + length > s.size()) return 0;
  for (size_t k = 1; k < length; ++k)
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
  return length;
}

bool RawText::Load(const std::string& path) {
  // Read as the player reads it: from disk or from a story pack.
  ReadOnlyFile file;
  std::string error;
  if (!file.Open(path, error)) return false;
  bytes_.clear();
  std::vector<char> chunk(64 * 1024);
  long n;
  while ((n = file.Read(chunk.data(), chunk.size(), error)) > 0) bytes_.append(chunk.data(), n);
  if (n < 0) return false;
  textEnd_ = bytes_.find(kEndOfText);
  if (textEnd_ == std::string::npos) textEnd_ = bytes_.size();
  ScanLineEnds();
  ScanEncoding();
  return true;
}

int RawText::EditorLine(size_t index) const {
  if (index < readerStarts_.size()) return readerStarts_[index];
  return readerStarts_.empty() ? 1 : readerStarts_.back();
}

// The story readers end a line at CR (with a LF right after it); a lone LF is part of the
// line. Editors break at all three, so both numberings are followed here.
void RawText::ScanLineEnds() {
  int editorLine = 1;
  readerStarts_.assign(1, 1);
  for (size_t i = 0; i < textEnd_; ++i) {
    if (bytes_[i] == '\r') {
      const bool crlf = i + 1 < textEnd_ && bytes_[i + 1] == '\n';
      ++(crlf ? crLfEnds_ : crOnlyEnds_);
      if (crlf) ++i;
      readerStarts_.push_back(++editorLine);
    } else if (bytes_[i] == '\n') {
      ++lfEnds_;
      loneLfLines_.push_back(editorLine++);
    }
  }
  lfOnly_ = lfEnds_ > 0 && crOnlyEnds_ + crLfEnds_ == 0;
  if (lfOnly_) loneLfLines_.clear();
  if (textEnd_ < bytes_.size() &&
      bytes_.find_first_not_of(std::string(" \t\r\n\x1a", 5), textEnd_) != std::string::npos) {
    cutLine_ = editorLine;
    SplitAfterEnd(editorLine);
  }
}

// Split as an editor does: every CR LF, CR or LF ends a line; further bytes 26 are dropped.
void RawText::SplitAfterEnd(int editorLine) {
  Line line{editorLine, {}};
  for (size_t i = textEnd_ + 1; i < bytes_.size(); ++i) {
    const char c = bytes_[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < bytes_.size() && bytes_[i + 1] == '\n') ++i;
      afterEnd_.push_back(line);
      line = {++editorLine, {}};
    } else if (c != kEndOfText) {
      line.text += c;
    }
  }
  if (!line.text.empty()) afterEnd_.push_back(line);
}

void RawText::ScanEncoding() {
  bom_ = bytes_.compare(0, 3, "\xEF\xBB\xBF") == 0;
  int editorLine = 1;
  for (size_t i = 0; i < textEnd_; ++i) {
    const unsigned char c = static_cast<unsigned char>(bytes_[i]);
    if (c == '\n' || (c == '\r' && !(i + 1 < textEnd_ && bytes_[i + 1] == '\n'))) ++editorLine;
    if (c >= 0x80 && firstHighLine_ == 0) firstHighLine_ = editorLine;
    if (Undefined(c) && (undefined_.empty() || undefined_.back().first != editorLine))
      undefined_.emplace_back(editorLine, c);
  }
  bool highBytes = false;
  for (size_t i = 0; i < textEnd_; ++i) {
    if (static_cast<unsigned char>(bytes_[i]) < 0x80) continue;
    highBytes = true;
    const size_t sequence = Utf8Sequence(bytes_, i);
    if (sequence == 0) return;
    i += sequence - 1;
  }
  looksUtf8_ = highBytes;
}
