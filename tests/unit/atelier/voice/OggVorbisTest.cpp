// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <QByteArray>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "atelier/voice/OggVorbis.h"
#include "tests/unit/atelier/voice/GeneratedTakes.h"

namespace {

using atelier::Take;
using generated::TakeBuilder;

// An Ogg Vorbis file decoded from memory by libvorbisfile.
struct Decoded {
  bool opened = false;
  int channels = 0;
  long rate = 0;
  std::vector<float> samples;  // the first channel
};

// The data source behind Read: the bytes are borrowed, so the array must outlive the reader, and
// `at` is the offset of the next byte to hand out.
struct Reader {
  const QByteArray& bytes;
  qsizetype at = 0;
};

// Works like fread, as libvorbisfile expects: it copies at most what is left, moves `at` on, and
// returns the number of whole items. With 100 bytes left, a request for 4096 items of size 1 gives
// 100, and the next one gives 0, which ends the stream.
size_t Read(void* to, size_t size, size_t count, void* source) {
  auto* reader = static_cast<Reader*>(source);
  const size_t bytes = std::min<size_t>(size * count, size_t(reader->bytes.size() - reader->at));
  std::memcpy(to, reader->bytes.constData() + reader->at, bytes);
  reader->at += qsizetype(bytes);
  return size ? bytes / size : 0;
}

Decoded Decode(const QByteArray& ogg) {
  Decoded decoded;
  Reader reader{ogg};
  OggVorbis_File file;
  // Not seekable: the stream is read from its start to its end.
  if (ov_open_callbacks(&reader, &file, nullptr, 0, {Read, nullptr, nullptr, nullptr}) != 0)
    return decoded;
  decoded.opened = true;
  // -1 asks for the current stream. The info belongs to `file`, so its values are copied out
  // before ov_clear.
  const vorbis_info* info = ov_info(&file, -1);
  decoded.channels = info->channels;
  decoded.rate = info->rate;
  for (;;) {
    float** pcm = nullptr;
    int section = 0;
    const long count = ov_read_float(&file, &pcm, 4096, &section);
    // 0 is the end of the stream and a negative count an error. Both stop the loop, so a damaged
    // stream shows up as too few samples.
    if (count <= 0) break;
    // The buffers belong to the decoder and hold until the next read, hence the copy.
    decoded.samples.insert(decoded.samples.end(), pcm[0], pcm[0] + count);
  }
  ov_clear(&file);
  return decoded;
}

class Encode : public ::testing::TestWithParam<int> {};

TEST_P(Encode, GivesBackTheVoiceAtItsRateAndLength) {
  const int rate = GetParam();
  const Take take = TakeBuilder(rate).Silence(0.2).Voice(1.3).Silence(0.2).Take();
  QByteArray ogg;
  std::string error;
  ASSERT_TRUE(atelier::EncodeOggVorbis(take, ogg, error)) << error;
  EXPECT_TRUE(ogg.startsWith("OggS"));
  const Decoded decoded = Decode(ogg);
  ASSERT_TRUE(decoded.opened);
  EXPECT_EQ(decoded.channels, 1);
  EXPECT_EQ(decoded.rate, rate);
  // Fatal, because the loop below indexes both sample lists with the same i.
  ASSERT_EQ(decoded.samples.size(), take.samples.size());
  // The same sound, not silence nor noise: close to the original, sample for sample.
  double signal = 0, difference = 0;
  for (size_t i = 0; i < take.samples.size(); ++i) {
    // Brings 16-bit samples to the decoder's float scale, where full scale is 1: 16384 becomes
    // 0.5.
    const double original = take.samples[i] / 32768.0;
    signal += original * original;
    difference += (decoded.samples[i] - original) * (decoded.samples[i] - original);
  }
  EXPECT_GT(signal, 0.0);
  // Noise at a twentieth of the signal's energy is 10 * log10(20), about 13 dB.
  EXPECT_LT(difference, signal * 0.05) << "signal to noise under 13 dB";
}

INSTANTIATE_TEST_SUITE_P(Rates, Encode, ::testing::Values(16000, 22050, 44100, 48000));

TEST(EncodeOggVorbis, RefusesAnEmptyTakeInFrench) {
  // Filled beforehand, so that the check below proves a refusal clears the output.
  QByteArray ogg = "left over";
  std::string error;
  EXPECT_FALSE(atelier::EncodeOggVorbis(Take{{}, 44100}, ogg, error));
  EXPECT_TRUE(ogg.isEmpty());
  EXPECT_NE(error.find("vide"), std::string::npos) << error;
}

TEST(EncodeOggVorbis, RefusesARateTheEncoderCannotTake) {
  QByteArray ogg;
  std::string error;
  // A thousand samples that are not silent, so that the rate is what gets refused and not an empty
  // take.
  EXPECT_FALSE(atelier::EncodeOggVorbis(Take{std::vector<int16_t>(1000, 500), 384000}, ogg, error));
  EXPECT_TRUE(ogg.isEmpty());
  EXPECT_NE(error.find("384000 Hz"), std::string::npos) << error;
}

}  // namespace
