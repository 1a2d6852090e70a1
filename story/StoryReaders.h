// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "story/CurrentStory.h"

// What LoadStorySummary fills besides CurrentStory: the main window's description and cover.
// Each call happens as soon as the section has been read.
class StorySummarySink {
 public:
  virtual ~StorySummarySink() = default;
  virtual void ClearDescription() = 0;
  virtual void AppendDescriptionLine(const std::string& line) = 0;
  // Loads the file at `path` (a story-file path, resolved by the callee) as a Windows bitmap;
  // throws (any std::exception) when it is missing, unreadable or not a valid bitmap.
  virtual void LoadCover(const std::string& path) = 0;
};

// Every "[TITLE]" value of the file, handed to `addTitle` in file order as soon as it is read.
// Throws InOutError when the file cannot be opened or read.
void ReadStoryTitles(const std::string& path,
                     const std::function<void(const std::string&)>& addTitle);

// The same, from a reader already open.
class LineReader;
void ReadStoryTitles(LineReader& reader, const std::function<void(const std::string&)>& addTitle);

// The value of the last "[TITLE]" section of the file; empty when it has none.
// Throws InOutError when the file cannot be opened or read.
std::string ReadLastStoryTitle(const std::string& path);

// Acts on "[TITLE]", "[COMMENT]", "[PICTURE]" and "[PAGECOUNT]" as each is read: the
// description and cover go to `sink`; the page count sets story.PageCount then
// story.PageNumber = 1. Throws InOutError, ConvertError (invalid page count: the scan stops,
// the counts keep their values) or whatever sink.LoadCover throws.
void LoadStorySummary(const std::string& path, StorySummarySink& sink, CurrentStory& story);

// Overwrites the six page-record fields of `story` with the last record of page n found in
// story.StoryFile; leaves them unchanged when there is none. Throws InOutError.
void ReadPageRecord(int32_t n, CurrentStory& story);

// The page-count syntax: leading spaces, then [+-]digits, or $/x/X/0x/0X and up to eight
// significant hexadecimal digits read as signed 32 bits; nothing after. Throws ConvertError.
int32_t StrToInt(const std::string& text);
