// SPDX-License-Identifier: GPL-3.0-or-later
#include "verifier/MediaChecker.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include "platform/MediaPlayer.h"
#include "platform/Picture.h"
#include "platform/files/FilePaths.h"
#include "platform/files/ReadOnlyFile.h"
#include "platform/files/StorySource.h"
#include "platform/files/Windows1252.h"
#include "verifier/PageText.h"

namespace {

// While it lives, standard error goes nowhere: the image and sound libraries under the
// loaders print their own English complaints there ("libpng error: Read Error"), and the
// checker says in French what went wrong.
class QuietStandardError {
 public:
  // The duplicate keeps the real standard error reachable until the destructor puts it back.
  // Descriptor 2 itself is redirected, since C libraries write there whatever is done to the C++
  // streams.
  QuietStandardError() : saved_(dup(STDERR_FILENO)) {
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    // When /dev/null cannot be opened, standard error stays as it is and the complaints are simply
    // seen.
    if (null >= 0) {
      dup2(null, STDERR_FILENO);
      // Descriptor 2 now holds /dev/null open by itself, so this one is no longer needed.
      close(null);
    }
  }
  ~QuietStandardError() {
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    // Closed after the restore; without this, every picture or narration checked would leave one
    // more descriptor open.
    close(saved_);
  }
  // A copy would restore and close the same saved descriptor a second time.
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_;
};

std::string Quoted(const std::string& value) {
  return "« " + PageText::Shown(value) + " »";
}

std::string PageWhere(int page) {
  return "page " + std::to_string(page) + " : ";
}

// Whether two names differ in the case of ASCII letters at most, byte for byte.
bool SameButLetterCase(const std::string& a, const std::string& b) {
  // Only A to Z change, whatever the locale: 'P' (80) becomes 80 + 97 - 65 = 112, 'p'. Bytes of
  // accented letters are compared as they are.
  const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 'a' - 'A' : c; };
  // The sizes are compared first because std::equal reads as many bytes from b as a has.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [&](unsigned char x, unsigned char y) { return lower(x) == lower(y); });
}

// A name on disk as the user sees it: UTF-8 when it is valid UTF-8, Windows-1252 otherwise.
std::string ShownOnDisk(const std::string& name) {
  // The decoded text is not used; only whether the decoding succeeds matters.
  std::u32string text;
  return FromUtf8(name, text) ? name : PageText::Shown(name);
}

// Each part of the path is judged separately, since a folder named in UTF-8 may hold a file named
// in Windows-1252. The loop takes the parts that end in a slash, and the last part is added after
// it.
std::string QuotedOnDisk(const std::string& path) {
  std::string shown;
  size_t start = 0;
  for (size_t slash; (slash = path.find('/', start)) != std::string::npos; start = slash + 1)
    shown += ShownOnDisk(path.substr(start, slash - start)) + "/";
  return "« " + shown + ShownOnDisk(path.substr(start)) + " »";
}

bool ExistsAsWritten(const std::string& path) {
  struct stat st;
  // stat answers for the disk; KindAt is asked when it finds nothing, as for a name inside a story
  // pack.
  return stat(path.c_str(), &st) == 0 || KindAt(path) == EntryKind::File;
}

// The first bytes of a file on disk or in a story pack; empty when it cannot be read.
std::string Head(const std::string& path, size_t size) {
  ReadOnlyFile file;
  std::string error;
  std::string head(size, '\0');
  if (!file.Open(path, error)) return {};
  const long got = file.Read(head.data(), size, error);
  // Cut to what was really read, so a short file gives a short string and a failed read an empty
  // one, with no padding left to be taken for content.
  head.resize(got > 0 ? static_cast<size_t>(got) : 0);
  return head;
}

// What the picture really is when its content says so, e.g. "PNG"; empty when unknown.
std::string ContentFormat(const std::string& path) {
  const QuietStandardError quiet;
  // The reader gets bytes without a file name, so a misleading extension cannot influence the
  // answer.
  QByteArray head = QByteArray::fromStdString(Head(path, 4096));
  QBuffer buffer(&head);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  reader.setDecideFormatFromContent(true);
  return reader.format().toUpper().toStdString();
}

std::string ExtensionFormat(const std::string& path) {
  // Looking for a slash as well keeps a dot in a folder name from counting: "a.b/page" has no
  // extension.
  const size_t dot = path.find_last_of("./");
  if (dot == std::string::npos || path[dot] != '.') return {};
  std::string ext = QString::fromStdString(path.substr(dot + 1)).toUpper().toStdString();
  // Qt names the format JPEG, so "page1.jpg" must give the same word to compare equal with the
  // content.
  return ext == "JPG" ? "JPEG" : ext;
}

std::string SizeText(const QImage& image) {
  return std::to_string(image.width()) + " × " + std::to_string(image.height());
}

// Why the player cannot open a narration file, told from its first bytes: the media
// system's own message is not French.
std::string WhyNotPlayable(const std::string& path) {
  struct stat st;
  const bool onDisk = stat(path.c_str(), &st) == 0;
  // Access rights are asked only for a file on disk. One that stat does not find is tried by
  // opening it instead, and the error of that attempt is shown.
  if (onDisk && access(path.c_str(), R_OK) != 0)
    return "le fichier ne peut pas être lu (droits d'accès)";
  ReadOnlyFile file;
  std::string error;
  if (!onDisk && !file.Open(path, error)) return "le fichier ne peut pas être lu (" + error + ")";
  // Twelve bytes reach to the end of "WAVE", four letters at offset 8.
  const std::string start = Head(path, 12);
  auto is = [&](size_t at, const char* magic) {
    return start.compare(at, std::char_traits<char>::length(magic), magic) == 0;
  };
  // An MP3 without an ID3 tag begins with a frame, whose first eleven bits are set: 0xFF, then a
  // byte such as 0xFB, where 0xFB & 0xE0 is 0xE0.
  const bool known = (is(0, "RIFF") && is(8, "WAVE")) || is(0, "OggS") || is(0, "fLaC") ||
                     is(0, "ID3") || is(0, "MThd") ||
                     (start.size() > 1 && static_cast<unsigned char>(start[0]) == 0xFF &&
                      (static_cast<unsigned char>(start[1]) & 0xE0) == 0xE0);
  return known ? "le son est abîmé ou enregistré dans une variante que Korinda ne lit pas"
               : "ce n'est pas un son que Korinda sait lire (WAV, OGG, FLAC, MP3 ou MIDI)";
}

// The one player the checks open narration with; it never plays anything.
TMediaPlayer& Player() {
  // Built at the first narration checked and then kept, so later checks share it and each must set
  // its own file name.
  static TMediaPlayer player;
  return player;
}

}  // namespace

// Goes from the surest cause to the vaguest: access rights, then the loader's own message, then
// what the content shows, and last a general "damaged". `bitmapOnly` is true for covers, which
// must be BMP, and false for page pictures.
std::string MediaChecker::WhyNotLoaded(const std::string& path, const std::string& error,
                                       bool bitmapOnly) {
  if (access(path.c_str(), R_OK) != 0) return "le fichier ne peut pas être lu (droits d'accès)";
  // rfind at position 0 tests for a prefix. These texts must stay the same as the start of the
  // loader's messages, or the cause falls through to the guesses below.
  if (error.rfind("Format d'image inconnu", 0) == 0)
    return "Korinda ne lit pas ce format d'image (BMP, PNG, JPEG, GIF ou ICO seulement)";
  if (error.rfind("Image trop grande", 0) == 0) return "l'image est bien trop grande";
  const std::string content = ContentFormat(path);
  if (bitmapOnly && !content.empty() && content != "BMP")
    return "c'est une image " + content + ", pas une image bitmap Windows (BMP)";
  // A JPEG saved as "page1.png" gives "JPEG" against "PNG", and the message names both. When they
  // agree, the file is taken as damaged.
  if (!bitmapOnly && !content.empty() && content != ExtensionFormat(path))
    return "c'est une image " + content + " sous un nom en ." +
           QString::fromStdString(ExtensionFormat(path)).toLower().toStdString();
  return bitmapOnly ? "ce n'est pas une image bitmap Windows valide (fichier abîmé ou tronqué)"
                    : "l'image est abîmée ou tronquée";
}

// Korinda finds "Images\Page1.PNG" for "images/page1.png", and "forêt.png" written in
// Windows-1252 for the same name in UTF-8, but other programs and other systems do not: an
// author who shares the story should write the name as it is on disk.
void MediaChecker::CheckSpelling(FileReport& report, size_t index, const std::string& what,
                                 const std::string& folder, const std::string& value) {
  if (value.find('\\') != std::string::npos)
    report.Warning(index, finding::kBackslash,
                   what + Quoted(value) +
                       " utilise « \\ » comme séparateur : Korinda le comprend et l'enfant la "
                       "voit, mais écrivez « / » pour partager l'histoire");
  // Backslashes are turned before looking on disk, so a separator already warned about is not
  // reported again as a spelling difference.
  std::string native = folder + value;
  for (char& c : native)
    if (c == '\\') c = '/';
  if (ExistsAsWritten(native)) return;
  // Expects the resolved path to keep the folder's length, so that what remains is the name as
  // found. Callers make sure beforehand that the file exists.
  const std::string found = ResolveStoryPath(folder + value).substr(folder.size());
  // "images/page1.png" against "Images/Page1.PNG" differs in case only. "forêt.png" in
  // Windows-1252 is one byte shorter than in UTF-8, so it goes to the accent warning.
  if (SameButLetterCase(found, native.substr(folder.size())))
    report.Warning(index, finding::kCaseOnlyMatch,
                   what + Quoted(value) +
                       " n'est trouvée qu'en ignorant les majuscules : Korinda la trouve, mais "
                       "pas forcément ailleurs ; le fichier s'appelle " +
                       Quoted(found));
  else
    report.Warning(index, finding::kAccentFoldedMatch,
                   what + Quoted(value) +
                       " n'est trouvée qu'en ignorant le codage des accents et les majuscules : "
                       "Korinda la trouve, mais pas forcément ailleurs ; le fichier s'appelle " +
                       QuotedOnDisk(found));
}

void MediaChecker::CheckCover(FileReport& report, size_t index, const std::string& folder,
                              const std::string& value) {
  const std::string what = "couverture ";
  const std::string path = folder + value;
  // The empty name is tested first, as the path would then be the folder itself.
  if (value.empty() || !StoryFileExists(path)) {
    report.Error(index, finding::kCoverMissing,
                 what + Quoted(value) + " introuvable : l'histoire ne pourra pas être choisie");
    return;
  }
  CheckSpelling(report, index, what, folder, value);
  try {
    // Declared inside the try block, so standard error is back before the catch block runs;
    // WhyNotLoaded silences it again for itself where needed.
    const QuietStandardError quiet;
    const QImage cover = LoadWindowsBitmap(ResolveStoryPath(path));
    // Another size is only a warning, because the cover does load.
    if (cover.width() != 80 || cover.height() != 80)
      report.Warning(index, finding::kCoverSize,
                     what + Quoted(value) + " de " + SizeText(cover) +
                         " pixels : elle est prévue pour 80 × 80 et ne s'affichera pas comme "
                         "prévu");
  } catch (const PictureError& error) {
    report.Error(index, finding::kCoverUnreadable,
                 what + Quoted(value) + " : " +
                     WhyNotLoaded(ResolveStoryPath(path), error.what(), true) +
                     " ; l'histoire ne pourra pas être choisie");
  }
}

void MediaChecker::CheckPagePicture(FileReport& report, size_t index, int page,
                                    const std::string& folder, const std::string& value) {
  const std::string what = PageWhere(page) + "image ";
  const std::string path = folder + value;
  // Reported apart from a missing file, since there is no name to quote.
  if (value.empty()) {
    report.Error(
        index, finding::kPictureNameEmpty,
        PageWhere(page) + "aucun nom d'image : l'enfant voit encore l'image de la page précédente");
    return;
  }
  if (!StoryFileExists(path)) {
    report.Error(
        index, finding::kPictureMissing,
        what + Quoted(value) + " introuvable : l'enfant voit encore l'image de la page précédente");
    return;
  }
  CheckSpelling(report, index, what, folder, value);
  try {
    const QuietStandardError quiet;
    // Unlike the cover, a page picture may be in any format this loader reads, hence the false
    // given to WhyNotLoaded below.
    const QImage picture = LoadPictureFile(path);
    if (picture.width() != 800 || picture.height() != 600)
      report.Warning(index, finding::kPictureSize,
                     what + Quoted(value) + " de " + SizeText(picture) +
                         " pixels : la page est prévue pour 800 × 600, l'image ne la remplira "
                         "pas exactement");
  } catch (const PictureError& error) {
    report.Error(index, finding::kPictureUnreadable,
                 what + Quoted(value) + " : " +
                     WhyNotLoaded(ResolveStoryPath(path), error.what(), false) +
                     " ; Korinda affiche un message d'erreur et montre encore la page précédente");
  }
}

// An empty narration line is a page meant to be silent; a named file is meant to be heard.
void MediaChecker::CheckNarration(FileReport& report, size_t index, int page,
                                  const std::string& folder, const std::string& value) {
  if (value.empty()) return;
  const std::string what = PageWhere(page) + "narration ";
  const std::string path = folder + value;
  if (!StoryFileExists(path)) {
    report.Error(index, finding::kNarrationMissing,
                 what + Quoted(value) + " introuvable : la page restera muette");
    return;
  }
  CheckSpelling(report, index, what, folder, value);
  try {
    const QuietStandardError quiet;
    Player().SetFileName(path);
    // Opening is enough to learn whether the sound can be read: a failure arrives as MediaError,
    // whose own text is dropped in favour of WhyNotPlayable's French one.
    Player().Open();
  } catch (const MediaError&) {
    report.Error(index, finding::kNarrationUnreadable,
                 what + Quoted(value) + " : " + WhyNotPlayable(ResolveStoryPath(path)) +
                     " ; Korinda affiche un message d'erreur et la page reste muette");
  }
}
