// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include "MainWindowTestSupport.h"
#include "platform/Screen.h"
#include "story/CurrentStory.h"
#include "ui/main/Principal.h"

// The main window made over a program folder of the test's own, on a 1024 x 768 screen of
// depth 32, with its services recorded.
class MainWindowFixture : public ::testing::Test {
 protected:
  StoryFolder folder;
  ServiceLog log;
  CurrentStory story;
  FixedScreen screen{32, 1024, 768};
  TForm1 form{story, screen, RecordingServices(log, folder.Path())};
};
