// SPDX-License-Identifier: GPL-3.0-or-later
// The narration as the player reads it: through SDL_mixer, here with SDL's dummy driver.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <QByteArray>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "atelier/voice/OggVorbis.h"
#include "tests/unit/atelier/voice/GeneratedTakes.h"

namespace {

// Opens the mixer before the test body and closes it after, so that the test can encode a
// generated take, have the mixer decode it, and compare length and loudness. The order matters:
// SDL's audio subsystem comes up before the mixer and goes down after it.
class Mixer : public ::testing::Test {
 protected:
  static constexpr int kMixerRate = 44100;

  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_EQ(Mix_OpenAudio(kMixerRate, AUDIO_S16SYS, 1, 1024), 0) << Mix_GetError();
  }
  void TearDown() override {
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
};

TEST_F(Mixer, ReadsTheEncodedVoice) {
  // Recorded at 48 kHz, played at the mixer's 44.1 kHz.
  const atelier::Take take =
      generated::TakeBuilder(48000).Silence(0.3).Voice(1.4).Silence(0.3).Take();
  QByteArray ogg;
  std::string error;
  ASSERT_TRUE(atelier::EncodeOggVorbis(take, ogg, error)) << error;

  int rate = 0, channels = 0;
  Uint16 format = 0;
  ASSERT_NE(Mix_QuerySpec(&rate, &format, &channels), 0);
  ASSERT_EQ(format, AUDIO_S16SYS);
  // The 1 hands the SDL_RWops to the loader, which frees it even on failure; the bytes stay owned
  // by `ogg`. The chunk comes back converted to the mixer's own rate, format and channels.
  Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(ogg.constData(), int(ogg.size())), 1);
  ASSERT_NE(chunk, nullptr) << Mix_GetError();
  const size_t count = chunk->alen / sizeof(int16_t);
  // `count` covers all channels together: 2 s at 44100 Hz in mono is 88200 samples, and 88200 / 1
  // / 44100 gives 2.
  const double seconds = double(count) / channels / rate;
  int loudest = 0;
  for (size_t i = 0; i < count; ++i) {
    int16_t sample;
    std::memcpy(&sample, chunk->abuf + i * sizeof sample, sizeof sample);
    loudest = std::max(loudest, std::abs(int(sample)));
  }
  Mix_FreeChunk(chunk);
  EXPECT_NEAR(seconds, take.Seconds(), 0.01);
  EXPECT_GT(loudest, 6000) << "the voice peaks near 10600";
}

}  // namespace
