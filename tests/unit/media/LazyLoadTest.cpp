// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <fstream>
#include <string>

#include "platform/MediaPlayer.h"

namespace {

// Whether a shared library whose file name holds `name` is mapped into this process.
bool Loaded(const char* name) {
  QFile maps(QStringLiteral("/proc/self/maps"));
  return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
}

// The only test of its program, so that nothing has used sound before it. The program starts
// without the sound libraries; counting the devices (started early) loads SDL alone, and the
// mixer with its codecs comes with the first narration opened.
TEST(LazySound, TheMixerIsLoadedByTheFirstNarrationOnly) {
  EXPECT_FALSE(Loaded("libSDL2-2.0"));
  EXPECT_FALSE(Loaded("libSDL2_mixer"));
  StartCountingSoundDevices();
  EXPECT_EQ(WaveOutDeviceCount(), 1);
  EXPECT_EQ(WaveOutDeviceCount(), 1);
  EXPECT_TRUE(Loaded("libSDL2-2.0"));
  EXPECT_FALSE(Loaded("libSDL2_mixer"));

  QTemporaryDir dir;
  qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(dir.filePath(QStringLiteral("out.raw"))));
  // A WAV header and a moment of silence.
  const std::string path = dir.filePath(QStringLiteral("page.wav")).toStdString();
  std::ofstream wav(path, std::ios::binary);
  const unsigned char header[44] = {'R', 'I', 'F',  'F',  36 + 200, 0,   0,    0,    'W', 'A', 'V',
                                    'E', 'f', 'm',  't',  ' ',      16,  0,    0,    0,   1,   0,
                                    1,   0,   0x22, 0x56, 0,        0,   0x44, 0xac, 0,   0,   2,
                                    0,   16,  0,    'd',  'a',      't', 'a',  200,  0,   0,   0};
  wav.write(reinterpret_cast<const char*>(header), sizeof header);
  wav << std::string(200, '\0');
  wav.close();
  TMediaPlayer player;
  player.SetFileName(path);
  player.Open();
  EXPECT_TRUE(player.IsOpen());
  EXPECT_TRUE(Loaded("libSDL2_mixer"));
}

}  // namespace
