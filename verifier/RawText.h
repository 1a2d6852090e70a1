// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The longest line any story can use: a title, a description or text line or a file name is
// a few hundred bytes at most. A longer line is reported, and only its start is kept.
inline constexpr size_t kLongestUsefulLine = 64 * 1024;

// Length of the multi-byte UTF-8 sequence that starts at `i` of `s`, 0 when none valid starts
// there (ASCII bytes included).
size_t Utf8Sequence(const std::string& s, size_t i);

// What the bytes of a story file say before any section is read: how its lines end, where a
// byte 26 cuts the text, which bytes Windows-1252 leaves undefined. Line numbers are those
// of a text editor (every CR LF, CR or LF starts a new line), so that authors find the
// place; EditorLine maps the story readers' lines onto them.
//
// The file is read once, in chunks, and never held whole: its memory is that of the line
// numbers and findings, whatever the file's size and line lengths.
class RawText {
 public:
  // Reads the file through; false when it cannot be read.
  bool Load(const std::string& path);

  // The editor line (1-based) on which reader line `index` (0-based) starts.
  int EditorLine(size_t index) const;

  bool LfOnly() const { return lfOnly_; }
  bool MixedCrEnds() const { return crOnlyEnds_ > 0 && crLfEnds_ > 0; }
  // Editor lines that end in a LF with no CR before it, in a file that has CR line ends.
  const std::vector<int>& LoneLfLines() const { return loneLfLines_; }
  // Editor line of the first byte 26 when text that is not blank follows it, else 0.
  int CutByEndOfText() const { return cutLine_; }
  // What the lines after that byte 26, which no reader sees, hold for the findings; they are
  // split as an editor splits them, the first being what follows the byte on its own line,
  // and looked at one by one, never kept. The editor line of the first of them that is
  // exactly `header`, one of the four line-scan headers; 0 when none is.
  int LineScanHeaderAfterEnd(const std::string& header) const;
  // The editor line of the first of them that the page scan takes for the header of page n,
  // for each page n from 1 on; the kPagesAfterEndKept lowest pages at most.
  const std::map<int32_t, int>& PageHeadersAfterEnd() const { return pagesAfterEnd_; }
  static constexpr size_t kPagesAfterEndKept = 10000;
  // Editor lines holding a byte that Windows-1252 does not define, with the first such byte.
  const std::vector<std::pair<int, unsigned char>>& UndefinedBytes() const { return undefined_; }
  bool Utf8ByteOrderMark() const { return bom_; }
  // The text has bytes above 127 and every one of them is part of a valid UTF-8 sequence.
  bool LooksLikeUtf8() const { return looksUtf8_; }
  // Editor line of the first byte above 127, 0 when there is none.
  int FirstHighByteLine() const { return firstHighLine_; }

 private:
  void ScanText(unsigned char c);
  void ScanUtf8(unsigned char c);
  void EndLine(bool readerLineEnds);
  void EndText();
  void ScanAfterEnd(char c);
  void NoteLineAfterEnd();
  void EndFile();

  // The scan's state between two chunks.
  bool textEnded_ = false;      // a byte 26 was met
  bool pendingCr_ = false;      // the last byte of the text so far is a CR
  int editorLine_ = 1;          // the editor line of the next byte
  int utf8Needed_ = 0;          // continuation bytes still due in a UTF-8 sequence
  bool utf8Valid_ = true;       // every high byte so far lies in a valid sequence
  bool highBytes_ = false;      // the text has a byte above 127
  bool afterEndCr_ = false;     // after the byte 26: the last byte was a CR
  bool afterEndShown_ = false;  // after the byte 26: something not blank was met
  int afterEndLine_ = 0;        // after the byte 26: the editor line being read
  std::string afterEndText_;    // after the byte 26: its start, kLongestUsefulLine bytes at most
  size_t headSeen_ = 0;         // bytes of the file's start compared with the UTF-8 mark

  std::vector<int> readerStarts_;  // editor line of each reader line
  std::vector<int> loneLfLines_;
  std::vector<std::pair<int, unsigned char>> undefined_;
  int crOnlyEnds_ = 0, crLfEnds_ = 0, lfEnds_ = 0;
  bool lfOnly_ = false;
  int cutLine_ = 0;
  int endTextLine_ = 0;  // editor line of the byte 26
  std::map<std::string, int> headersAfterEnd_;
  std::map<int32_t, int> pagesAfterEnd_;
  int firstHighLine_ = 0;
  bool bom_ = false;
  bool looksUtf8_ = false;
};
