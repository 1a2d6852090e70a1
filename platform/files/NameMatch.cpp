// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/NameMatch.h"

#include <algorithm>

#include "platform/files/Windows1252.h"

namespace {

// Letter case folded for ASCII letters only, whatever the process's locale, as the
// directory search does.
bool EqualCaseBlind(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const unsigned char x = a[i], y = b[i];
    const auto fold = [](unsigned char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; };
    if (fold(x) != fold(y)) return false;
  }
  return true;
}

}  // namespace

StoryNameMatcher::StoryNameMatcher(const std::string& written)
    : written_(written),
      // An ASCII name is the same text only as an ASCII name equal to it case-blind: the
      // decoding and folding are needed for names with other characters only.
      ascii_(
          std::all_of(written.begin(), written.end(), [](unsigned char c) { return c < 0x80; })) {
  if (ascii_) return;
  folded_ = FoldedName(FromWindows1252(written));
  // A story file saved in UTF-8 names its files in UTF-8: the same folding applies, so that
  // a name written precomposed finds a file stored decomposed, and the reverse.
  std::u32string text;
  if (FromUtf8(written, text)) foldedUtf8_ = FoldedName(text);
}

bool StoryNameMatcher::Matches(const std::string& candidate) const {
  // The bytes compared case-blind first: a story file written in UTF-8 finds what it did.
  if (EqualCaseBlind(candidate, written_)) return true;
  if (ascii_) return false;
  const std::u32string folded = FoldedName(DiskNameText(candidate));
  return folded == folded_ || (!foldedUtf8_.empty() && folded == foldedUtf8_);
}
