// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <array>
#include <string>
#include <vector>

// The story a class is making, as the maker holds it before it is written: every text in
// Windows-1252 bytes (see StoryText.h), every picture and sound where the author took it.
namespace atelier {

// A picture: a PNG, JPEG or BMP file, or the bytes of one (pasted, taken from a camera).
// Empty when neither is given.
struct PictureSource {
  std::string file;  // a path on disk
  QByteArray data;   // the encoded picture, when there is no file
  // When the source is empty: the name an opened story gave a picture that is missing or
  // cannot be shown, written back as the story file had it (Windows-1252, '\' kept), without
  // a file of its own (see StoryOpen.h).
  std::string keptName{};

  bool Empty() const { return file.empty() && data.isEmpty(); }
  bool operator==(const PictureSource&) const = default;
};

// A recorded narration: a sound file (WAV, OGG, FLAC, MP3), or its bytes with the extension
// that says their format ("ogg", "wav"…). Empty when the page is silent.
struct NarrationSource {
  std::string file;
  QByteArray data;
  std::string extension;  // for `data`: lower case, without the point
  // When the source is empty: the name of a narration an opened story gave that is missing
  // or cannot be played, kept as for PictureSource::keptName.
  std::string keptName{};

  bool Empty() const { return file.empty() && data.isEmpty(); }
  bool operator==(const NarrationSource&) const = default;
};

inline constexpr int kLinesPerPage = 3;

struct DraftPage {
  PictureSource picture;
  std::array<std::string, kLinesPerPage> lines;  // Windows-1252; empty lines are allowed
  NarrationSource narration;
  // When each text line ends in the narration, in seconds (none to three, never
  // decreasing); written only when the page has a narration.
  std::vector<double> lineEnds;

  bool operator==(const DraftPage&) const = default;
};

struct StoryDraft {
  std::string title;                     // Windows-1252
  std::vector<std::string> description;  // Windows-1252, one entry a line
  PictureSource cover;                   // empty: made from the first page's picture
  std::vector<DraftPage> pages;

  bool operator==(const StoryDraft&) const = default;
};

}  // namespace atelier
