// SPDX-License-Identifier: GPL-3.0-or-later
#include "atelier/StoryOpen.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <memory>

#include "atelier/StoryText.h"
#include "atelier/StoryWriter.h"
#include "platform/MediaPlayer.h"
#include "platform/NarrationFile.h"
#include "platform/PictureHeader.h"
#include "platform/files/FileContents.h"
#include "platform/files/FilePaths.h"
#include "platform/files/StorySource.h"
#include "story/LineTimes.h"
#include "story/StoryErrors.h"
#include "story/StoryReaders.h"

namespace atelier {
namespace {

// More pages than any story for a class has: a page count past it is not followed further.
constexpr int32_t kMostPages = 1000;
// The most a picture read from a pack may hold: the player's own bound for a picture file.
constexpr uint64_t kMostPictureBytes = uint64_t(kMaxPicturePixels) * 4 + (1u << 20);

// The sounds the writer copies, by their extension.
const char* const kSoundExtensions[] = {"wav", "ogg", "flac", "mp3"};

// The slash stays on the result, so that a name can be appended directly: "loup/a.KRN" gives
// "loup/", and "a.KRN" gives an empty string. NameOf relies on this to cut the folder off by
// length.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string NameOf(const std::string& path) {
  return path.substr(FolderOf(path).size());
}

// Changes ASCII letters only, so that the accented bytes of a name pass through as they are,
// whatever the locale.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
  return text;
}

// The dot is searched in the name alone: in "loup.v2/son" the folder's dot must not make an
// extension.
std::string Extension(const std::string& path) {
  const std::string name = NameOf(path);
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : Lower(name.substr(dot + 1));
}

// The size must exceed 4, so a file named just ".krn" is not taken for a story.
bool IsStoryFileName(const std::string& name) {
  return name.size() > 4 && Lower(name.substr(name.size() - 4)) == ".krn";
}

// Story-file bytes (Windows-1252) quoted for a note.
std::string Quoted(const std::string& bytes) {
  return "« " + StoryLineText(bytes).toStdString() + " »";
}

std::string PageWhere(int32_t page) {
  return "page " + std::to_string(page) + " : ";
}

// The one story file among `found` (paths): the only one, else the one named kStoryFileName.
bool OneOf(const std::vector<std::string>& found, const std::string& path, std::string& storyFile,
           std::string& error) {
  if (found.size() == 1) {
    storyFile = found.front();
    return true;
  }
  if (found.empty()) {
    error = "aucune histoire (fichier .KRN) dans « " + path + " »";
    return false;
  }
  // Several can still match, in different folders of a pack or by names that differ only in case;
  // the choice is then left to the user.
  std::vector<std::string> named;
  for (const std::string& file : found)
    if (Lower(NameOf(file)) == Lower(kStoryFileName)) named.push_back(file);
  if (named.size() == 1) {
    storyFile = named.front();
    return true;
  }
  error = "plusieurs histoires dans « " + path + " » : ouvrez le fichier .KRN de celle voulue";
  return false;
}

// The story file that `path` names or holds; false with why, in French, in `error`.
bool FindStoryFile(std::string path, std::string& storyFile, std::string& error) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  std::vector<std::string> found;
  switch (KindAt(path)) {
    case EntryKind::None:
      error = "« " + path + " » n'existe pas";
      return false;
    case EntryKind::Other:
      error = "« " + path + " » n'est ni une histoire, ni un dossier, ni une archive";
      return false;
    case EntryKind::File:
      // Any file that is not itself an archive, or that lies inside one, is taken as the story
      // file without a look at its extension or contents.
      if (!IsSourceFileName(path) || !SourceOf(path).container.empty()) {
        storyFile = path;
        return true;
      }
      // A story pack: its stories wherever they are in it, as the search finds them.
      if (!SourceAt(path, error)) {
        // `error` already holds the reason from SourceAt; the right side is built from it before
        // it is overwritten.
        error = "l'archive « " + path + " » ne peut pas être ouverte : " + error;
        return false;
      }
      ForEachFileOfSource(path, "*.KRN",
                          [&found](const std::string& folder, const TSearchRec& rec) {
                            found.push_back(folder + rec.Name);
                            return true;
                          });
      return OneOf(found, path, storyFile, error);
    case EntryKind::Folder: {
      // The folder may itself lie inside a pack, so it is listed through its source rather than
      // directly on the disk.
      const SourcePath source = SourceOf(path);
      if (!source.source) {
        error = "« " + path + " » ne peut pas être lu : " + source.failure;
        return false;
      }
      // At the top of the source the prefix has to stay empty, since adding the slash there would
      // give "/".
      const std::string inner = source.inner.empty() ? std::string() : source.inner + "/";
      for (const TSearchRec& rec : source.source->List(inner, "*.KRN", EntryDetail::Kind))
        if (!(rec.Attr & faDirectory) && IsStoryFileName(rec.Name))
          found.push_back(path + "/" + rec.Name);
      return OneOf(found, path, storyFile, error);
    }
  }
  return false;
}

// What LoadStorySummary gives: the description and where the cover is, the cover not loaded.
class Summary : public StorySummarySink {
 public:
  std::vector<std::string> description;
  std::string coverPath;

  void ClearDescription() override { description.clear(); }
  void AppendDescriptionLine(const std::string& line) override { description.push_back(line); }
  // Only the path is noted; StoryReading looks for the picture itself, as it does for the pages'
  // pictures.
  void LoadCover(const std::string& path) override { coverPath = path; }
};

// A text line as the player shows it: "&&" is one "&", a lone "&" underlines the letter
// after it and is not seen. `lostMark` tells whether such an "&" was left out.
std::string ShownLine(const std::string& line, bool& lostMark) {
  // "Tom && &Léa" gives "Tom & Léa" and sets `lostMark`. A "&" that ends the line is left out and
  // reported too. The flag is only ever raised here, so the caller must clear it before each line.
  std::string shown;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] != '&') {
      shown += line[i];
    } else if (i + 1 < line.size() && line[i + 1] == '&') {
      shown += '&';
      ++i;
    } else {
      lostMark = true;
    }
  }
  return shown;
}

// Reads the story file into the draft; what the maker cannot show goes to the problems.
class StoryReading {
 public:
  StoryReading(OpenResult& result, const std::string& storyFile)
      : result_(result), storyFile_(storyFile), folder_(FolderOf(storyFile)) {}

  // The title comes first, then the summary, whose page count ReadPages needs. A ConvertError from
  // the summary becomes a note, and whatever description and cover were gathered before it are
  // still used; an InOutError goes up to OpenStory and ends the opening.
  void Read() {
    StoryDraft& draft = result_.draft;
    draft.title = ReadLastStoryTitle(storyFile_);
    Summary summary;
    CurrentStory story;
    try {
      LoadStorySummary(storyFile_, summary, story);
    } catch (const ConvertError& error) {
      Note(std::string("nombre de pages illisible : ") + error.what());
    }
    // A stored line of one space stands for an empty line. Only a truly empty last line is the end
    // mark, so "Un loup", " ", "" gives two lines, "Un loup" and an empty one, and a last " " by
    // itself is kept.
    for (const std::string& line : summary.description)
      draft.description.push_back(line == " " ? std::string() : line);
    // The empty line that ends the description is not one of its lines.
    if (!draft.description.empty() && draft.description.back().empty() &&
        summary.description.back().empty())
      draft.description.pop_back();
    // The cover's path must start with the story's folder, which is cut off here because
    // FoundPicture puts it in front again.
    if (!summary.coverPath.empty()) ReadCover(summary.coverPath.substr(folder_.size()));
    ReadPages(story.PageCount);
  }

 private:
  void Note(const std::string& note) { result_.problems.push_back(note); }

  // The story's own picture on disk or the bytes of its pack entry; `why` says what is
  // wrong when it cannot be shown.
  PictureSource FoundPicture(const std::string& name, std::string& why) const {
    // Callers tell success from failure by Empty() alone, so every failing path must return an
    // empty source with `why` set.
    PictureSource source;
    const std::string path = ResolveStoryPath(folder_ + name);
    if (!ResolvedStoryFileExists(path)) {
      why = "est introuvable";
      return source;
    }
    QBuffer buffer;  // outlives the reader that reads it
    QImageReader reader;
    // A picture on disk is kept by its path, while one in a pack is copied into the draft as
    // bytes, read up to the bound.
    if (SourceOf(path).container.empty()) {
      source.file = path;
      reader.setFileName(QString::fromLocal8Bit(path.c_str()));
    } else {
      std::string bytes, reason;
      const FileRead read = ReadWholeFile(path, kMostPictureBytes, bytes, reason);
      if (read != FileRead::Done) {
        why = "ne peut pas être lue (" +
              (read == FileRead::TooBig ? FileErrorReason(EFBIG) : reason) + ")";
        return source;
      }
      source.data = QByteArray::fromStdString(bytes);
      buffer.setData(source.data);
      buffer.open(QIODevice::ReadOnly);
      reader.setDevice(&buffer);
    }
    if (!reader.canRead()) {
      why = "n'est pas une image PNG, JPEG ou BMP lisible";
      // Returns a new source, because `source` already holds the path or the bytes and would pass
      // for a picture that was found.
      return {};
    }
    return source;
  }

  void ReadCover(const std::string& name) {
    if (name.empty()) return;
    std::string why;
    PictureSource cover = FoundPicture(name, why);
    // Unlike a page's picture, a cover that cannot be shown does not keep its name: the empty
    // source lets the cover be made from the first page.
    if (cover.Empty())
      Note("la couverture " + Quoted(name) + " " + why +
           " : elle sera faite de l'image de la première page");
    result_.draft.cover = std::move(cover);
  }

  PictureSource Picture(int32_t page, const std::string& name) {
    if (name.empty()) {
      Note(PageWhere(page) + "aucune image n'est nommée");
      return {};
    }
    std::string why;
    PictureSource picture = FoundPicture(name, why);
    if (picture.Empty()) {
      // The source stays empty, but the name goes with it, so that saving the story again does not
      // lose what its file said.
      picture.keptName = name;
      Note(PageWhere(page) + "l'image " + Quoted(name) + " " + why +
           " ; son nom est gardé tel quel");
    }
    return picture;
  }

  NarrationSource Narration(int32_t page, const std::string& name) {
    NarrationSource narration;
    // A page without a narration is ordinary, so it leaves no note, whereas a page without a
    // picture does.
    if (name.empty()) return narration;
    const std::string path = ResolveStoryPath(folder_ + name);
    const std::string ext = Extension(path);
    std::string why;
    if (!ResolvedStoryFileExists(path)) {
      why = "est introuvable";
    } else if (std::none_of(std::begin(kSoundExtensions), std::end(kSoundExtensions),
                            [&ext](const char* known) { return ext == known; })) {
      why = "est dans un format que l'atelier ne lit pas (WAV, OGG, FLAC ou MP3)";
    } else if (SourceOf(path).container.empty()) {
      // A sound on disk is kept by its path and not read here; only one inside a pack is loaded.
      narration.file = path;
    } else {
      try {
        const std::string bytes = ReadNarrationFile(path);
        narration.data = QByteArray::fromStdString(bytes);
      } catch (const MediaError& error) {
        why = std::string("ne peut pas être lue (") + error.what() + ")";
      }
    }
    if (narration.Empty()) {
      narration.keptName = name;
      Note(PageWhere(page) + "la narration " + Quoted(name) + " " + why +
           " ; son nom est gardé tel quel");
    } else {
      // Taken from the resolved path and already in lower case. The bytes from a pack have no file
      // name left to tell their format.
      narration.extension = ext;
    }
    return narration;
  }

  DraftPage Page(int32_t page, const CurrentStory& record) {
    DraftPage made;
    made.picture = Picture(page, record.PictureFile);
    made.narration = Narration(page, record.SoundFile);
    // Malformed times are dropped with a note. Valid ones are kept only when the page names a
    // sound, even one that was not found, whose name is kept as well. Any other form leaves
    // `lineEnds` empty without a note.
    const LineTimes times = ParseLineTimes(record.ReservedLine);
    if (times.form == LineTimes::Form::Malformed)
      Note(PageWhere(page) + "les temps des lignes " + Quoted(record.ReservedLine) +
           " sont mal écrits : ils ne seront pas gardés");
    else if (times.form == LineTimes::Form::Valid && !record.SoundFile.empty())
      made.lineEnds = times.ends;
    // Pairs the record's three separate fields with the draft's array; it needs as many entries as
    // kLinesPerPage, which bounds the loop below.
    const std::string* lines[] = {&record.Line1Text, &record.Line2Text, &record.Line3Text};
    for (size_t i = 0; i < made.lines.size(); ++i) {
      bool lostMark = false;
      made.lines[i] = ShownLine(*lines[i], lostMark);
      if (lostMark)
        Note(PageWhere(page) + "ligne " + std::to_string(i + 1) +
             " : le « & » qui souligne la lettre suivante n'est pas gardé (« && » montre « & »)");
    }
    return made;
  }

  // Pages first..last have no record: Korinda shows the page before them there.
  void NoteCopies(int32_t first, int32_t last) {
    // For a gap from 4 to 5 the note says that page 3 is shown there. A gap that starts at page 1
    // has no page before it, so its pages are said to be empty.
    const bool one = first == last;
    const std::string pages = one ? "page " + std::to_string(first)
                                  : "pages " + std::to_string(first) + " à " + std::to_string(last);
    if (first == 1)
      Note(pages + (one ? " : absente du fichier, elle est vide"
                        : " : absentes du fichier, elles sont vides"));
    else
      Note(pages +
           (one ? " : absente du fichier, Korinda y montre la page "
                : " : absentes du fichier, Korinda y montre la page ") +
           std::to_string(first - 1) +
           (one ? " ; elle en est une copie" : " ; elles en sont des copies"));
  }

  void ReadPages(int32_t count) {
    if (count <= 0) {
      Note("l'histoire n'annonce aucune page");
      return;
    }
    if (count > kMostPages) {
      Note("l'histoire annonce " + std::to_string(count) + " pages : seules les " +
           std::to_string(kMostPages) + " premières sont ouvertes");
      count = kMostPages;
    }
    // One record serves all the pages, with the file and folder set once.
    CurrentStory record;
    record.StoryFile = storyFile_;
    record.StoryFolder = folder_;
    // No line of a record can hold both a CR and an LF: left as it is, the record is not there.
    const std::string none = "\r\n";
    int32_t missingFrom = 0;
    for (int32_t n = 1; n <= count; ++n) {
      // Line1Text is swapped for the marker before the read. If the marker is still there
      // afterwards, the page has no record and the earlier text is put back.
      const std::string before = record.Line1Text;
      record.Line1Text = none;
      ReadPageRecord(n, record);
      if (record.Line1Text == none) {
        record.Line1Text = before;
        if (missingFrom == 0) missingFrom = n;
        // Each turn of the loop adds exactly one page, so page n stays at index n - 1 even across
        // gaps. In a longer gap the last page is itself a copy, and the same content is carried
        // on.
        result_.draft.pages.push_back(n == 1 ? DraftPage{} : result_.draft.pages.back());
        continue;
      }
      // With records for pages 1, 2 and 5, `missingFrom` becomes 3 and stays so through page 4;
      // page 5 then closes the gap as 3 to 4. The note comes before Page adds its own, which keeps
      // the problems in page order.
      if (missingFrom != 0) NoteCopies(missingFrom, n - 1);
      missingFrom = 0;
      result_.draft.pages.push_back(Page(n, record));
    }
    // A gap that runs to the last page has no later record to close it: with records 1 to 3 out of
    // 5, pages 4 to 5 are noted here.
    if (missingFrom != 0) NoteCopies(missingFrom, count);
  }

  OpenResult& result_;
  const std::string storyFile_;
  const std::string folder_;
};

}  // namespace

// `opened` is set only at the very end, so each earlier return leaves it as OpenResult starts it,
// with the reason in `error`.
OpenResult OpenStory(const std::string& path) {
  OpenResult result;
  if (!FindStoryFile(path, result.storyFile, result.error)) return result;
  const SourcePath source = SourceOf(result.storyFile);
  result.pack = !source.container.empty();
  if (result.pack) {
    result.origin = source.container;
    int stories = 0;
    // Returning false stops the search at the second story, as only one against several matters. A
    // pack of several is not saved in place, since SaveAsPack writes a pack holding a single
    // story.
    ForEachFileOfSource(result.origin, "*.KRN", [&stories](const std::string&, const TSearchRec&) {
      return ++stories < 2;
    });
    result.savesInPlace = stories == 1;
  } else {
    // The case counts here, unlike in OneOf: SaveAsFolder writes exactly kStoryFileName, so a file
    // spelled otherwise is not the one a save would replace.
    result.savesInPlace = NameOf(result.storyFile) == kStoryFileName;
    result.origin = FolderOf(result.storyFile);
    // "/loup/a.KRN" gives "/loup", "/a.KRN" keeps "/" as the root, and a bare "a.KRN" gives "."
    // for the current folder.
    if (result.origin.size() > 1) result.origin.pop_back();
    if (result.origin.empty()) result.origin = ".";
  }
  try {
    StoryReading(result, result.storyFile).Read();
  } catch (const InOutError& error) {
    result.error = error.what();
    // The reading may stop partway, so the pages and notes gathered so far are thrown away rather
    // than shown as a whole story.
    result.draft = {};
    result.problems.clear();
    return result;
  }
  result.opened = true;
  return result;
}

}  // namespace atelier
