// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/MediaPlayer.h"
#include "platform/speech/SpeechStream.h"

namespace {

// Run with an audio driver that does not exist, as on a machine without sound: the voice fails
// as a narration's Open does, with a message, and nothing plays.
TEST(VoiceWithoutAudio, FailsWithAMessageAndNothingPlays) {
  auto stream = std::make_shared<SpeechStream>();
  const std::vector<int16_t> sound(22050, 1000);
  stream->Append(sound.data(), sound.size());
  stream->Finish();
  TMediaPlayer player;
  try {
    player.PlayVoice(stream, 22050);
    FAIL() << "played without audio";
  } catch (const MediaError& error) {
    EXPECT_EQ(std::string(error.what()).rfind("Impossible d'ouvrir la sortie son", 0), 0u)
        << error.what();
  }
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_FALSE(AudioDeviceOpen());
  EXPECT_EQ(player.PlayedSamples(), 0);
  EXPECT_NO_THROW(player.Stop());
  // A voice that could not be made plays nothing, without a word.
  EXPECT_NO_THROW(player.PlayVoice(nullptr, 0));
  EXPECT_FALSE(player.IsPlaying());
}

}  // namespace
