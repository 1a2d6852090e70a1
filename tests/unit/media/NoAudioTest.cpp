// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>

#include "platform/MediaPlayer.h"

namespace {

// Run with an audio driver that does not exist, as on a machine without sound.
TEST(NoAudio, NoDeviceIsCountedAndOpenFailsWithAMessage) {
  StartCountingSoundDevices();
  EXPECT_EQ(WaveOutDeviceCount(), 0);
  EXPECT_EQ(WaveOutDeviceCount(), 0);
  QTemporaryDir dir;
  const std::string path = dir.filePath("page.wav").toStdString();
  std::ofstream(path) << "RIFF";
  TMediaPlayer player;
  player.SetFileName(path);
  try {
    player.Open();
    FAIL() << "opened without audio";
  } catch (const MediaError& error) {
    EXPECT_STRNE(error.what(), "");
  }
  EXPECT_FALSE(player.IsOpen());
  EXPECT_NO_THROW(player.Stop());
}

}  // namespace
