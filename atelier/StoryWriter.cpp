// SPDX-License-Identifier: GPL-3.0-or-later
#include "atelier/StoryWriter.h"

#include <QFile>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>

#include "atelier/StoryPictures.h"
#include "atelier/StoryText.h"
#include "platform/files/Windows1252.h"

namespace atelier {
namespace {

constexpr const char* kCoverName = "couverture.bmp";
// The longest base name a title gives, so that a long title still names a file.
constexpr size_t kStemLimit = 60;
// Line times are written to the millisecond.
constexpr int kTimeDecimals = 3;

// The story file's text, every line ended by CR LF.
class StoryText {
 public:
  void Line(std::string_view line) {
    text_.append(line);
    text_.append("\r\n");
  }
  QByteArray Bytes() const {
    return QByteArray(text_.data(), static_cast<qsizetype>(text_.size()));
  }

 private:
  std::string text_;
};

const char* FaultText(TextFault fault) {
  switch (fault) {
    case TextFault::NotInCodePage:
      return "contient un caractère qu'un fichier d'histoire ne peut pas écrire";
    case TextFault::LineBreak:
      return "contient un retour à la ligne";
    case TextFault::Header:
      return "serait lu comme un en-tête de section";
    case TextFault::None:
      break;
  }
  return "";
}

// Checks one text line; false with the reason in `error`.
bool CheckLine(std::string_view bytes, const std::string& what, std::string& error) {
  const TextFault fault = StoryBytesFault(bytes);
  if (fault == TextFault::None) return true;
  error = what + " " + FaultText(fault);
  return false;
}

// A page's text line as the player shows it: '&' marks the next letter unless doubled.
std::string ShownAsWritten(std::string_view line) {
  std::string text;
  for (char c : line) {
    text += c;
    if (c == '&') text += '&';
  }
  return text;
}

std::string PageWhere(size_t index) {
  return "page " + std::to_string(index + 1) + " :";
}

// The lower-case extension of a file name, without the point.
std::string Extension(const std::string& file) {
  const size_t slash = file.rfind('/');
  const size_t dot = file.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string ext = file.substr(dot + 1);
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
  return ext;
}

bool ReadNarration(const NarrationSource& source, size_t index, StoryFile& file,
                   std::string& error) {
  const std::string ext = source.file.empty() ? source.extension : Extension(source.file);
  if (ext != "wav" && ext != "ogg" && ext != "flac" && ext != "mp3") {
    error = PageWhere(index) + " narration dans un format que Korinda ne lit pas (« " + ext +
            " » : WAV, OGG, FLAC ou MP3)";
    return false;
  }
  file.name = "page" + std::to_string(index + 1) + "." + ext;
  file.compressible = ext == "wav";
  if (source.file.empty()) {
    file.data = source.data;
    return true;
  }
  QFile sound(QString::fromLocal8Bit(source.file.c_str()));
  if (!sound.open(QIODevice::ReadOnly)) {
    error = PageWhere(index) + " narration « " + source.file +
            " » illisible : " + sound.errorString().toStdString();
    return false;
  }
  file.data = sound.readAll();
  if (sound.error() != QFileDevice::NoError) {
    error = PageWhere(index) + " narration « " + source.file +
            " » illisible : " + sound.errorString().toStdString();
    return false;
  }
  return true;
}

// The name kept for a source that has no file or bytes; empty when there is none.
template <typename Source>
const std::string& KeptName(const Source& source) {
  static const std::string none;
  return source.Empty() ? source.keptName : none;
}

// A name as the player looks it up: '\' is '/', letter case does not count.
std::string LookedUp(std::string name) {
  for (char& c : name) c = c == '\\' ? '/' : c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
  return name;
}

// The names kept for files the story does not have, as looked up.
std::set<std::string> KeptNames(const StoryDraft& draft) {
  std::set<std::string> kept;
  for (const DraftPage& page : draft.pages) {
    if (!KeptName(page.picture).empty()) kept.insert(LookedUp(KeptName(page.picture)));
    if (!KeptName(page.narration).empty()) kept.insert(LookedUp(KeptName(page.narration)));
  }
  return kept;
}

// `name`, or "page3-2.bmp", "page3-3.bmp"… when a kept name is the same: a file written under
// a kept name would be shown where the story has none.
std::string FreeName(const std::string& name, const std::set<std::string>& kept) {
  const size_t dot = name.rfind('.');
  std::string free = name;
  for (int n = 2; kept.count(LookedUp(free)) != 0; ++n)
    free = name.substr(0, dot) + "-" + std::to_string(n) + name.substr(dot);
  return free;
}

std::string FormatTime(double seconds) {
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, seconds,
                                       std::chars_format::fixed, kTimeDecimals);
  std::string text(buffer, ec == std::errc() ? end : buffer);
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text;
}

// Writes the page records; the pages' files go to `story`.
bool WritePages(const StoryDraft& draft, StoryText& text, WrittenStory& story, std::string& error) {
  const std::set<std::string> kept = KeptNames(draft);
  for (size_t i = 0; i < draft.pages.size(); ++i) {
    const DraftPage& page = draft.pages[i];
    const std::string number = std::to_string(i + 1);
    // A file the story names and does not have keeps its name, and gets no file.
    StoryFile pictureFile{KeptName(page.picture), {}, true};
    if (pictureFile.name.empty()) {
      std::string why;
      const QImage picture = ReadPicture(page.picture, why);
      if (picture.isNull()) {
        error = PageWhere(i) + " " + (page.picture.Empty() ? "aucune image" : why);
        return false;
      }
      pictureFile = {FreeName("page" + number + ".bmp", kept), PagePictureFile(picture), true};
    }
    StoryFile soundFile{KeptName(page.narration), {}, true};
    if (soundFile.name.empty() && !page.narration.Empty() &&
        !ReadNarration(page.narration, i, soundFile, error))
      return false;
    if (!soundFile.name.empty() && KeptName(page.narration).empty())
      soundFile.name = FreeName(soundFile.name, kept);
    if (!ValidLineEnds(page.lineEnds)) {
      error = PageWhere(i) + " les temps des lignes ne se suivent pas";
      return false;
    }
    for (int line = 0; line < kLinesPerPage; ++line) {
      if (!CheckLine(page.lines[static_cast<size_t>(line)],
                     PageWhere(i) + " la ligne " + std::to_string(line + 1), error))
        return false;
    }
    text.Line("");
    text.Line("[ITEM_" + number + "]");
    text.Line(pictureFile.name);
    text.Line(soundFile.name);
    text.Line(soundFile.name.empty() ? "0" : ReservedLine(page.lineEnds));
    for (const std::string& line : page.lines) text.Line(ShownAsWritten(line));
    if (KeptName(page.picture).empty()) story.files.push_back(std::move(pictureFile));
    if (!soundFile.name.empty() && KeptName(page.narration).empty())
      story.files.push_back(std::move(soundFile));
  }
  return true;
}

}  // namespace

bool ValidLineEnds(const std::vector<double>& ends) {
  if (ends.size() > static_cast<size_t>(kLinesPerPage)) return false;
  double before = 0;
  for (double end : ends) {
    // A day is far more than any page's narration; past it a time is a mistake.
    if (!std::isfinite(end) || end < before || end > 86400) return false;
    before = end;
  }
  return true;
}

std::string ReservedLine(const std::vector<double>& ends) {
  if (ends.empty()) return "0";
  std::string line = "lignes=";
  for (size_t i = 0; i < ends.size(); ++i) {
    if (i > 0) line += ';';
    line += FormatTime(ends[i]);
  }
  return line;
}

bool WriteStory(const StoryDraft& draft, WrittenStory& story, std::string& error) {
  story.files.clear();
  if (draft.pages.empty()) {
    error = "l'histoire n'a aucune page";
    return false;
  }
  if (!CheckLine(draft.title, "le titre", error)) return false;
  for (const std::string& line : draft.description)
    if (!CheckLine(line, "la description", error)) return false;

  const PictureSource& coverSource =
      draft.cover.Empty() ? draft.pages.front().picture : draft.cover;
  std::string why;
  const QImage cover = ReadPicture(coverSource, why);
  if (cover.isNull()) {
    // Made from the first page's picture, the cover fails with it: say so of the page.
    const std::string& kept = KeptName(coverSource);
    error = (draft.cover.Empty() ? PageWhere(0) + " " : std::string("couverture : ")) +
            (!kept.empty() ? "l'image « " + StoryLineText(kept).toStdString() +
                                 " » manque : choisissez une couverture"
             : coverSource.Empty() ? std::string("aucune image")
                                   : why);
    return false;
  }

  StoryText text;
  text.Line("[TITLE]");
  text.Line(draft.title);
  text.Line("[COMMENT]");
  // An empty line would end the description: a blank keeps the gap without ending it.
  for (const std::string& line : draft.description) text.Line(line.empty() ? " " : line);
  text.Line("");
  text.Line("[PICTURE]");
  text.Line(kCoverName);
  text.Line("[PAGECOUNT]");
  text.Line(std::to_string(draft.pages.size()));
  story.files.push_back({kCoverName, CoverFile(cover), true});
  if (!WritePages(draft, text, story, error)) {
    story.files.clear();
    return false;
  }
  story.files.push_back({kStoryFileName, text.Bytes(), true});
  return true;
}

std::string StoryNameStem(std::string_view title) {
  std::string stem;
  bool gap = false;
  for (char32_t c : FoldedName(FromWindows1252(title))) {
    if (c >= 0x300 && c <= 0x36F) continue;  // an accent, folded apart from its letter
    std::string letters;
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
      letters = std::string(1, static_cast<char>(c));
    } else {
      switch (c) {
        case U'œ':
          letters = "oe";
          break;
        case U'æ':
          letters = "ae";
          break;
        case U'ß':
          letters = "ss";
          break;
        case U'ø':
          letters = "o";
          break;
        case U'ð':
          letters = "d";
          break;
        case U'þ':
          letters = "th";
          break;
        default:
          gap = true;
          continue;
      }
    }
    if (gap && !stem.empty()) stem += '-';
    gap = false;
    stem += letters;
  }
  if (stem.size() > kStemLimit) {
    // Cut between words when a word goes past the limit.
    const size_t gapAt = stem[kStemLimit] == '-' ? kStemLimit : stem.rfind('-', kStemLimit);
    stem.resize(gapAt == std::string::npos || gapAt == 0 ? kStemLimit : gapAt);
  }
  return stem.empty() ? std::string("histoire") : stem;
}

std::string PackName(std::string_view title) {
  return StoryNameStem(title) + ".zip";
}

}  // namespace atelier
