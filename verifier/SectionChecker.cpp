#include "verifier/SectionChecker.h"

#include <algorithm>
#include <cctype>

#include "story/StoryErrors.h"
#include "story/StoryReaders.h"
#include "verifier/MediaChecker.h"
#include "verifier/PageText.h"

namespace {

std::string Quoted(const std::string& bytes) {
  return "« " + PageText::Shown(bytes) + " »";
}

bool OnlyBlanks(const std::string& line) {
  return !line.empty() && line.find_first_not_of(" \t") == std::string::npos;
}

// A list title longer than this no longer fits the main window's list.
constexpr size_t kLongTitle = 50;

}  // namespace

void SectionChecker::Run() {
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
  for (const StoryLayout::Section& section : layout_.Sections())
    if (section.header == header) lines.push_back(section.line);
  return lines;
}

void SectionChecker::CheckTitles() {
  const std::vector<std::string>& titles = summary_.titles;
  const std::vector<size_t> lines = HeaderLines("[TITLE]");
  if (titles.empty()) {
    report_.FileError("aucune section [TITLE] : l'histoire n'apparaît pas dans la liste");
    return;
  }
  for (size_t k = 0; k < titles.size() && k < lines.size(); ++k) {
    if (titles[k].empty())
      report_.Warning(lines[k] + 1, "titre vide : la liste montrera une entrée vide");
    else if (titles[k].size() > kLongTitle)
      report_.Warning(lines[k] + 1,
                      "titre de plus de 50 caractères : il ne tient pas dans la liste");
    if (k + 1 == titles.size()) continue;
    const std::string last = "seul le dernier titre (ligne " + Line(lines.back() + 1) + ")";
    if (titles[k] == titles.back())
      report_.Warning(lines[k], "[TITLE] répété : le titre apparaît deux fois dans la liste");
    else
      report_.Error(lines[k], "[TITLE] répété : " + Quoted(titles[k]) +
                                  " ajoute à la liste une entrée qui n'ouvre pas cette "
                                  "histoire ; " +
                                  last + " la choisit");
  }
}

// A header line read as a value: most often a value line has been forgotten above it.
void SectionChecker::CheckValuesThatAreHeaders() {
  for (const StoryLayout::Section& section : layout_.Sections()) {
    if (section.header == "[COMMENT]" || section.line + 1 >= layout_.Lines().size()) continue;
    const std::string& value = layout_.Lines()[section.line + 1];
    int32_t page = 0;
    if (StoryLayout::IsLineScanHeader(value) ||
        StoryLayout::IsPageHeader(StoryLayout::PageScanView(value), page))
      report_.Error(section.line + 1, "la ligne qui suit " + section.header + " est l'en-tête " +
                                          Quoted(value) + " : elle devient la valeur de " +
                                          section.header + " (une ligne manque-t-elle ?)");
  }
}

void SectionChecker::CheckComments() {
  const std::vector<std::string>& lines = layout_.Lines();
  for (const StoryLayout::CommentBlock& block : layout_.Comments()) {
    for (size_t i = block.first; i < block.end; ++i) {
      int32_t page = 0;
      if (OnlyBlanks(lines[i]))
        report_.Warning(i,
                        "ligne de description faite d'espaces : elle ne termine pas la "
                        "description, seule une ligne vraiment vide le fait");
      else if (block.closed && StoryLayout::IsPageHeader(StoryLayout::PageScanView(lines[i]), page))
        report_.Error(i, "ligne de description identique à l'en-tête " + Quoted(lines[i]) +
                             " : le lecteur la prend pour l'en-tête de cette page");
    }
    CheckSwallowingComment(block);
  }
}

// Until its empty line, the description takes every line, and the sections in it are shown
// as description instead of taking effect.
void SectionChecker::CheckSwallowingComment(const StoryLayout::CommentBlock& block) {
  const std::vector<std::string>& lines = layout_.Lines();
  std::string swallowed;
  bool pages = false;
  for (size_t i = block.first; i < block.end; ++i) {
    int32_t page = 0;
    if (StoryLayout::IsLineScanHeader(lines[i]))
      swallowed += (swallowed.empty() ? "" : ", ") + lines[i] + " (ligne " + Line(i) + ")";
    pages = pages || StoryLayout::IsPageHeader(StoryLayout::PageScanView(lines[i]), page);
  }
  const std::string what =
      block.closed ? "[COMMENT] sans ligne vide après la description : elle ne s'arrête qu'à "
                     "la ligne vide de la ligne " +
                         Line(block.end - 1)
                   : "[COMMENT] sans ligne vide après la description : elle va jusqu'à la fin "
                     "du fichier";
  if (!swallowed.empty())
    report_.Error(block.header, what + ", et les sections " + swallowed + " ne sont pas lues");
  else if (!block.closed && pages)
    report_.Error(block.header, what + " et affiche le texte des pages");
  else if (!block.closed)
    report_.Warning(block.header, what);
}

// A header in another case or with blanks around it is an ordinary line to every reader.
void SectionChecker::CheckMisspeltHeaders() {
  const std::vector<std::string>& lines = layout_.Lines();
  for (size_t i = 0; i < lines.size(); ++i) {
    if (layout_.RoleOf(i) != StoryLayout::Role::Free) continue;
    std::string word;
    for (char c : lines[i])
      if (static_cast<unsigned char>(c) > 32)
        word += static_cast<char>(toupper(static_cast<unsigned char>(c)));
    if (!StoryLayout::IsLineScanHeader(word) || word == lines[i]) continue;
    report_.Error(i, "en-tête " + Quoted(lines[i]) + " non reconnu : écrivez exactement " + word +
                         ", en majuscules, sans blanc avant ni après");
  }
}

void SectionChecker::CheckRepeats() {
  for (const char* header : {"[COMMENT]", "[PICTURE]", "[PAGECOUNT]"}) {
    const std::vector<size_t> lines = HeaderLines(header);
    for (size_t k = 0; k + 1 < lines.size(); ++k)
      report_.Warning(lines[k], std::string(header) + " répété : seul le dernier (ligne " +
                                    Line(lines.back()) + ") compte");
  }
  if (HeaderLines("[COMMENT]").empty())
    report_.FileWarning(
        "aucune section [COMMENT] : la description de l'histoire choisie "
        "avant reste affichée");
}

void SectionChecker::CheckCovers() {
  const std::vector<size_t> lines = HeaderLines("[PICTURE]");
  if (lines.empty())
    report_.FileWarning(
        "aucune section [PICTURE] : la couverture de l'histoire choisie avant "
        "reste affichée");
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
    report_.FileError(
        "aucune section [PAGECOUNT] : Korinda garde le nombre de pages de "
        "l'histoire choisie avant");
    return;
  }
  int32_t count = 0;
  for (size_t line : lines) {
    const bool hasValue = line + 1 < layout_.Lines().size();
    const std::string value = hasValue ? layout_.Lines()[line + 1] : std::string();
    countLine_ = hasValue ? line + 1 : line;
    try {
      count = StrToInt(value);
    } catch (const ConvertError&) {
      report_.Error(countLine_, "nombre de pages " + Quoted(value) +
                                    " invalide : " + WhyNotCount(value) +
                                    " ; l'histoire ne pourra pas être choisie");
      return;
    }
  }
  if (!summary_.convertError.empty()) {
    report_.FileError(summary_.convertError);
    return;
  }
  const std::string value = layout_.Lines()[countLine_];
  if (value.find_first_of("$xX") != std::string::npos)
    report_.Warning(countLine_, "nombre de pages " + Quoted(value) + " lu en hexadécimal : " +
                                    std::to_string(count) + " ; écrivez-le en chiffres décimaux");
  if (count <= 0) {
    report_.Error(countLine_, "nombre de pages " + std::to_string(count) +
                                  " : une histoire a au moins une page");
    return;
  }
  countUsable_ = true;
}

std::string SectionChecker::WhyNotCount(const std::string& text) {
  if (text.empty()) return "la ligne est vide";
  const size_t start = text.find_first_not_of(' ');
  if (start == std::string::npos) return "la ligne ne contient que des espaces";
  size_t i = start;
  const bool hex =
      text[i] == '$' || text[i] == 'x' || text[i] == 'X' ||
      (text[i] == '0' && i + 1 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X'));
  if (hex)
    i += text[i] == '0' ? 2 : 1;
  else if (text[i] == '+' || text[i] == '-')
    ++i;
  const char* digits = hex ? "0123456789abcdefABCDEF" : "0123456789";
  const size_t end = std::min(text.find_first_not_of(digits, i), text.size());
  if (end == i && end == text.size())
    return hex ? "préfixe hexadécimal sans chiffres" : "signe sans chiffres";
  if (end == i) return "caractère " + Quoted(text.substr(end, 1)) + " inattendu";
  if (end < text.size()) {
    if (text.find_first_not_of(" \t", end) == std::string::npos) return "un blanc suit le nombre";
    return "texte après le nombre : " + Quoted(text.substr(end));
  }
  return hex ? "plus de huit chiffres hexadécimaux" : "nombre trop grand";
}
