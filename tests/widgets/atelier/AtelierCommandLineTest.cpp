// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "atelier/window/AtelierCommandLine.h"
#include "tests/support/TempDir.h"

using atelier::AtelierCommandLine;
using atelier::ParseAtelierCommandLine;
using Action = AtelierCommandLine::Action;

// Feeds ParseAtelierCommandLine a table of argument lists and checks the action, pictures and
// story it gives back. Several pictures or one story make a Run, while two stories, or a picture
// beside a story, are Wrong. The pictures and the story are compared for Run alone, so the empty
// columns of the other rows state nothing about the result.
TEST(AtelierCommandLine, PicturesStoriesAndWrongArguments) {
  TempDir folder("korinda-atelier-line");
  const std::string storyFolder = folder.Folder("conte");
  struct Case {
    std::vector<std::string> arguments;
    Action action;
    std::vector<std::string> pictures;
    std::string story;
  } cases[] = {
      {{}, Action::Run, {}, ""},
      {{"b.png", "a.JPG", "c.jpeg", "d.bmp"},
       Action::Run,
       {"b.png", "a.JPG", "c.jpeg", "d.bmp"},
       ""},
      {{"conte.KRN"}, Action::Run, {}, "conte.KRN"},
      {{"contes.zip"}, Action::Run, {}, "contes.zip"},
      {{storyFolder}, Action::Run, {}, storyFolder},
      {{"--", "-dessin.png"}, Action::Run, {"-dessin.png"}, ""},
      {{"a.png", "--help"}, Action::Help, {}, ""},
      {{"-v"}, Action::Version, {}, ""},
      {{"--inconnue"}, Action::Wrong, {}, ""},
      {{"notes.txt"}, Action::Wrong, {}, ""},
      {{"a.krn", "b.zip"}, Action::Wrong, {}, ""},
      {{"a.png", "b.zip"}, Action::Wrong, {}, ""},
  };
  for (const Case& c : cases) {
    const AtelierCommandLine line = ParseAtelierCommandLine(c.arguments);
    // front() on an empty vector is undefined, so the row without arguments needs a label of its
    // own.
    SCOPED_TRACE(c.arguments.empty() ? "(none)" : c.arguments.front());
    EXPECT_EQ(line.action, c.action);
    if (c.action == Action::Wrong) {
      // rfind from position 0 can match only at the very start, so this asks whether the message
      // begins with the program's name.
      EXPECT_EQ(line.wrong.rfind("korinda-atelier : ", 0), 0u) << line.wrong;
      continue;
    }
    if (c.action != Action::Run) continue;
    EXPECT_EQ(line.pictures, c.pictures);
    EXPECT_EQ(line.story, c.story);
  }
}
