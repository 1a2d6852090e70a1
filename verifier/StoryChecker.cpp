// SPDX-License-Identifier: GPL-3.0-or-later
#include "verifier/StoryChecker.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "platform/files/DirSearch.h"
#include "platform/files/ReadOnlyFile.h"
#include "platform/files/StorySource.h"
#include "story/StoryErrors.h"
#include "story/StoryReaders.h"
#include "verifier/PageChecker.h"
#include "verifier/StoryLayout.h"

namespace {

// The trailing slash is kept, so folder plus name gives the path back: "a/b.KRN" gives "a/", and
// "b.KRN" alone gives an empty folder. CheckName relies on this when it cuts the folder off by its
// length.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The summary as LoadStorySummary gives it; the cover is tried by the file checks, so that
// a bad cover does not hide the sections after it.
class SummaryRecorder : public StorySummarySink {
 public:
  void ClearDescription() override {}
  void AppendDescriptionLine(const std::string&) override {}
  void LoadCover(const std::string&) override {}
};

// Why the story library cannot open the file, in the author's words: the library's own
// message carries the system's text, which is not French.
std::string WhyNotOpened(const std::string& path) {
  struct stat st;
  std::string error;
  // stat cannot see a story inside an archive, because the path runs on through the archive's own
  // file. Such a path is opened again, only to get the reason it fails. If it opens this time
  // there is no reason to quote, and the general message is given.
  if (stat(path.c_str(), &st) != 0 && !SourceOf(path).container.empty()) {
    ReadOnlyFile file;
    return file.Open(path, error) ? "le système refuse de l'ouvrir" : error;
  }
  if (stat(path.c_str(), &st) != 0) return "il n'existe pas";
  // Tested before S_ISREG, since a folder is not a regular file either and would be called a pipe
  // or a device.
  if (S_ISDIR(st.st_mode)) return "c'est un dossier";
  if (!S_ISREG(st.st_mode))
    return "ce n'est pas un fichier ordinaire, mais un tube ou un périphérique";
  if (access(path.c_str(), R_OK) != 0) return "droits d'accès insuffisants";
  return "le système refuse de l'ouvrir";
}

// Taking an unsigned char keeps the result to two digits: a negative char would be widened to an
// int and printed as eight. "0x81" and its final zero fit easily in the buffer.
std::string Hex(unsigned char c) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", c);
  return text;
}

}  // namespace

bool StoryChecker::Check(const std::string& path) {
  report_.AddStory(path);
  // Declared before the FileReport that is given it, so it is destroyed after it. It is still
  // empty here, and is filled by Load below, once the file is known to open.
  RawText raw;
  FileReport file(report_, path, raw);
  try {
    // The story library's reader opens it first: it refuses a pipe or a device at once.
    const StoryLayout layout(path);
    // Comes after the layout, so a file that the layout cannot open gets the opening error and no
    // remark on its name.
    CheckName(file, path);
    if (!raw.Load(path)) {
      file.FileError(finding::kReadFailed,
                     "le fichier ne peut pas être lu en entier : Korinda s'arrête sur lui, et "
                     "les histoires qu'il trouve après lui manquent dans la liste");
      return true;
    }
    // Runs before the early returns below, so that findings on bytes are reported even for a file
    // whose sections are not checked.
    CheckBytes(file, raw);
    // Every section check would only repeat that nothing is recognised.
    if (raw.LfOnly()) return true;
    // A file with LF ends only, which is read as one single line, has already left above. Its
    // author is told of the line ends, not of a line too long.
    if (layout.LongLine()) {
      file.Error(*layout.LongLine(), finding::kLineTooLong,
                 "ligne de plus de " + std::to_string(kLongestUsefulLine) +
                     " octets : aucune histoire n'a l'usage d'une ligne aussi longue (un titre, "
                     "une ligne de texte ou un nom de fichier tient en quelques centaines "
                     "d'octets) ; ce fichier n'est sans doute pas une histoire, ou il est "
                     "abîmé, et le reste n'en est pas vérifié");
      return false;
    }
    const SummaryResult summary = ReadSummary(path);
    // SectionChecker keeps references to the file report, the layout and the summary, so all three
    // must outlive it.
    SectionChecker sections(file, layout, summary, FolderOf(path));
    sections.Run();
    PageChecker pages(file, layout, path, FolderOf(path));
    // Run of the section checks must come first: it decides whether the count is usable and on
    // which line it stands. An unusable count is passed on as 0.
    pages.Run(sections.PageCountUsable() ? summary.pageCount : 0, sections.PageCountLine());
  } catch (const InOutError&) {
    file.FileError(finding::kOpenFailed,
                   "le fichier ne peut pas être ouvert (" + WhyNotOpened(path) +
                       ") : Korinda arrête ici la recherche des histoires ; celle-ci et celles "
                       "qu'il trouve après elle manquent dans la liste");
  }
  return true;
}

void StoryChecker::CheckName(FileReport& file, const std::string& path) {
  // Only the name is matched: for "a/b.KRN" the folder has 2 characters, which leaves "b.KRN".
  if (!MatchesMask(path.substr(FolderOf(path).size()), "*.KRN"))
    file.FileError(finding::kNotKrnName,
                   "le nom ne se termine pas par .KRN : Korinda ne trouve pas ce fichier, et "
                   "l'histoire n'apparaît pas dans la liste");
}

// Findings here stand at editor lines, not reader lines: the reader joins two lines at a lone LF
// and sees nothing after an end-of-text byte, so its own numbers would not lead the author to the
// place.
void StoryChecker::CheckBytes(FileReport& file, const RawText& raw) {
  if (raw.LfOnly())
    file.FileError(finding::kLfOnly,
                   "fins de ligne LF seul (format Linux) : Korinda lit le fichier comme une "
                   "seule ligne et n'y reconnaît aucune section, l'histoire n'apparaît pas dans "
                   "la liste ; enregistrez-le en CR LF");
  for (int line : raw.LoneLfLines())
    file.AtEditorLine(line, Severity::Error, finding::kLoneLf,
                      "fin de ligne LF seule : Korinda lit cette ligne et la suivante comme une "
                      "seule, et tout ce qui suit dans la section est décalé d'une ligne ; "
                      "enregistrez le fichier en CR LF");
  if (raw.MixedCrEnds())
    file.FileWarning(finding::kMixedLineEnds,
                     "fins de ligne mélangées (CR LF et CR seul) : Korinda les lit bien, mais "
                     "d'autres éditeurs comptent les lignes autrement ; enregistrez le fichier "
                     "en CR LF");
  // Editor lines count from 1, so 0 is free to mean that nothing is cut.
  if (raw.CutByEndOfText() > 0)
    file.AtEditorLine(raw.CutByEndOfText(), Severity::Error, finding::kEndOfTextByte,
                      "octet 26 (fin de texte) : Korinda ne lit rien de ce qui le suit, rien "
                      "de la suite ne sera montré ; supprimez cet octet");
  if (raw.Utf8ByteOrderMark())
    file.AtEditorLine(1, Severity::Error, finding::kUtf8Bom,
                      "marque UTF-8 (BOM) en tête du fichier : Korinda la lit comme trois "
                      "caractères au début de la première ligne, qui n'est donc pas reconnue ; "
                      "enregistrez en Windows-1252 (ANSI)");
  else if (raw.LooksLikeUtf8())
    file.AtEditorLine(raw.FirstHighByteLine(), Severity::Error, finding::kUtf8Text,
                      "le fichier semble enregistré en UTF-8 : les lettres accentuées "
                      "s'afficheront mal (« Ã© » pour « é ») ; enregistrez en Windows-1252 "
                      "(ANSI)");
  // In UTF-8 an accented letter is several bytes, some of which Windows-1252 leaves undefined: "Á"
  // is C3 81, and 81 is one of them. Reporting them would repeat the encoding error letter by
  // letter.
  if (raw.Utf8ByteOrderMark() || raw.LooksLikeUtf8()) return;
  for (const auto& [line, byte] : raw.UndefinedBytes())
    file.AtEditorLine(line, Severity::Error, finding::kUndefinedByte,
                      "octet " + Hex(byte) +
                          " : ce n'est pas un caractère Windows-1252, l'enfant verra à sa place "
                          "un signe inattendu ou rien");
}

SummaryResult StoryChecker::ReadSummary(const std::string& path) {
  SummaryResult result;
  ReadStoryTitles(path, [&result](const std::string& title) { result.titles.push_back(title); });
  SummaryRecorder recorder;
  CurrentStory story;
  // Only the conversion error is kept as a result, so the titles already read and whatever the
  // story received before the error still reach the checks. An InOutError goes on to Check, which
  // reports it.
  try {
    LoadStorySummary(path, recorder, story);
  } catch (const ConvertError& error) {
    result.convertError = error.what();
  }
  // PageNumber, not PageCount, tells whether a count was set, so a count of 0 in the file is not
  // taken for a missing one.
  result.pageCountRead = story.PageNumber == 1;
  result.pageCount = story.PageCount;
  return result;
}
