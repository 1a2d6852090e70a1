// SPDX-License-Identifier: GPL-3.0-or-later
#include "verifier/PageChecker.h"

#include <algorithm>
#include <cctype>

#include "story/CurrentStory.h"
#include "story/StoryReaders.h"
#include "verifier/LineTimesCheck.h"
#include "verifier/MediaChecker.h"
#include "verifier/PageText.h"

namespace {

// Checks the page records of one story and reports each fault at the line where its author can
// mend it. Run first has FindHeaders sort the lines into headers_, malformed_ and meant_, and
// fetch afterEnd_; the later steps only look these up, so it must come first. Each page found then
// has the shape of its last record checked, then its content as ReadPageRecord returns it. Last,
// the gaps in the numbering are reported, leaving out pages already explained at a misspelt
// header. FindHeaders adds to malformed_ without emptying it, so an object serves for one Run.
constexpr size_t kRecordLines = 6;
const char* const kFieldNames[kRecordLines] = {
    "nom de l'image",          "nom de la narration",     "ligne réservée",
    "première ligne de texte", "deuxième ligne de texte", "troisième ligne de texte"};

// Story bytes are Windows-1252 while the messages are UTF-8, so they go through PageText::Shown
// before being quoted.
std::string Quoted(const std::string& bytes) {
  return "« " + PageText::Shown(bytes) + " »";
}

std::string Upper(std::string text) {
  // toupper is undefined for negative values, which a plain char above 127 can be, hence the cast
  // to unsigned char first.
  for (char& c : text) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string PageWhere(int32_t page) {
  return "page " + std::to_string(page) + " : ";
}

// What the line-scan readers do with a header that stands in a page record.
std::string HeaderEffect(const std::string& header) {
  // The last return covers whatever header is not one of these three, so a new kind of header
  // needs its own line here.
  if (header == "[TITLE]") return "la ligne qui la suit est ajoutée à la liste comme titre";
  if (header == "[COMMENT]") return "les lignes qui la suivent remplacent la description";
  if (header == "[PICTURE]") return "la ligne qui la suit est prise pour la couverture";
  return "la ligne qui la suit est prise pour le nombre de pages";
}

}  // namespace

void PageChecker::Run(int32_t count, size_t countLine) {
  FindHeaders();
  // Needs headers_ complete: whether a misspelt header costs the story a page depends on no good
  // header for that page standing anywhere in the file.
  for (const Malformed& header : malformed_) CheckMalformedHeader(header, count);
  for (const auto& [page, lines] : headers_) CheckPage(page, count);
  // Without a usable count there is no telling which pages should exist, so gaps are not looked
  // for.
  if (count > 0) CheckMissingPages(count, countLine);
}

// Every line that the page scan of some page takes as that page's header, inside a
// description too: the page scan knows no description. A description line that merely
// looks like a page header is the author's text, not a misspelt header.
void PageChecker::FindHeaders() {
  const std::vector<std::string>& lines = layout_.Lines();
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string view = StoryLayout::PageScanView(lines[i]);
    int32_t page = 0;
    if (StoryLayout::IsPageHeader(view, page)) {
      // The layout gives all header lines of a page at once, so it is asked only the first time a
      // page number turns up.
      if (headers_.count(page) == 0) headers_[page] = layout_.PageHeaders(page);
    } else if (layout_.RoleOf(i) != StoryLayout::Role::Comment &&
               Upper(view).rfind("[ITEM", 0) == 0) {
      malformed_.push_back(Diagnose(i, view));
      // emplace keeps the first malformed line for a page; later ones for the same page do not
      // replace it.
      if (malformed_.back().meant) meant_.emplace(malformed_.back().page, i);
    }
  }
  afterEnd_ = report_.Raw().PageHeadersAfterEnd();
}

// Tries one repair after another and keeps the first that yields a header the page scan knows:
// blanks cut from the end, then capitals, then zeros dropped. The later repairs work on the
// trimmed text, so they also cover a line with blanks after it. When none fits, the general advice
// stays and `meant` remains false.
PageChecker::Malformed PageChecker::Diagnose(size_t index, const std::string& view) const {
  Malformed header{index, view, "écrivez [ITEM_n], n étant le numéro de la page"};
  std::string trimmed = view;
  while (!trimmed.empty() && static_cast<unsigned char>(trimmed.back()) <= 32) trimmed.pop_back();
  int32_t page = 0;
  const std::string upper = Upper(trimmed);
  if (trimmed != view && StoryLayout::IsPageHeader(trimmed, page)) {
    header.reason = "un blanc suit l'en-tête";
    header.meant = true;
  } else if (upper != trimmed && StoryLayout::IsPageHeader(upper, page)) {
    header.reason = "écrivez-le en majuscules : " + upper;
    header.meant = true;
  } else if (upper.rfind("[ITEM_0", 0) == 0 && upper.size() > 8) {
    // Index 6 is the first character after "[ITEM_". The loop stops before the last digit, so
    // "[ITEM_007]" becomes "[ITEM_7]" and "[ITEM_00]" becomes "[ITEM_0]", never an empty number.
    size_t zeros = 6;
    while (zeros + 1 < upper.size() - 1 && upper[zeros] == '0') ++zeros;
    const std::string fixed = "[ITEM_" + upper.substr(zeros);
    header.reason = "pas de zéro devant le numéro : écrivez " + fixed;
    header.meant = StoryLayout::IsPageHeader(fixed, page);
  }
  header.page = page;
  return header;
}

bool PageChecker::IsMissing(int32_t page, int32_t count) const {
  if (page < 1 || page > count) return false;
  // A page may have an entry in headers_ with no lines, which counts as missing too.
  const auto found = headers_.find(page);
  return found == headers_.end() || found->second.empty();
}

void PageChecker::CheckMalformedHeader(const Malformed& header, int32_t count) {
  std::string effect = " ; Korinda ignore cette ligne";
  // Only the first misspelt header of a missing page is blamed for its loss; the others are said
  // to be ignored. The at() cannot fail, as FindHeaders enters the page of every header that has
  // `meant` set.
  if (header.meant && IsMissing(header.page, count) && meant_.at(header.page) == header.index)
    effect = " ; la page " + std::to_string(header.page) +
             " n'est donc pas trouvée, Korinda y montre encore la page affichée avant";
  report_.Error(
      header.index, finding::kPageHeaderMalformed,
      "en-tête de page " + Quoted(header.view) + " non reconnu : " + header.reason + effect);
}

void PageChecker::CheckPage(int32_t page, int32_t count) {
  const std::vector<size_t>& lines = headers_[page];
  if (lines.empty()) return;
  // With a count of 0 the range is unknown, so no page is called out of range. Otherwise every
  // header line of the page is reported and its record is left unchecked.
  if (count > 0 && (page < 1 || page > count)) {
    for (size_t line : lines)
      report_.Error(line, finding::kPageBeyondCount,
                    PageWhere(page) + "au-delà du nombre de pages (" + std::to_string(count) +
                        ") : elle ne sera jamais montrée");
    return;
  }
  // A header inside the description is reported with the description.
  for (size_t k = 0; k + 1 < lines.size(); ++k)
    if (layout_.RoleOf(lines[k]) != StoryLayout::Role::Comment)
      report_.Warning(lines[k], finding::kPageRepeated,
                      PageWhere(page) + "définie plusieurs fois : seule la dernière (ligne " +
                          std::to_string(report_.LineOf(lines.back())) + ") est montrée");
  // The last header is the one shown, so only its record is examined; those before it get the
  // warning above.
  CheckRecordLines(page, lines.back());
  if (count > 0) CheckRecordContent(page, lines.back());
}

// Whether line `index` is a header that the page scan of some page stops at.
bool PageChecker::IsHeaderOf(size_t index, int32_t& page) const {
  // `page` may be filled in even when the answer is false, so callers should use it only after
  // true.
  if (!StoryLayout::IsPageHeader(StoryLayout::PageScanView(layout_.Lines()[index]), page))
    return false;
  // Looking like a header is not enough: the line must also be among those the layout lists for
  // that page.
  const auto found = headers_.find(page);
  if (found == headers_.end()) return false;
  for (size_t line : found->second)
    if (line == index) return true;
  return false;
}

// Why a record is shorter than its author wrote it: a lone LF that joined two of its lines.
std::string PageChecker::ShortRecordCause(size_t header) const {
  const int from = report_.LineOf(header);
  // Takes the first lone LF on a line after the header's own, and returns an empty text when there
  // is none.
  for (int line : report_.Raw().LoneLfLines())
    if (line > from)
      return " (la fin de ligne LF seule de la ligne " + std::to_string(line) + " en a réuni deux)";
  return {};
}

// A record cut short takes the next lines, headers included, as its own: the record stays
// six lines long whatever is written.
void PageChecker::CheckRecordLines(int32_t page, size_t header) {
  const std::vector<std::string>& lines = layout_.Lines();
  for (size_t k = 0; k < kRecordLines; ++k) {
    const size_t j = header + 1 + k;
    int32_t other = 0;
    if (j >= lines.size()) {
      // Reported at the header because the absent line has no index of its own.
      report_.Error(header, finding::kRecordCutByEnd,
                    PageWhere(page) + "le fichier se termine avant la " + kFieldNames[k] +
                        " : il manque " + std::to_string(kRecordLines - k) + " des six lignes" +
                        ShortRecordCause(header) + ", et Korinda les lit vides");
      return;
    }
    if (IsHeaderOf(j, other)) {
      // With the header at 10 and another at 14, k is 3: the page has 3 lines of its own. Checking
      // stops here, since what follows belongs to the other page.
      report_.Error(j, finding::kRecordCutByHeader,
                    PageWhere(page) + "elle n'a que " + std::to_string(k) + " lignes" +
                        ShortRecordCause(header) + " : l'en-tête " +
                        StoryLayout::PageHeader(other) + " est lu comme sa " + kFieldNames[k] +
                        ", et la page " + std::to_string(page) + " le montre comme tel");
      return;
    }
    // Unlike a page header, this does not end the check: the line still counts as one of the six.
    if (layout_.RoleOf(j) == StoryLayout::Role::Header)
      report_.Error(j, finding::kRecordLineIsHeader,
                    PageWhere(page) + "sa " + kFieldNames[k] + " " + Quoted(lines[j]) +
                        " est aussi prise pour un en-tête par Korinda : " + HeaderEffect(lines[j]));
  }
  // Only the single line right after the record is looked at. Blank lines, page headers and
  // misspelt ones are passed over, the last because they have their own message.
  const size_t next = header + 1 + kRecordLines;
  int32_t other = 0;
  if (next < lines.size() && layout_.RoleOf(next) == StoryLayout::Role::Free &&
      !StoryLayout::PageScanView(lines[next]).empty() && !IsHeaderOf(next, other) &&
      Upper(StoryLayout::PageScanView(lines[next])).rfind("[ITEM", 0) != 0)
    report_.Warning(next, finding::kExtraRecordLine,
                    PageWhere(page) +
                        "ligne de trop après les six lignes de la page : Korinda l'ignore, "
                        "l'enfant ne la verra pas");
}

void PageChecker::CheckRecordContent(int32_t page, size_t header) {
  CurrentStory story;
  story.StoryFile = storyFile_;
  // ReadPageRecord tells of a missing record only by leaving the story untouched, so the field is
  // given a mark beforehand and compared afterwards.
  story.PictureFile = "\x01";  // no record was found while this stays
  ReadPageRecord(page, story);
  if (story.PictureFile == "\x01") return;
  const size_t last = layout_.Lines().size() - 1;
  // A record cut by the end of the file has fields without a line; their findings go to the last
  // line instead of past the end.
  auto lineOf = [&](size_t k) { return std::min(header + 1 + k, last); };
  MediaChecker::CheckPagePicture(report_, lineOf(0), page, folder_, story.PictureFile);
  MediaChecker::CheckNarration(report_, lineOf(1), page, folder_, story.SoundFile);
  const std::string* texts[] = {&story.Line1Text, &story.Line2Text, &story.Line3Text};
  for (size_t k = 0; k < 3; ++k) PageText::CheckLine(report_, lineOf(3 + k), page, *texts[k]);
  CheckLineTimes(report_, lineOf(2), page, story.ReservedLine);
}

void PageChecker::CheckMissingPages(int32_t count, size_t countLine) {
  // 64 bits, so that the page after the highest 32-bit number does not overflow. With pages 1, 2
  // and 5 found and a count of 6, the gaps reported are 3 to 4 and 6 to 6. The map's ascending
  // order makes one pass enough.
  int64_t next = 1;
  for (const auto& [page, lines] : headers_) {
    if (lines.empty() || page < next || page > count) continue;
    if (page > next) ReportGap(next, page - 1, countLine);
    next = int64_t(page) + 1;
  }
  if (next <= count) ReportGap(next, count, countLine);
}

// Pages without a header that the page scan finds: those whose header is misspelt are
// reported at that header, those whose header follows a byte 26 at the header, the others
// at the page count.
void PageChecker::ReportGap(int64_t first, int64_t last, size_t countLine) {
  std::map<int64_t, bool> explained;  // page -> its header follows a byte 26
  for (auto it = meant_.lower_bound(int32_t(first)); it != meant_.end() && it->first <= last; ++it)
    explained[it->first] = false;
  // emplace leaves an existing entry alone, so a page with both a misspelt header and one after
  // the byte 26 counts as misspelt.
  for (auto it = afterEnd_.lower_bound(int32_t(first)); it != afterEnd_.end() && it->first <= last;
       ++it)
    explained.emplace(it->first, true);
  auto missing = [&](int64_t a, int64_t b) {
    const std::string sa = std::to_string(a), sb = std::to_string(b);
    const std::string what = a == b ? "page " + sa + " : aucun en-tête [ITEM_" + sa + "]"
                                    : "pages " + sa + " à " + sb + " : aucun en-tête [ITEM_" + sa +
                                          "] à [ITEM_" + sb + "]";
    report_.Error(countLine, finding::kPagesMissing,
                  what + " ; Korinda y montre encore la page affichée avant");
  };
  // `from` is the first page not yet accounted for. For a gap of 3 to 9 with 4 misspelt and 6 and
  // 7 after the byte 26, the messages are 3 missing, 5 missing, 6 to 7 not read, 8 to 9 missing; 4
  // stays silent here.
  int64_t from = first;
  for (auto it = explained.begin(); it != explained.end(); ++it) {
    if (it->first > from) missing(from, it->first - 1);
    from = it->first + 1;
    if (!it->second) continue;
    // A run of pages whose headers all follow the byte 26 makes one message.
    auto end = it;
    while (std::next(end) != explained.end() && std::next(end)->second &&
           std::next(end)->first == end->first + 1)
      ++end;
    ReportNotRead(it->first, end->first);
    from = end->first + 1;
    // Resumes at the last page of the run, so that the loop's own step moves just past it.
    it = end;
  }
  if (from <= last) missing(from, last);
}

// Each page from first to last must be in afterEnd_, or at() throws; ReportGap ensures this by
// passing only runs of pages taken from that map.
void PageChecker::ReportNotRead(int64_t first, int64_t last) {
  const int cut = report_.Raw().CutByEndOfText();
  const int line = afterEnd_.at(int32_t(first));
  auto header = [&](int64_t page) {
    return StoryLayout::PageHeader(int32_t(page)) + " (ligne " +
           std::to_string(afterEnd_.at(int32_t(page))) + ")";
  };
  const std::string what = first == last
                               ? "page " + std::to_string(first) + " : en-tête " + header(first) +
                                     " non lu : l'octet 26 de la ligne " + std::to_string(cut) +
                                     " termine le texte avant lui"
                               : "pages " + std::to_string(first) + " à " + std::to_string(last) +
                                     " : en-têtes " + header(first) + " à " + header(last) +
                                     " non lus : l'octet 26 de la ligne " + std::to_string(cut) +
                                     " termine le texte avant eux";
  // Text after the byte 26 has no reader line, so the finding is placed by editor line, that of
  // the first header in the run.
  report_.AtEditorLine(line, Severity::Error, finding::kPageHeaderNotRead,
                       what + " ; Korinda y montre encore la page affichée avant");
}
