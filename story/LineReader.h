// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/files/ReadOnlyFile.h"

// Reads a story file as 8-bit lines, in 64 KiB chunks. A line ends at CR or CR LF; a lone LF
// is an ordinary byte; byte 26 or the physical end of the file ends the text. Lines may be
// of any length: a reader that only needs to know whether a line equals a short header asks
// for a bounded prefix, so long lines that are not kept are never stored. Errors are
// InOutError naming the file; the file is closed when the reader goes.
class LineReader {
 public:
  // Opens `path` for reading; throws InOutError when it cannot be opened or is not a
  // regular file.
  explicit LineReader(const std::string& path);

  // Reads the whole text of the file at `path` from `bytes` (`size` of them), read before: the
  // file is not opened again.
  LineReader(const std::string& path, std::unique_ptr<char[]> bytes, size_t size);

  // How much the reader reads at once: a file that gives less than this to one read has been
  // read whole.
  static constexpr size_t kChunk = 64 * 1024;

  // True when no text is left: the physical end of the file or a byte 26 is next.
  bool AtEnd();

  // Reads the next line whole into `line` (empty when the text has ended).
  void ReadLine(std::string& line);

  // Reads the next line but keeps at most `limit` + 1 of its bytes, enough to tell whether
  // it equals a text of `limit` bytes or less.
  void ReadLinePrefix(std::string& line, size_t limit);

  // Reads the next line and tells whether it equals `text`, without keeping it: a line that
  // lies whole in the buffer is compared where it is.
  bool ReadLineEquals(std::string_view text);

  // Passes over every byte of code 32 or less other than 26; false when the text ends.
  bool SkipBlanks();

 private:
  void ReadLineKeeping(std::string& line, size_t keep);
  // Makes at least one unread byte available; false once the text has ended.
  bool Fill() { return pos_ < end_ || Refill(); }
  bool Refill();
  void TakeChunk(size_t size);
  void SkipLineEnd();

  std::string path_;
  ReadOnlyFile file_;
  std::unique_ptr<char[]> buffer_;  // not cleared: every byte used was read first
  size_t pos_ = 0;
  size_t end_ = 0;
  bool textEnded_ = false;
};
