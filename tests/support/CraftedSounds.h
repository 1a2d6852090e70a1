// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Sounds made in memory for the narration and voice tests.
#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <cmath>
#include <cstdint>
#include <functional>

namespace crafted {

// A mono signed 16-bit WAV file of `frames` samples at `rate`, sample i being `sample(i)`.
inline QByteArray MonoWave(int rate, int frames, const std::function<int16_t(int64_t)>& sample) {
  QByteArray wav;
  QDataStream out(&wav, QIODevice::WriteOnly);
  out.setByteOrder(QDataStream::LittleEndian);
  out.writeRawData("RIFF", 4);
  out << quint32(36 + frames * 2);
  out.writeRawData("WAVEfmt ", 8);
  out << quint32(16) << quint16(1) << quint16(1) << quint32(rate) << quint32(rate * 2) << quint16(2)
      << quint16(16);
  out.writeRawData("data", 4);
  out << quint32(frames * 2);
  for (int i = 0; i < frames; ++i) out << qint16(sample(i));
  return wav;
}

// A 440 Hz tone's samples at `rate`.
inline std::function<int16_t(int64_t)> Tone(int rate) {
  return [rate](int64_t i) { return int16_t(12000 * std::sin(2 * M_PI * 440 * double(i) / rate)); };
}

// A mono 16-bit WAV file of a 440 Hz tone at 22050 Hz, for a recorded narration.
inline QByteArray ToneWav(double seconds) {
  const int rate = 22050;
  return MonoWave(rate, int(rate * seconds), Tone(rate));
}

}  // namespace crafted
