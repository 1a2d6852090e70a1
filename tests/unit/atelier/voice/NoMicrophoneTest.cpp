// SPDX-License-Identifier: GPL-3.0-or-later
// Run with an audio driver that has no microphone: "dummy" (whose capture device is only
// silence) or one that cannot start.
#include <gtest/gtest.h>

#include <string>

#include "atelier/voice/Microphones.h"
#include "atelier/voice/VoiceRecorder.h"

namespace {

// NO_MICROPHONE names the suite after the driver the program is run with.
TEST(NO_MICROPHONE, ListsNoneAndCannotRecord) {
  EXPECT_TRUE(atelier::Microphones().empty());
  atelier::VoiceRecorder recorder;
  std::string error;
  EXPECT_FALSE(recorder.Start("", error));
  EXPECT_EQ(error, atelier::NoMicrophoneMessage());
  EXPECT_NE(error.find("Aucun micro"), std::string::npos) << error;
  EXPECT_FALSE(recorder.Recording());
  EXPECT_TRUE(recorder.Stop().samples.empty());
}

}  // namespace
