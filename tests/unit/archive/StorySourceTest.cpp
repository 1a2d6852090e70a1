// SPDX-License-Identifier: GPL-3.0-or-later
// A folder and a story pack holding the same files answer the same questions the same way,
// except where the walk rule sets them apart: a folder lists its hidden folders (flagged, never
// entered) and walks the packs it holds, while a pack leaves its hidden folders out and never
// opens a pack inside it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/files/FolderSource.h"
#include "platform/files/StorySource.h"
#include "tests/support/TempDir.h"
#include "tests/unit/archive/ZipWriter.h"

namespace {

// Puts one table of questions, kCases, to a FolderSource and to a pack opened by SourceAt, both
// built from kFiles, and compares the answers as text. AllParams crosses each kind with each case,
// Source::Make builds the source, and the case's function turns the reply into a string, mostly
// through Listed, ReadAll or KindText. The constants are initialised in the order they are
// written, so those kFiles uses must stay above it. The length 13 here (4 bytes and " metadata")
// is needed because the text starts with a zero byte, where a plain C string would end.
const std::string kAppleDouble("\x00\x05\x16\x07 metadata", 13);
const std::string kEte = "\xC3\x89t\xC3\xA9.KRN";  // "Été.KRN" in UTF-8

// The same files, in the order the pack stores them.
const std::vector<std::pair<std::string, std::string>> kFiles = {
    {"racine.KRN", "r"},
    {"autres/inner.zip", ZipArchive({{"deep.KRN", "d"}})},
    {"contes/Conte.KRN", "histoire"},
    {"contes/" + kEte, "\xC3\xA9t\xC3\xA9"},
    {"contes/._Conte.KRN", kAppleDouble},
    {"contes/.cache/x.KRN", "cache"},
    {"contes/images/Page1.png", "png!"},
    {"__MACOSX/contes/._Conte.KRN", kAppleDouble},
};

enum class Kind { Folder, Pack };

// What one question gives, as text, from a source whose own path is `base`.
using Question = std::function<std::string(const StorySource& source, const std::string& base)>;

struct SourceCase {
  const char* label;
  Question ask;
  std::string inFolder;
  // Because empty means "as in a folder", a case cannot ask for an empty answer from a pack alone.
  std::string inPack{};  // the same as in a folder when empty
};

// Joins the names with spaces in the order the source gives them, so the order is tested too.
// Folders get a '/' and hidden entries "(h)".
std::string Listed(const StorySource& source, const std::string& folder, const std::string& mask) {
  std::string text;
  for (const TSearchRec& rec : source.List(folder, mask, EntryDetail::Full)) {
    text += text.empty() ? "" : " ";
    text += rec.Name + ((rec.Attr & faDirectory) ? "/" : "") + ((rec.Attr & faHidden) ? "(h)" : "");
  }
  return text;
}

std::string ReadAll(const StorySource& source, const std::string& inner, uint64_t bound) {
  FileError error;
  std::unique_ptr<SourceReader> reader = source.Open(inner, bound, error);
  std::string data;
  // Smaller than the contents on purpose: "histoire" takes two reads of 4 bytes and a third that
  // gives 0.
  char chunk[4];
  // Starts at -1 without a reader, so that a failed Open and a failed Read both end in the switch
  // on the error's kind, while 0 means the end was reached.
  long n = reader ? 0 : -1;
  while (reader && (n = reader->Read(chunk, sizeof chunk, error)) > 0)
    data.append(chunk, size_t(n));
  if (n == 0) return data;
  switch (error.kind) {
    case FileRead::Missing:
      return "<missing>";
    case FileRead::TooBig:
      return "<too big>";
    default:
      return "<unreadable: " + error.reason + ">";
  }
}

std::string KindText(EntryKind kind) {
  switch (kind) {
    case EntryKind::File:
      return "file";
    case EntryKind::Folder:
      return "folder";
    case EntryKind::Other:
      return "other";
    case EntryKind::None:
      break;
  }
  return "none";
}

// Listings keep folders whatever the mask, which is why "images/" appears under "*.KRN", but leave
// out the "._" companions. "histoire" is 8 bytes long, so a bound of 8 reads it and a bound of 7
// is too small.
const SourceCase kCases[] = {
    {"list_with_kinds",
     [](const StorySource& s, const std::string&) { return Listed(s, "contes/", "*.KRN"); },
     ".cache/(h) Conte.KRN images/ " + kEte, "Conte.KRN images/ " + kEte},
    {"list_top_with_mask",
     [](const StorySource& s, const std::string&) { return Listed(s, "", "*.png"); },
     "autres/ contes/ __MACOSX/", "autres/ contes/"},
    {"open_within_bound",
     [](const StorySource& s, const std::string&) { return ReadAll(s, "contes/Conte.KRN", 8); },
     "histoire"},
    {"open_past_bound",
     [](const StorySource& s, const std::string&) { return ReadAll(s, "contes/Conte.KRN", 7); },
     "<too big>"},
    {"open_missing",
     [](const StorySource& s, const std::string&) { return ReadAll(s, "contes/absent.KRN", 8); },
     "<missing>"},
    {"open_folder",
     [](const StorySource& s, const std::string&) { return ReadAll(s, "contes/images", 8); },
     "<unreadable: c'est un dossier>", "<missing>"},
    {"resolve_windows_name",
     [](const StorySource& s, const std::string&) {
       // C9 is É in Windows-1252, so the second name must match the UTF-8 "Été.KRN" across both
       // encoding and case. In the third, "Contes" takes the case of the real folder, while the
       // part from "absent" on has no match and is kept as asked, with '/' between.
       return s.Resolve("CONTES\\IMAGES\\page1.PNG") + " " + s.Resolve("contes\\\xC9T\xC9.krn") +
              " " + s.Resolve("Contes\\absent\\Page1.png");
     },
     "contes/images/Page1.png contes/" + kEte + " contes/absent/Page1.png"},
    {"what_an_entry_is",
     [](const StorySource& s, const std::string&) {
       return KindText(s.Kind("contes/Conte.KRN")) + " " + KindText(s.Kind("contes/images")) + " " +
              KindText(s.Kind("contes/absent.KRN"));
     },
     "file folder none"},
    {"walk_skips_hidden_companions_and_packs_within_packs",
     [](const StorySource& s, const std::string& base) {
       std::string walked;
       s.ForEachFile("*.KRN", [&](const std::string& folder, const TSearchRec& rec) {
         // The folder starts with base, so cutting base off leaves a path that is the same
         // wherever the temporary folder is. Base must end in '/', or each path would begin with
         // one.
         walked += (walked.empty() ? "" : " ") + folder.substr(base.size()) + rec.Name;
         return true;
       });
       return walked;
     },
     "racine.KRN autres/inner.zip/deep.KRN contes/Conte.KRN contes/" + kEte,
     "racine.KRN contes/Conte.KRN contes/" + kEte},
    {"walk_stops_when_asked",
     [](const StorySource& s, const std::string&) {
       int calls = 0;
       // Several files match the mask, so a count of 1 shows that false ends the whole walk, and
       // the return value must say it was cut short.
       const bool went = s.ForEachFile("*.KRN", [&](const std::string&, const TSearchRec&) {
         ++calls;
         return false;
       });
       return std::string(went ? "went on" : "stopped") + " after " + std::to_string(calls);
     },
     "stopped after 1"},
};

struct Param {
  Kind kind;
  // Points into kCases, which lives as long as the program, so copies of a Param stay valid.
  const SourceCase* c;
};
void PrintTo(const Param& p, std::ostream* os) {
  *os << (p.kind == Kind::Folder ? "folder_" : "pack_") << p.c->label;
}

std::vector<Param> AllParams() {
  std::vector<Param> params;
  for (const Kind kind : {Kind::Folder, Kind::Pack})
    for (const SourceCase& c : kCases) params.push_back({kind, &c});
  return params;
}

class Source : public testing::TestWithParam<Param> {
 protected:
  // The source under test, and the path its walk reports files below.
  std::pair<std::shared_ptr<const StorySource>, std::string> Make() {
    if (GetParam().kind == Kind::Folder) {
      for (const auto& [name, bytes] : kFiles) dir_.Write("dossier/" + name, bytes);
      const std::string root = dir_.Folder("dossier");
      // The folder's path serves both as the source's root and as the base its walk reports from.
      return {std::make_shared<FolderSource>(root), root};
    }
    std::vector<ZipEntry> entries;
    for (const auto& [name, bytes] : kFiles) entries.push_back({name, bytes});
    const std::string pack = dir_.Write("paquet.zip", ZipArchive(entries));
    std::string error;
    // A pack's walk reports its files as if the archive were a folder, hence the '/' added to its
    // path.
    return {SourceAt(pack, error), pack + "/"};
  }

  // A member and not a local of Make, so that the files are still there while the test questions
  // the source.
  TempDir dir_;
};

TEST_P(Source, AnswersAsItsKindShould) {
  const SourceCase& c = *GetParam().c;
  const auto [source, base] = Make();
  // Stops here when the source could not be opened, since the case's function is given a reference
  // to it.
  ASSERT_TRUE(source);
  const std::string& wanted =
      GetParam().kind == Kind::Pack && !c.inPack.empty() ? c.inPack : c.inFolder;
  EXPECT_EQ(c.ask(*source, base), wanted);
}

// Each label occurs once for each kind, and GoogleTest needs unique names, so the kind goes in
// front.
INSTANTIATE_TEST_SUITE_P(Cases, Source, testing::ValuesIn(AllParams()), [](const auto& info) {
  return std::string(info.param.kind == Kind::Folder ? "folder_" : "pack_") + info.param.c->label;
});

}  // namespace
