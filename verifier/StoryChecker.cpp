#include "verifier/StoryChecker.h"

#include <cstdio>

#include "platform/files/DirSearch.h"
#include "story/StoryErrors.h"
#include "story/StoryReaders.h"
#include "verifier/PageChecker.h"
#include "verifier/StoryLayout.h"

namespace {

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

std::string Hex(unsigned char c) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", c);
  return text;
}

}  // namespace

void StoryChecker::Check(const std::string& path) {
  report_.AddStory(path);
  RawText raw;
  FileReport file(report_, path, raw);
  try {
    // The story library's reader opens it first: it refuses a pipe or a device at once.
    const StoryLayout layout(path);
    CheckName(file, path);
    if (!raw.Load(path)) {
      file.FileError("le fichier ne peut pas être lu en entier");
      return;
    }
    CheckBytes(file, raw);
    // Every section check would only repeat that nothing is recognised.
    if (raw.LfOnly()) return;
    const SummaryResult summary = ReadSummary(path);
    SectionChecker sections(file, layout, summary, FolderOf(path));
    sections.Run();
    PageChecker pages(file, layout, path, FolderOf(path));
    pages.Run(sections.PageCountUsable() ? summary.pageCount : 0, sections.PageCountLine());
  } catch (const InOutError& error) {
    file.FileError(std::string(error.what()) + " : Korinda arrête ici la recherche des histoires");
  }
}

void StoryChecker::CheckName(FileReport& file, const std::string& path) {
  if (!MatchesMask(path.substr(FolderOf(path).size()), "*.KRN"))
    file.FileError("le nom ne se termine pas par .KRN : Korinda ne trouvera pas cette histoire");
}

void StoryChecker::CheckBytes(FileReport& file, const RawText& raw) {
  if (raw.LfOnly())
    file.FileError(
        "fins de ligne LF seul (format Linux) : Korinda lit le fichier comme une "
        "seule ligne et n'y reconnaît aucune section ; enregistrez-le en CR LF");
  for (int line : raw.LoneLfLines())
    file.AtEditorLine(line, Severity::Error,
                      "fin de ligne LF seule : Korinda lit cette ligne et la suivante comme "
                      "une seule ; enregistrez le fichier en CR LF");
  if (raw.MixedCrEnds())
    file.FileWarning(
        "fins de ligne mélangées (CR LF et CR seul) : enregistrez le fichier en "
        "CR LF");
  if (raw.CutByEndOfText() > 0)
    file.AtEditorLine(raw.CutByEndOfText(), Severity::Error,
                      "octet 26 (fin de texte) : Korinda ne lit rien de ce qui le suit");
  if (raw.Utf8ByteOrderMark())
    file.AtEditorLine(1, Severity::Error,
                      "marque UTF-8 (BOM) en tête du fichier : la première ligne n'est pas "
                      "reconnue ; enregistrez en Windows-1252 (ANSI)");
  else if (raw.LooksLikeUtf8())
    file.FileError(
        "le fichier semble enregistré en UTF-8 : les lettres accentuées "
        "s'afficheront mal (« Ã© » pour « é ») ; enregistrez en Windows-1252 (ANSI)");
  if (raw.Utf8ByteOrderMark() || raw.LooksLikeUtf8()) return;
  for (const auto& [line, byte] : raw.UndefinedBytes())
    file.AtEditorLine(line, Severity::Error,
                      "octet " + Hex(byte) + " : ce n'est pas un caractère Windows-1252");
}

SummaryResult StoryChecker::ReadSummary(const std::string& path) {
  SummaryResult result;
  ReadStoryTitles(path, [&result](const std::string& title) { result.titles.push_back(title); });
  SummaryRecorder recorder;
  CurrentStory story;
  try {
    LoadStorySummary(path, recorder, story);
  } catch (const ConvertError& error) {
    result.convertError = error.what();
  }
  result.pageCountRead = story.PageNumber == 1;
  result.pageCount = story.PageCount;
  return result;
}
