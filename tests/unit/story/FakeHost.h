// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/files/FilePaths.h"
#include "story/Catalogue.h"

using Lines = std::vector<std::string>;

// Stands in for the main window: a title list with a selected entry, a description and a
// cover that loads only files that exist.
class FakeHost : public CatalogueHost {
 public:
  void ProcessMessages() override {
    ++messageRounds;
    if (onMessages) onMessages();
  }
  void AppendTitle(const std::string& title) override { titles.push_back(title); }
  std::string CurrentTitle() override { return current; }
  void ClearDescription() override { description.clear(); }
  void AppendDescriptionLine(const std::string& line) override { description.push_back(line); }
  void LoadCover(const std::string& path) override {
    if (!StoryFileExists(path)) throw std::runtime_error("no bitmap at " + path);
    cover = path;
  }

  Lines titles;
  std::string current;
  Lines description;
  std::string cover;
  int messageRounds = 0;
  std::function<void()> onMessages;
};

// A story file with the given title lines (none when empty) and a one-line description.
inline std::string Story(const Lines& titles, const std::string& description,
                         const std::string& rest = "") {
  std::string text;
  for (const auto& t : titles) text += "[TITLE]\r\n" + t + "\r\n";
  return text + "[COMMENT]\r\n" + description + "\r\n\r\n" + rest;
}
