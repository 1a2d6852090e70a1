// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDataStream>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/MediaPlayer.h"
#include "platform/speech/SpeechVoice.h"
#include "tests/support/CraftedSounds.h"

namespace {

using crafted::Tone;
using crafted::ToneWav;

constexpr int kDeviceRate = 44100;  // the mixer's device: signed 16-bit stereo

// A voice that makes its whole sound at once: `seconds` of `wave` (sample index -> sample).
class FakeVoice : public SpeechVoice {
 public:
  FakeVoice(int rate, double seconds, std::function<int16_t(int64_t)> wave)
      : rate_(rate), length_(int64_t(rate * seconds)), wave_(std::move(wave)) {}

  std::shared_ptr<SpeechStream> Speak(const std::string& utf8Text) override {
    auto stream = std::make_shared<SpeechStream>();
    Make(*stream, 0, length_);
    stream->AddWord({1, int(utf8Text.size()), 0});
    stream->Finish();
    return stream;
  }
  int SampleRate() const override { return rate_; }
  int64_t Length() const { return length_; }

  // Adds the samples [from, to) of its sound to `stream`.
  void Make(SpeechStream& stream, int64_t from, int64_t to) const {
    std::vector<int16_t> samples;
    for (int64_t i = from; i < to; ++i) samples.push_back(wave_(i));
    stream.Append(samples.data(), samples.size());
  }

 private:
  int rate_;
  int64_t length_;
  std::function<int16_t(int64_t)> wave_;
};

// The disk driver writes what would be heard, in real time, as raw signed 16-bit samples; the
// application's event loop reports the ends and closes the device.
class Voice : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    output_ = new QTemporaryDir;
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", output_->filePath("out.raw").toLocal8Bit());
  }
  static void TearDownTestSuite() { delete output_; }

  void SetUp() override {
    player_.SetOnEnded([this] { ++ends_; });
  }

  static qint64 OutputSize() { return QFileInfo(output_->filePath("out.raw")).size(); }

  // The bytes written from `offset` to `offset + bytes`, waiting for the driver to write them.
  static QByteArray OutputFrom(qint64 offset, qint64 bytes) {
    QElapsedTimer clock;
    clock.start();
    while (OutputSize() < offset + bytes && clock.elapsed() < 10000) {
      QCoreApplication::processEvents();
      QThread::msleep(10);
    }
    QFile file(output_->filePath("out.raw"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    file.seek(offset);
    return file.read(bytes);
  }

  static std::vector<int16_t> Samples(const QByteArray& pcm) {
    std::vector<int16_t> samples;
    for (qsizetype i = 0; i + 1 < pcm.size(); i += 2)
      samples.push_back(int16_t(quint8(pcm[i]) | quint8(pcm[i + 1]) << 8));
    return samples;
  }

  static int Loudest(const QByteArray& pcm) {
    int loudest = 0;
    for (int16_t sample : Samples(pcm)) loudest = std::max(loudest, std::abs(int(sample)));
    return loudest;
  }

  // Handles the application's events until `done` holds (or 10 s have passed).
  static void HandleEventsUntil(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 10000) {
      QCoreApplication::processEvents();
      QThread::msleep(5);
    }
  }
  static void HandleEventsUntilTheDeviceCloses() {
    HandleEventsUntil([] { return !AudioDeviceOpen(); });
  }

  std::string WriteWav(const QString& name, double seconds) {
    QFile file(dir_.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(ToneWav(seconds));
    return file.fileName().toStdString();
  }

  static constexpr qint64 kQuarterSecond = kDeviceRate * 4 / 4;
  static QTemporaryDir* output_;
  int argc_ = 1;
  char name_[28] = "korinda_voice_playback_test";
  char* argv_[2] = {name_, nullptr};
  QCoreApplication app_{argc_, argv_};
  QTemporaryDir dir_;
  TMediaPlayer player_;
  int ends_ = 0;
};
QTemporaryDir* Voice::output_ = nullptr;

// At the device's own rate nothing is resampled: the device gets the voice's samples
// themselves, on both channels, in order.
TEST_F(Voice, TheDeviceGetsTheVoiceSamplesThemselves) {
  const auto ramp = [](int64_t i) { return int16_t(1000 + (i % 500) * 40); };
  FakeVoice voice(kDeviceRate, 1, ramp);
  player_.PlayVoice(voice.Speak("Le petit chat dort."), voice.SampleRate());
  const std::vector<int16_t> heard = Samples(OutputFrom(0, 2 * kQuarterSecond));
  size_t start = 0;
  while (start < heard.size() && heard[start] == 0) ++start;
  ASSERT_LT(start, heard.size()) << "the voice was not heard";
  ASSERT_GE(heard.size() - start, size_t(kDeviceRate / 2));
  for (size_t frame = 0; start + 2 * frame + 1 < heard.size(); ++frame) {
    const int left = heard[start + 2 * frame], right = heard[start + 2 * frame + 1];
    ASSERT_EQ(left, right) << "frame " << frame;
    ASSERT_NEAR(left, ramp(int64_t(frame)), 2) << "frame " << frame;
  }
}

// The voice's own rate is converted to the device's; the play position follows what the device
// gets, and ends at the voice's length, where its end is reported once.
TEST_F(Voice, AVoiceAtItsOwnRateIsHeardToItsEndAndItsEndReportedOnce) {
  FakeVoice voice(22050, 1, Tone(22050));
  player_.PlayVoice(voice.Speak("Le petit chat dort."), voice.SampleRate());
  EXPECT_TRUE(player_.IsPlaying());
  EXPECT_TRUE(AudioDeviceOpen());
  std::vector<int64_t> positions;
  HandleEventsUntil([&] {
    positions.push_back(player_.PlayedSamples());
    return ends_ > 0;
  });
  EXPECT_EQ(ends_, 1);
  EXPECT_FALSE(player_.IsPlaying());
  EXPECT_EQ(player_.PlayedSamples(), voice.Length());
  EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
  EXPECT_TRUE(std::any_of(positions.begin(), positions.end(), [&](int64_t at) {
    return at > 0 && at < voice.Length() / 2;
  })) << "the position did not follow the sound";
  EXPECT_GT(Loudest(OutputFrom(0, kQuarterSecond)), 5000);
  HandleEventsUntilTheDeviceCloses();
  EXPECT_FALSE(AudioDeviceOpen());
  EXPECT_EQ(ends_, 1);
}

// Sound made more slowly than it plays: the voice waits in silence for the rest, and is not
// over until all of it has been made and heard.
TEST_F(Voice, AVoiceWaitsForTheSoundNotMadeYet) {
  FakeVoice voice(22050, 0.6, Tone(22050));
  auto stream = std::make_shared<SpeechStream>();
  voice.Make(*stream, 0, voice.Length() / 3);
  player_.PlayVoice(stream, voice.SampleRate());
  HandleEventsUntil([&] { return stream->SamplesRead() == stream->SamplesMade(); });
  // A quarter of a second more of the device's time, then a tenth of a second of it.
  OutputFrom(OutputSize(), kQuarterSecond);
  EXPECT_EQ(Loudest(OutputFrom(OutputSize(), kQuarterSecond / 10)), 0);
  EXPECT_TRUE(player_.IsPlaying());
  EXPECT_EQ(ends_, 0);
  EXPECT_LE(player_.PlayedSamples(), voice.Length() / 3);

  voice.Make(*stream, voice.Length() / 3, voice.Length());
  stream->Finish();
  EXPECT_GT(Loudest(OutputFrom(OutputSize(), kQuarterSecond / 2)), 5000);
  HandleEventsUntil([&] { return ends_ > 0; });
  EXPECT_EQ(ends_, 1);
  EXPECT_EQ(player_.PlayedSamples(), voice.Length());
}

// What cuts a voice short, and how many ends are reported then: none for the voice itself,
// one when what replaces it plays to its own end.
struct Cut {
  const char* name;
  std::function<void(TMediaPlayer&, SpeechStream&, const std::string& wav)> cut;
  int ends;
};

class CutVoice : public Voice, public ::testing::WithParamInterface<Cut> {};

TEST_P(CutVoice, TheVoiceIsGivenUpAndItsEndNotReported) {
  FakeVoice voice(22050, 5, Tone(22050));
  const std::shared_ptr<SpeechStream> stream = voice.Speak("Il était une fois.");
  player_.PlayVoice(stream, voice.SampleRate());
  HandleEventsUntil([&] { return player_.PlayedSamples() > 0; });
  ASSERT_TRUE(player_.IsPlaying());
  GetParam().cut(player_, *stream, WriteWav("page.wav", 0.3));
  HandleEventsUntil([&] { return ends_ >= GetParam().ends && !AudioDeviceOpen(); });
  EXPECT_FALSE(AudioDeviceOpen());
  EXPECT_FALSE(player_.IsPlaying());
  EXPECT_EQ(ends_, GetParam().ends);
  EXPECT_TRUE(stream->Cancelled());
  EXPECT_LT(stream->SamplesRead(), voice.Length());
}

INSTANTIATE_TEST_SUITE_P(
    Voice, CutVoice,
    ::testing::Values(
        Cut{"Stop", [](TMediaPlayer& player, SpeechStream&, const std::string&) { player.Stop(); },
            0},
        Cut{"StreamCancelled",
            [](TMediaPlayer&, SpeechStream& stream, const std::string&) { stream.Cancel(); }, 0},
        Cut{"Open",
            [](TMediaPlayer& player, SpeechStream&, const std::string& wav) {
              player.SetFileName(wav);
              player.Open();
              EXPECT_FALSE(player.IsPlaying());
            },
            0},
        Cut{"PlayAFile",
            [](TMediaPlayer& player, SpeechStream&, const std::string& wav) {
              player.SetFileName(wav);
              player.Open();
              player.Play();
            },
            1},
        Cut{"PlayAnotherVoice",
            [](TMediaPlayer& player, SpeechStream&, const std::string&) {
              FakeVoice next(22050, 0.3, Tone(22050));
              player.PlayVoice(next.Speak("Fin."), next.SampleRate());
              EXPECT_TRUE(player.IsPlaying());
            },
            1}),
    [](const ::testing::TestParamInfo<Cut>& info) { return info.param.name; });

// A recorded narration after a voice plays as before, with its own end.
TEST_F(Voice, ARecordedNarrationPlaysAfterAVoice) {
  FakeVoice voice(22050, 0.3, Tone(22050));
  player_.PlayVoice(voice.Speak("Le chat."), voice.SampleRate());
  HandleEventsUntil([this] { return ends_ > 0; });
  HandleEventsUntilTheDeviceCloses();
  player_.SetFileName(WriteWav("page.wav", 0.5));
  player_.Open();
  player_.Play();
  EXPECT_TRUE(player_.IsPlaying());
  EXPECT_GT(Loudest(OutputFrom(OutputSize(), kQuarterSecond)), 5000);
  HandleEventsUntil([this] { return ends_ > 1; });
  EXPECT_EQ(ends_, 2);
}

}  // namespace
