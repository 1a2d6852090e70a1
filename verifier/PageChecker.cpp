#include "verifier/PageChecker.h"

#include <algorithm>
#include <cctype>

#include "story/CurrentStory.h"
#include "story/StoryReaders.h"
#include "verifier/MediaChecker.h"
#include "verifier/PageText.h"

namespace {

constexpr size_t kRecordLines = 6;
const char* const kFieldNames[kRecordLines] = {
    "nom de l'image",          "nom de la narration",     "ligne réservée",
    "première ligne de texte", "deuxième ligne de texte", "troisième ligne de texte"};

std::string Quoted(const std::string& bytes) {
  return "« " + PageText::Shown(bytes) + " »";
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string PageWhere(int32_t page) {
  return "page " + std::to_string(page) + " : ";
}

}  // namespace

void PageChecker::Run(int32_t count, size_t countLine) {
  FindHeaders();
  for (const auto& [page, lines] : headers_) CheckPage(page, count);
  if (count > 0) CheckMissingPages(count, countLine);
}

// Every line that the page scan of some page takes as that page's header. Lines of the
// description are left to the section checks.
void PageChecker::FindHeaders() {
  const std::vector<std::string>& lines = layout_.Lines();
  for (size_t i = 0; i < lines.size(); ++i) {
    if (layout_.RoleOf(i) == StoryLayout::Role::Comment) continue;
    const std::string view = StoryLayout::PageScanView(lines[i]);
    int32_t page = 0;
    if (StoryLayout::IsPageHeader(view, page)) {
      if (headers_.count(page) == 0) headers_[page] = layout_.PageHeaders(page);
    } else if (Upper(view).rfind("[ITEM", 0) == 0) {
      CheckMalformedHeader(i, view);
    }
  }
}

void PageChecker::CheckMalformedHeader(size_t index, const std::string& view) {
  std::string trimmed = view;
  while (!trimmed.empty() && static_cast<unsigned char>(trimmed.back()) <= 32) trimmed.pop_back();
  std::string reason = "écrivez [ITEM_n], n étant le numéro de la page";
  int32_t page = 0;
  const std::string upper = Upper(trimmed);
  if (trimmed != view && StoryLayout::IsPageHeader(trimmed, page))
    reason = "un blanc suit l'en-tête";
  else if (upper != trimmed && StoryLayout::IsPageHeader(upper, page))
    reason = "écrivez-le en majuscules : " + upper;
  else if (upper.rfind("[ITEM_0", 0) == 0 && upper.size() > 8) {
    size_t zeros = 6;
    while (zeros + 1 < upper.size() - 1 && upper[zeros] == '0') ++zeros;
    reason = "pas de zéro devant le numéro : écrivez [ITEM_" + upper.substr(zeros);
  }
  report_.Error(index, "en-tête de page " + Quoted(view) + " non reconnu : " + reason);
}

void PageChecker::CheckPage(int32_t page, int32_t count) {
  const std::vector<size_t>& lines = headers_[page];
  if (lines.empty()) return;
  if (count > 0 && (page < 1 || page > count)) {
    for (size_t line : lines)
      report_.Error(line, PageWhere(page) + "au-delà du nombre de pages (" + std::to_string(count) +
                              ") : elle ne sera jamais montrée");
    return;
  }
  for (size_t k = 0; k + 1 < lines.size(); ++k)
    report_.Warning(lines[k], PageWhere(page) +
                                  "définie plusieurs fois : seule la dernière (ligne " +
                                  std::to_string(report_.LineOf(lines.back())) + ") est montrée");
  CheckRecordLines(page, lines.back());
  if (count > 0) CheckRecordContent(page, lines.back());
}

// Whether line `index` is a header that the page scan of some page stops at.
bool PageChecker::IsHeaderOf(size_t index, int32_t& page) const {
  if (!StoryLayout::IsPageHeader(StoryLayout::PageScanView(layout_.Lines()[index]), page))
    return false;
  const auto found = headers_.find(page);
  if (found == headers_.end()) return false;
  for (size_t line : found->second)
    if (line == index) return true;
  return false;
}

// A record cut short takes the next lines, headers included, as its own: the record stays
// six lines long whatever is written.
void PageChecker::CheckRecordLines(int32_t page, size_t header) {
  const std::vector<std::string>& lines = layout_.Lines();
  for (size_t k = 0; k < kRecordLines; ++k) {
    const size_t j = header + 1 + k;
    int32_t other = 0;
    if (j >= lines.size()) {
      report_.Error(header, PageWhere(page) + "le fichier se termine avant la " + kFieldNames[k] +
                                " : il manque " + std::to_string(kRecordLines - k) +
                                " des six lignes");
      return;
    }
    if (IsHeaderOf(j, other)) {
      report_.Error(j, PageWhere(page) + "elle n'a que " + std::to_string(k) +
                           " lignes : l'en-tête " + StoryLayout::PageHeader(other) +
                           " est lu comme sa " + kFieldNames[k]);
      return;
    }
    if (layout_.RoleOf(j) == StoryLayout::Role::Header)
      report_.Error(j, PageWhere(page) + "sa " + kFieldNames[k] + " " + Quoted(lines[j]) +
                           " est aussi prise pour un en-tête par Korinda");
  }
  const size_t next = header + 1 + kRecordLines;
  int32_t other = 0;
  if (next < lines.size() && layout_.RoleOf(next) == StoryLayout::Role::Free &&
      !StoryLayout::PageScanView(lines[next]).empty() && !IsHeaderOf(next, other) &&
      Upper(StoryLayout::PageScanView(lines[next])).rfind("[ITEM", 0) != 0)
    report_.Warning(
        next, PageWhere(page) + "ligne de trop après les six lignes de la page : elle est ignorée");
}

void PageChecker::CheckRecordContent(int32_t page, size_t header) {
  CurrentStory story;
  story.StoryFile = storyFile_;
  story.PictureFile = "\x01";  // no record was found while this stays
  ReadPageRecord(page, story);
  if (story.PictureFile == "\x01") return;
  const size_t last = layout_.Lines().size() - 1;
  auto lineOf = [&](size_t k) { return std::min(header + 1 + k, last); };
  MediaChecker::CheckPagePicture(report_, lineOf(0), page, folder_, story.PictureFile);
  MediaChecker::CheckNarration(report_, lineOf(1), page, folder_, story.SoundFile);
  const std::string* texts[] = {&story.Line1Text, &story.Line2Text, &story.Line3Text};
  for (size_t k = 0; k < 3; ++k) PageText::CheckLine(report_, lineOf(3 + k), page, *texts[k]);
}

void PageChecker::CheckMissingPages(int32_t count, size_t countLine) {
  auto missing = [&](int64_t first, int64_t last) {
    const std::string a = std::to_string(first), b = std::to_string(last);
    const std::string what = first == last ? "page " + a + " : aucun en-tête [ITEM_" + a + "]"
                                           : "pages " + a + " à " + b + " : aucun en-tête [ITEM_" +
                                                 a + "] à [ITEM_" + b + "]";
    report_.Error(countLine, what + " ; Korinda y montre encore la page affichée avant");
  };
  int64_t next = 1;
  for (const auto& [page, lines] : headers_) {
    if (lines.empty() || page < next || page > count) continue;
    if (page > next) missing(next, page - 1);
    next = int64_t(page) + 1;
  }
  if (next <= count) missing(next, count);
}
