// SPDX-License-Identifier: GPL-3.0-or-later
#include "story/StoryReaders.h"

#include <cstdint>
#include <string>

#include "story/LineReader.h"
#include "story/StoryErrors.h"

namespace {

const std::string kTitle = "[TITLE]";
const std::string kComment = "[COMMENT]";
const std::string kPicture = "[PICTURE]";
const std::string kPageCount = "[PAGECOUNT]";

// Longest header a line scan knows: a line longer than this is no header and is not kept.
constexpr size_t kHeaderLimit = 11;

// Runs `onTitle` with the value of every "[TITLE]" section, in file order.
template <typename OnTitle>
void ScanTitles(LineReader& reader, OnTitle onTitle) {
  std::string line;
  while (!reader.AtEnd()) {
    if (!reader.ReadLineEquals(kTitle)) continue;
    // The value line is consumed here, so a title that itself reads "[TITLE]" is not taken for a
    // header.
    reader.ReadLine(line);
    onTitle(line);
  }
}

// The comment block: every line up to and including the first empty one, or to the end of
// the text, each handed to the sink before the next is read.
void ReadComment(LineReader& reader, StorySummarySink& sink) {
  // A later comment section replaces an earlier one instead of adding to it.
  sink.ClearDescription();
  std::string line;
  while (!reader.AtEnd()) {
    reader.ReadLine(line);
    sink.AppendDescriptionLine(line);
    if (line.empty()) return;
  }
}

// Keeps the final slash, so a file name can be appended directly: "a/b/story.txt" gives "a/b/",
// and a bare name gives an empty string.
std::string FolderPart(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

[[noreturn]] void Invalid(const std::string& text) {
  throw ConvertError("« " + text + " » n'est pas une valeur entière correcte");
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// At most eight significant digits after leading zeros; the 32 bits are read as signed.
int32_t ParseHex(const std::string& text, size_t i) {
  // Refuses a prefix with nothing after it; "$0" passes and leaves the loops with 0.
  if (i == text.size()) Invalid(text);
  while (i < text.size() && text[i] == '0') ++i;
  uint32_t value = 0;
  for (size_t digits = 0; i < text.size(); ++i, ++digits) {
    const int d = HexDigit(text[i]);
    // `digits` counts those already taken, so a ninth one is refused before the shift could push
    // bits out. "$FFFFFFFF" gives -1, while "$000000001" is 1.
    if (d < 0 || digits == 8) Invalid(text);
    value = value << 4 | static_cast<uint32_t>(d);
  }
  return static_cast<int32_t>(value);
}

int32_t ParseDecimal(const std::string& text, size_t i, bool negative) {
  if (i == text.size()) Invalid(text);
  // The negative side reaches one further, so "-2147483648" is accepted and "2147483648" is not.
  // Testing after each digit keeps the 64-bit value far from overflow, however long the text.
  const int64_t limit = negative ? INT64_C(2147483648) : INT64_C(2147483647);
  int64_t value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') Invalid(text);
    value = value * 10 + (text[i] - '0');
    if (value > limit) Invalid(text);
  }
  return static_cast<int32_t>(negative ? -value : value);
}

}  // namespace

void ReadStoryTitles(const std::string& path,
                     const std::function<void(const std::string&)>& addTitle) {
  LineReader reader(path);
  ScanTitles(reader, addTitle);
}

void ReadStoryTitles(LineReader& reader, const std::function<void(const std::string&)>& addTitle) {
  ScanTitles(reader, addTitle);
}

std::string ReadLastStoryTitle(const std::string& path) {
  std::string last;
  LineReader reader(path);
  // Each title replaces the one before, so the last stays; swapping hands the old buffer back to
  // the scan instead of copying.
  ScanTitles(reader, [&last](std::string& title) { last.swap(title); });
  return last;
}

// Sections are handled in file order and may repeat; lines that match no header are passed over.
// What was already given to the sink stays there if a later section throws.
void LoadStorySummary(const std::string& path, StorySummarySink& sink, CurrentStory& story) {
  LineReader reader(path);
  std::string line;
  while (!reader.AtEnd()) {
    reader.ReadLinePrefix(line, kHeaderLimit);
    if (line == kTitle) {
      // Consuming the title keeps its text from being compared with the headers on the next turn.
      reader.ReadLinePrefix(line, 0);  // read and not used
    } else if (line == kComment) {
      ReadComment(reader, sink);
    } else if (line == kPicture) {
      reader.ReadLine(line);
      sink.LoadCover(FolderPart(path) + line);
    } else if (line == kPageCount) {
      reader.ReadLine(line);
      // The conversion throws before either count is assigned, so a bad value changes neither.
      story.PageCount = StrToInt(line);
      story.PageNumber = 1;
    }
  }
}

// The scan goes on to the end of the file after a match, so a later record of the same page
// overwrites an earlier one.
void ReadPageRecord(int32_t n, CurrentStory& story) {
  const std::string header = "[ITEM_" + std::to_string(n) + "]";
  LineReader reader(story.StoryFile);
  while (reader.SkipBlanks()) {
    if (!reader.ReadLineEquals(header)) continue;
    for (std::string* field : {&story.PictureFile, &story.SoundFile, &story.ReservedLine,
                               &story.Line1Text, &story.Line2Text, &story.Line3Text})
      reader.ReadLine(*field);
  }
}

// Only spaces are skipped in front, and a trailing space is refused like any other stray
// character.
int32_t StrToInt(const std::string& text) {
  size_t i = text.find_first_not_of(' ');
  if (i == std::string::npos) Invalid(text);
  const char c = text[i];
  if (c == '$' || c == 'x' || c == 'X') return ParseHex(text, i + 1);
  if (c == '0' && i + 1 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X'))
    return ParseHex(text, i + 2);
  // A sign leads to decimal digits only: "-12" gives -12, but "-$10" is refused at the "$".
  if (c == '+' || c == '-') return ParseDecimal(text, i + 1, c == '-');
  return ParseDecimal(text, i, false);
}
