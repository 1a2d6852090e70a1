// SPDX-License-Identifier: GPL-3.0-or-later
#include "verifier/SectionChecker.h"

#include <algorithm>
#include <cctype>
#include <climits>

#include "story/StoryErrors.h"
#include "story/StoryReaders.h"
#include "verifier/MediaChecker.h"
#include "verifier/PageText.h"

namespace {

std::string Quoted(const std::string& bytes) {
  return "« " + PageText::Shown(bytes) + " »";
}

bool OnlyBlanks(const std::string& line) {
  // An empty line gives false: it ends a description, while a line of spaces or tabs does not, and
  // the checks below depend on telling the two apart.
  return !line.empty() && line.find_first_not_of(" \t") == std::string::npos;
}

// The line without blanks, in capitals: what an author who wrote a header meant by it.
std::string Word(const std::string& line) {
  // Blanks are dropped inside the line too: " [Page Count]" gives "[PAGECOUNT]". The casts to
  // unsigned char keep bytes above 127, which as negative values would fail the comparison and be
  // invalid for toupper.
  std::string word;
  for (char c : line)
    if (static_cast<unsigned char>(c) > 32)
      word += static_cast<char>(toupper(static_cast<unsigned char>(c)));
  return word;
}

bool IsPageHeaderLine(const std::string& line) {
  int32_t page = 0;
  return StoryLayout::IsPageHeader(StoryLayout::PageScanView(line), page);
}

// Edit distance, to find which unknown header an author meant for a missing section.
size_t Distance(const std::string& a, const std::string& b) {
  // A single row of the edit table is kept: after step i, row[j] is the distance between the first
  // i characters of `a` and the first j of `b`. "[TITEL]" is at distance 2 from "[TITLE]", one
  // replacement for each of the two swapped letters.
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      // The old row[j] is saved before it is overwritten, since it is the diagonal neighbour of
      // the next column.
      const size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// What a missing section does to the story, and how serious it is.
struct SectionEffect {
  const char* header;
  Severity level;
  const char* code;
  const char* consequence;
};

// ExplainMissing walks this table in order, so the order also settles ties in MatchUnknownHeaders:
// of two headers equally close to a line, the one listed first takes it.
const SectionEffect kEffects[] = {
    {"[TITLE]", Severity::Error, finding::kNoTitle, "l'histoire n'apparaît pas dans la liste"},
    {"[COMMENT]", Severity::Warning, finding::kNoComment,
     "la description de l'histoire choisie avant reste affichée"},
    {"[PICTURE]", Severity::Warning, finding::kNoPicture,
     "la couverture de l'histoire choisie avant reste affichée"},
    {"[PAGECOUNT]", Severity::Error, finding::kNoPageCount,
     "Korinda garde le nombre de pages de l'histoire choisie avant, et l'enfant peut voir trop "
     "ou trop peu de pages"},
};

const SectionEffect& EffectOf(const std::string& header) {
  for (const SectionEffect& effect : kEffects)
    if (header == effect.header) return effect;
  // A header that is not in the table would get the effect of [TITLE], so callers must pass one of
  // the four.
  return kEffects[0];
}

// A list title longer than this no longer fits the main window's list.
constexpr size_t kLongTitle = 50;
// Stands for "no such line" where a line index is expected.
constexpr size_t kNone = SIZE_MAX;

}  // namespace

// The first three steps prepare what the others read, and must stay first and in this order.
// FindRecordLines fills inRecord_, which ExplainMissing uses to leave page text alone;
// FindBlankEnds fills blankEnd_, used to word swallowed sections; ExplainMissing fills missing_,
// from which ReportMissing and CheckMisspeltHeaders work. The checks after them only report.
void SectionChecker::Run() {
  FindRecordLines();
  FindBlankEnds();
  ExplainMissing();
  CheckTitles();
  CheckValuesThatAreHeaders();
  CheckComments();
  CheckMisspeltHeaders();
  CheckRepeats();
  CheckCovers();
  CheckPageCount();
}

std::vector<size_t> SectionChecker::HeaderLines(const std::string& header) const {
  std::vector<size_t> lines;
  // The lines come in the order of Sections(); callers take the last one as the section that
  // counts.
  for (const StoryLayout::Section& section : layout_.Sections())
    if (section.header == header) lines.push_back(section.line);
  return lines;
}

// The title scan knows no description: a title is missing only when it finds none.
bool SectionChecker::Missing(const std::string& header) const {
  if (header == "[TITLE]") return summary_.titles.empty();
  return HeaderLines(header).empty();
}

// Page records are text: a line in one is never taken for a misspelt section header.
void SectionChecker::FindRecordLines() {
  const std::vector<std::string>& lines = layout_.Lines();
  inRecord_.assign(lines.size(), false);
  for (size_t i = 0; i < lines.size(); ++i) {
    // A page header inside a description opens no record here: those lines already have the
    // Comment role.
    if (layout_.RoleOf(i) == StoryLayout::Role::Comment || !IsPageHeaderLine(lines[i])) continue;
    // The six lines after the header are its record: a header at index 10 marks 11 to 16, fewer at
    // the end of the file. The header line itself is not marked by its own record.
    for (size_t j = i + 1; j <= i + 6 && j < lines.size(); ++j) inRecord_[j] = true;
  }
}

// A description that swallows sections was most often meant to end at its last line of
// blanks before them: that line, not the header, is what the author has to mend.
void SectionChecker::FindBlankEnds() {
  const std::vector<std::string>& lines = layout_.Lines();
  blankEnd_.clear();
  for (const StoryLayout::CommentBlock& block : layout_.Comments()) {
    // `blank` follows the latest line of blanks and is final once `found` stops the loop, so it is
    // the last one before the first swallowed header.
    size_t blank = kNone;
    size_t found = kNone;
    for (size_t i = block.first; i < block.end && found == kNone; ++i) {
      // A page header counts as swallowed only when the description runs to the end of the file.
      // In a closed one, CheckDescriptionPageHeader deals with it.
      if (StoryLayout::IsLineScanHeader(lines[i]) || (!block.closed && IsPageHeaderLine(lines[i])))
        found = i;
      else if (OnlyBlanks(lines[i]))
        blank = i;
    }
    // One entry is pushed for each block, even when there is nothing to note, so that blankEnd_[k]
    // always belongs to Comments()[k]. When no header was swallowed, a line of blanks is not to
    // blame and the entry is kNone.
    blankEnd_.push_back(found == kNone ? kNone : blank);
  }
}

// Gives each missing section its most certain explanation: the exact header read as a value or
// swallowed by a description, then one after the byte 26, then one behind a UTF-8 mark, then a
// misspelling by case or blanks. Each search runs only while `why` is still None; the sections
// left over go to MatchUnknownHeaders, which guesses by likeness.
void SectionChecker::ExplainMissing() {
  using Kind = Explanation::Kind;
  const std::vector<std::string>& lines = layout_.Lines();
  std::vector<std::string> unexplained;
  for (const SectionEffect& effect : kEffects) {
    const std::string header = effect.header;
    if (!Missing(header)) continue;
    Explanation why;
    for (size_t i = 0; i < lines.size() && why.kind == Kind::None; ++i) {
      if (lines[i] == header && layout_.RoleOf(i) == StoryLayout::Role::Value)
        why = {Kind::ReadAsValue, i};
      else if (lines[i] == header && layout_.RoleOf(i) == StoryLayout::Role::Comment)
        why = {Kind::Swallowed, i};
    }
    // This is an editor line (1-based), not a reader index like the other kinds store in `line`.
    // ReportMissing must therefore pass it to AtEditorLine and never use it to index Lines().
    const int afterEnd = report_.Raw().LineScanHeaderAfterEnd(header);
    if (why.kind == Kind::None && afterEnd > 0)
      why = {Kind::AfterEndOfText, static_cast<size_t>(afterEnd)};
    if (why.kind == Kind::None && !lines.empty() && lines[0] == "\xEF\xBB\xBF" + header)
      why = {Kind::AfterByteOrderMark, 0};
    for (size_t i = 0; i < lines.size() && why.kind == Kind::None; ++i)
      if (layout_.RoleOf(i) == StoryLayout::Role::Free && !inRecord_[i] && lines[i] != header &&
          Word(lines[i]) == header)
        why = {Kind::Misspelt, i};
    // Stored even when nothing was found: MatchUnknownHeaders may replace it with an Unknown
    // entry, and a None entry makes ReportMissing say that there is no such section.
    missing_[header] = why;
    if (why.kind == Kind::None) unexplained.push_back(header);
  }
  MatchUnknownHeaders(unexplained);
}

// Lines shaped like a header, "[...]", that no reader knows: remarks, or misspelt headers.
std::vector<size_t> SectionChecker::UnknownHeaderLines() const {
  const std::vector<std::string>& lines = layout_.Lines();
  std::vector<size_t> found;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (layout_.RoleOf(i) != StoryLayout::Role::Free || inRecord_[i]) continue;
    const std::string word = Word(lines[i]);
    // At least one character is required between the brackets, so "[]" is no candidate.
    if (word.size() < 3 || word.front() != '[' || word.back() != ']') continue;
    // Two kinds are left out: the four headers written with other case or blanks, which are
    // handled as misspelt, and words that start with "[ITEM" (rfind from position 0 only tests the
    // prefix).
    if (StoryLayout::IsLineScanHeader(word) || word.rfind("[ITEM", 0) == 0) continue;
    found.push_back(i);
  }
  return found;
}

// Each missing section takes the unknown header that looks most like it, the closest pair
// first, so that "[TITEL]" goes to [TITLE] even when [PICTURE] is missing too.
void SectionChecker::MatchUnknownHeaders(const std::vector<std::string>& unexplained) {
  // Each round compares all remaining pairs, records the closest and removes both, so one line
  // explains at most one section. There is no limit on the distance: a remark such as "[NOTES]"
  // can be paired when nothing closer is left, and the message for it is a question.
  std::vector<size_t> candidates = UnknownHeaderLines();
  std::vector<std::string> headers = unexplained;
  while (!headers.empty() && !candidates.empty()) {
    size_t bestHeader = 0, bestLine = 0, best = SIZE_MAX;
    for (size_t h = 0; h < headers.size(); ++h)
      for (size_t c = 0; c < candidates.size(); ++c) {
        const size_t d = Distance(headers[h], Word(layout_.Lines()[candidates[c]]));
        // The strict comparison keeps the first of equal pairs, by header and then by line.
        if (d < best) best = d, bestHeader = h, bestLine = c;
      }
    // Both indexes are used here before the erasures below shift the elements.
    missing_[headers[bestHeader]] = {Explanation::Kind::Unknown, candidates[bestLine]};
    headers.erase(headers.begin() + static_cast<long>(bestHeader));
    candidates.erase(candidates.begin() + static_cast<long>(bestLine));
  }
}

// How the description that holds reader line `line` swallowed it.
std::string SectionChecker::SwallowedBy(size_t line) const {
  const std::vector<StoryLayout::CommentBlock>& blocks = layout_.Comments();
  for (size_t k = 0; k < blocks.size(); ++k) {
    // A block covers the lines from `first` up to but not including `end`.
    if (line < blocks[k].first || line >= blocks[k].end) continue;
    const std::string by = "la description commencée ligne " + Line(blocks[k].header) + " l'avale";
    // With a line of blanks recorded for this block, the message names it as the line that failed
    // to end the description.
    if (blankEnd_[k] != kNone)
      return by + ", la ligne " + Line(blankEnd_[k]) + " faite d'espaces ne la terminant pas";
    return by + ", aucune ligne vide ne la terminant avant";
  }
  return "la description l'avale";
}

void SectionChecker::ReportMissing(const std::string& header) {
  using Kind = Explanation::Kind;
  const SectionEffect& effect = EffectOf(header);
  // ExplainMissing has made this entry for each header that Missing() reports, so callers test the
  // same condition first. For any other header the lookup would create an empty entry and report a
  // section that exists as absent.
  const Explanation& why = missing_[header];
  const std::string notRead = "section " + header + " non lue : ";
  const std::string consequence = std::string(" ; ") + effect.consequence;
  // The misspelt or unknown header line, for the two kinds that point at one.
  auto line = [&] { return layout_.Lines()[why.line]; };
  switch (why.kind) {
    // CheckValuesThatAreHeaders adds the consequence of the missing section to its own message, so
    // a second one here would repeat it.
    case Kind::ReadAsValue:  // said by the value's own message
      return;
    case Kind::Swallowed:
      report_.At(why.line, effect.level, finding::kSectionNotRead,
                 notRead + SwallowedBy(why.line) + consequence);
      return;
    case Kind::AfterEndOfText:
      // Already an editor line, hence AtEditorLine rather than At.
      report_.AtEditorLine(static_cast<int>(why.line), effect.level, finding::kSectionNotRead,
                           notRead + "l'octet 26 de la ligne " +
                               std::to_string(report_.Raw().CutByEndOfText()) +
                               " termine le texte avant elle" + consequence);
      return;
    case Kind::AfterByteOrderMark:
      report_.At(why.line, effect.level, finding::kSectionNotRead,
                 notRead + "la marque UTF-8 (BOM) qui la précède en fait une ligne ordinaire" +
                     consequence);
      return;
    case Kind::Misspelt:
      // A header the author tried to write is an error whatever the level of the section in
      // kEffects, even for [COMMENT] and [PICTURE], whose plain absence is a warning. The same
      // holds for the Unknown kind below.
      report_.Error(why.line, finding::kMisspeltHeader,
                    "en-tête " + Quoted(line()) + " non reconnu : écrivez exactement " + header +
                        ", en majuscules, sans blanc avant ni après ; sans lui, " +
                        effect.consequence);
      return;
    case Kind::Unknown:
      report_.Error(why.line, finding::kMisspeltHeader,
                    "en-tête " + Quoted(line()) + " inconnu de Korinda : est-ce " + header +
                        " ? Aucune section " + header + " n'est lue" + consequence);
      return;
    case Kind::None:
      report_.AtEditorLine(0, effect.level, effect.code,
                           "aucune section " + header + " : " + effect.consequence);
      return;
  }
}

void SectionChecker::CheckTitles() {
  const std::vector<std::string>& titles = summary_.titles;
  const std::vector<size_t> lines = HeaderLines("[TITLE]");
  if (titles.empty()) {
    ReportMissing("[TITLE]");
    return;
  }
  // The value follows its header, so this is the line of the last title, the one that opens the
  // story.
  if (!lines.empty()) report_.NoteTitleLine(lines.back() + 1);
  // The k-th title is taken as the value of the k-th [TITLE] header. The two lists come from
  // different readers, so both lengths bound the loop.
  for (size_t k = 0; k < titles.size() && k < lines.size(); ++k) {
    if (titles[k].empty())
      report_.Warning(lines[k] + 1, finding::kEmptyTitle,
                      "titre vide : la liste montrera une entrée vide");
    else if (titles[k].size() > kLongTitle)
      report_.Warning(lines[k] + 1, finding::kLongTitle,
                      "titre de plus de 50 caractères : la liste n'en montrera pas la fin");
    // The last title is the one that counts and gets only the checks above. An earlier one is a
    // warning if its text equals the last, an error if not: with titles A, B, A, the first is
    // reported as listed twice and B as an entry that does not open this story.
    if (k + 1 == titles.size()) continue;
    const std::string last = "seul le dernier titre (ligne " + Line(lines.back() + 1) + ")";
    if (titles[k] == titles.back())
      report_.Warning(lines[k], finding::kTitleTwice,
                      "[TITLE] répété : le titre apparaît deux fois dans la liste");
    else
      report_.Error(lines[k], finding::kTitleRepeated,
                    "[TITLE] répété : " + Quoted(titles[k]) +
                        " ajoute à la liste une entrée qui n'ouvre pas cette histoire ; " + last +
                        " la choisit");
  }
}

// A header line read as a value: most often a value line has been forgotten above it.
void SectionChecker::CheckValuesThatAreHeaders() {
  for (const StoryLayout::Section& section : layout_.Sections()) {
    // [COMMENT] is followed by a description, not by one value, and CheckComments looks at that. A
    // header on the last line of the file has no value to check.
    if (section.header == "[COMMENT]" || section.line + 1 >= layout_.Lines().size()) continue;
    const std::string& value = layout_.Lines()[section.line + 1];
    if (!StoryLayout::IsLineScanHeader(value) && !IsPageHeaderLine(value)) continue;
    std::string effect = section.header == "[TITLE]" ? "la liste la montre comme titre"
                         : section.header == "[PICTURE]"
                             ? "Korinda cherche une couverture de ce nom"
                             : "Korinda la lit comme nombre de pages";
    // When the header read as a value has no other section, this message also gives the
    // consequence. With "[TITLE]" directly followed by the only "[PICTURE]", the list shows
    // "[PICTURE]" as a title and no cover is read; ReportMissing then stays silent.
    if (StoryLayout::IsLineScanHeader(value) && Missing(value))
      effect += ", et la section " + value + " n'est pas lue : " + EffectOf(value).consequence;
    report_.Error(section.line + 1, finding::kValueIsHeader,
                  "la ligne qui suit " + section.header + " est l'en-tête " + Quoted(value) +
                      " : " + effect + " (une ligne manque-t-elle ?)");
  }
}

void SectionChecker::CheckComments() {
  const std::vector<std::string>& lines = layout_.Lines();
  const std::vector<StoryLayout::CommentBlock>& blocks = layout_.Comments();
  for (size_t k = 0; k < blocks.size(); ++k) {
    for (size_t i = blocks[k].first; i < blocks[k].end; ++i) {
      // The line in blankEnd_[k] is left to CheckSwallowingComment, which reports it as an error;
      // without this test it would get two messages.
      if (OnlyBlanks(lines[i]) && i != blankEnd_[k])
        report_.Warning(i, finding::kBlankDescriptionLine,
                        "ligne de description faite d'espaces : elle ne termine pas la "
                        "description, seule une ligne vraiment vide le fait ; elle s'affiche "
                        "comme une ligne blanche dans la description");
      else if (blocks[k].closed && IsPageHeaderLine(lines[i]))
        CheckDescriptionPageHeader(i);
    }
    CheckSwallowingComment(k);
  }
}

// The page scan knows no description: a description line that reads as a page header is one.
void SectionChecker::CheckDescriptionPageHeader(size_t line) {
  int32_t page = 0;
  const std::string& text = layout_.Lines()[line];
  // Called for `page` alone: the caller has already checked that the line reads as a page header.
  StoryLayout::IsPageHeader(StoryLayout::PageScanView(text), page);
  // The last header of a page wins. If that is this description line, the page shows the wrong
  // text, an error; if a later one exists, the page is right and a warning is enough. With the
  // line at index 12 and the real header at index 40, the message is a warning that names the
  // latter.
  const std::vector<size_t> headers = layout_.PageHeaders(page);
  const std::string what = "ligne de description identique à l'en-tête " + Quoted(text) +
                           " : la recherche des pages la prend pour l'en-tête de la page " +
                           std::to_string(page);
  if (!headers.empty() && headers.back() == line)
    report_.Error(line, finding::kDescriptionLineIsPageHeader,
                  what + ", et la page " + std::to_string(page) +
                      " montre les lignes qui la suivent ; changez cette ligne");
  else
    report_.Warning(line, finding::kDescriptionLineIsPageHeader,
                    what + " ; le vrai en-tête plus bas (ligne " +
                        Line(headers.empty() ? line : headers.back()) +
                        ") l'emporte, mais changez cette ligne");
}

// Until its empty line, the description takes every line, and the sections in it are shown
// as description instead of taking effect.
void SectionChecker::CheckSwallowingComment(size_t k) {
  const StoryLayout::CommentBlock& block = layout_.Comments()[k];
  const std::vector<std::string>& lines = layout_.Lines();
  // Gathers the swallowed headers with their lines, as in "[PICTURE] (ligne 7), [PAGECOUNT] (ligne
  // 9)". `pages` matters only for a block that is never closed.
  std::string swallowed;
  bool pages = false;
  for (size_t i = block.first; i < block.end; ++i) {
    if (StoryLayout::IsLineScanHeader(lines[i]))
      swallowed += (swallowed.empty() ? "" : ", ") + lines[i] + " (ligne " + Line(i) + ")";
    pages = pages || IsPageHeaderLine(lines[i]);
  }
  // The end of a closed block is one past its empty line, so `end - 1` is the line that closes it.
  const std::string until =
      block.closed ? "continue jusqu'à la première ligne vide, ligne " + Line(block.end - 1) + ","
                   : "va jusqu'à la fin du fichier";
  // Stays empty when the description takes nothing that belongs elsewhere; the level of the report
  // below depends on it.
  std::string what;
  if (!swallowed.empty())
    what = " et avale les sections " + swallowed +
           ", qui ne sont pas lues et s'affichent dans la description";
  else if (!block.closed && pages)
    what = " et montre le texte des pages dans la description";
  // The error goes on the line of blanks, the one to mend, instead of the [COMMENT] header. The
  // return keeps the same description from being reported a second time below.
  if (blankEnd_[k] != kNone) {
    report_.Error(blankEnd_[k], finding::kDescriptionSwallows,
                  "ligne faite d'espaces : elle ne termine pas la description commencée ligne " +
                      Line(block.header) +
                      ", seule une ligne vraiment vide le fait ; la description " + until + what +
                      " ; videz cette ligne");
    return;
  }
  // No line of blanks is to blame from here on. Swallowed content is an error on the header; a
  // description that is merely left open is a warning, since only text added later would suffer. A
  // closed description that swallows nothing gets no message.
  const std::string cause = "[COMMENT] sans ligne vide après la description : elle " + until;
  if (!what.empty())
    report_.Error(block.header, finding::kDescriptionSwallows,
                  cause + what + " ; ajoutez une ligne vide à la fin de la description");
  else if (!block.closed)
    report_.Warning(block.header, finding::kDescriptionSwallows,
                    cause +
                        " : tout ce qui sera écrit après s'y affichera ; ajoutez une ligne "
                        "vide à la fin de la description");
}

// A header in another case or with blanks around it is an ordinary line to every reader.
// The one that stands for a missing section is reported with the missing section.
void SectionChecker::CheckMisspeltHeaders() {
  const std::vector<std::string>& lines = layout_.Lines();
  for (size_t i = 0; i < lines.size(); ++i) {
    if (layout_.RoleOf(i) != StoryLayout::Role::Free || inRecord_[i]) continue;
    const std::string word = Word(lines[i]);
    // Keeps only lines that become a known header once blanks and case are removed, without being
    // that header already: " [Title]" is reported, "[TITLE]" is not.
    if (!StoryLayout::IsLineScanHeader(word) || word == lines[i]) continue;
    // Only the very line that ExplainMissing chose is skipped. Other misspelt copies of the same
    // header are still reported here.
    const auto why = missing_.find(word);
    if (why != missing_.end() && why->second.kind == Explanation::Kind::Misspelt &&
        why->second.line == i)
      continue;
    report_.Error(i, finding::kMisspeltHeader,
                  "en-tête " + Quoted(lines[i]) +
                      " non reconnu : Korinda ignore cette ligne ; écrivez exactement " + word +
                      ", en majuscules, sans blanc avant ni après");
  }
}

void SectionChecker::CheckRepeats() {
  const char* const kWhatCounts[] = {"la description montrée est la sienne",
                                     "la couverture montrée est la sienne",
                                     "son nombre de pages est retenu"};
  const char* const kHeaders[] = {"[COMMENT]", "[PICTURE]", "[PAGECOUNT]"};
  // [TITLE] is not in this list, because repeating it adds entries to the story list; CheckTitles
  // handles that.
  for (size_t h = 0; h < 3; ++h) {
    const std::vector<size_t> lines = HeaderLines(kHeaders[h]);
    // Written as `k + 1 <` because `size() - 1` would wrap around for an empty list. The last
    // section is the one that counts and gets no message.
    for (size_t k = 0; k + 1 < lines.size(); ++k)
      report_.Warning(lines[k], finding::kSectionRepeated,
                      std::string(kHeaders[h]) + " répété : seul le dernier (ligne " +
                          Line(lines.back()) + ") compte, " + kWhatCounts[h]);
  }
  // [COMMENT] has no value check of its own that could report its absence, as the three other
  // sections have.
  if (Missing("[COMMENT]")) ReportMissing("[COMMENT]");
}

void SectionChecker::CheckCovers() {
  const std::vector<size_t> lines = HeaderLines("[PICTURE]");
  if (lines.empty()) ReportMissing("[PICTURE]");
  // Each [PICTURE] is checked, even those that a later one overrides. When the file ends at the
  // header, there is no value line: the cover name is empty and the messages go to the header.
  for (size_t line : lines) {
    const bool hasValue = line + 1 < layout_.Lines().size();
    MediaChecker::CheckCover(report_, hasValue ? line + 1 : line, folder_,
                             hasValue ? layout_.Lines()[line + 1] : std::string());
  }
}

// The first value the syntax refuses stops LoadStorySummary: nothing after it is read.
void SectionChecker::CheckPageCount() {
  const std::vector<size_t> lines = HeaderLines("[PAGECOUNT]");
  if (lines.empty()) {
    ReportMissing("[PAGECOUNT]");
    return;
  }
  // Overwritten by each section in turn, so that it ends as the value of the last [PAGECOUNT], the
  // one that counts.
  int32_t count = 0;
  for (size_t line : lines) {
    const bool hasValue = line + 1 < layout_.Lines().size();
    const std::string value = hasValue ? layout_.Lines()[line + 1] : std::string();
    // Points at the value, or at the header when the file ends there. After the loop it designates
    // the last section, for the messages below.
    countLine_ = hasValue ? line + 1 : line;
    try {
      count = StrToInt(value);
    } catch (const ConvertError&) {
      report_.Error(countLine_, finding::kPageCountInvalid,
                    "nombre de pages " + Quoted(value) + " invalide : " + WhyNotCount(value) +
                        " ; l'histoire ne pourra pas être choisie");
      // An early return leaves countUsable_ unset, here and in the refusals below.
      return;
    }
  }
  // Each value converted here, yet the summary still holds a conversion error. The exact line is
  // not known, so the last count is named.
  if (!summary_.convertError.empty()) {
    report_.Error(countLine_, finding::kPageCountInvalid,
                  "nombre de pages refusé par Korinda : l'histoire ne pourra pas être choisie");
    return;
  }
  const std::string value = layout_.Lines()[countLine_];
  // A `$` or an `x` marks a hexadecimal number: "$10" means 16 pages. The check does not return,
  // since the number can still be used; "$0" gets this warning and the error below.
  if (value.find_first_of("$xX") != std::string::npos)
    report_.Warning(countLine_, finding::kPageCountHexadecimal,
                    "nombre de pages " + Quoted(value) + " lu en hexadécimal : l'histoire a " +
                        std::to_string(count) + " pages ; écrivez-le en chiffres décimaux");
  if (count <= 0) {
    report_.Error(countLine_, finding::kPageCountNotPositive,
                  "nombre de pages " + std::to_string(count) +
                      " : une histoire a au moins une page ; l'enfant ne verra que la page 1, "
                      "sans pouvoir tourner les pages");
    return;
  }
  // Reached only when each value converted and the last one is at least 1.
  countUsable_ = true;
}

// Finds why a value was refused by walking through the expected form: spaces, a hexadecimal prefix
// or a sign, digits, then the end of the line. The first departure from it gives the reason. It is
// meant for text that StrToInt has already refused: a valid number would be called too large.
std::string SectionChecker::WhyNotCount(const std::string& text) {
  if (text.empty()) return "la ligne est vide";
  // Only spaces are skipped, so a tab before the number is reported further down as an unexpected
  // character.
  const size_t start = text.find_first_not_of(' ');
  if (start == std::string::npos) return "la ligne ne contient que des espaces";
  size_t i = start;
  const bool hex =
      text[i] == '$' || text[i] == 'x' || text[i] == 'X' ||
      (text[i] == '0' && i + 1 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X'));
  // "0x" takes two characters, "$" or "x" alone takes one.
  if (hex)
    i += text[i] == '0' ? 2 : 1;
  else if (text[i] == '+' || text[i] == '-')
    ++i;
  const char* digits = hex ? "0123456789abcdefABCDEF" : "0123456789";
  // find_first_not_of gives npos when digits run to the end; min turns that into the length of the
  // text, so `end` is a valid position for substr.
  const size_t end = std::min(text.find_first_not_of(digits, i), text.size());
  // Nothing follows the prefix or sign, as in "$" or "+". A line with neither cannot get here,
  // because text[start] exists and is then either a digit or an unexpected character.
  if (end == i && end == text.size())
    return hex ? "préfixe hexadécimal sans chiffres" : "signe sans chiffres";
  if (end == i) return "caractère " + Quoted(text.substr(end, 1)) + " inattendu";
  if (end < text.size()) {
    // Blanks after the digits get their own reason, since an author cannot see them: "12 " ends
    // here, while "12 pages" gives the text after the number.
    if (text.find_first_not_of(" \t", end) == std::string::npos) return "un blanc suit le nombre";
    return "texte après le nombre : " + Quoted(text.substr(end));
  }
  // The form is right, so only the size is left as a reason: "3000000000" exceeds the 32-bit
  // maximum of 2147483647, and "$123456789" has nine digits where eight fill 32 bits.
  return hex ? "plus de huit chiffres hexadécimaux" : "nombre trop grand";
}
