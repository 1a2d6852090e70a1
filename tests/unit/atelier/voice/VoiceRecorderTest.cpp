// SPDX-License-Identifier: GPL-3.0-or-later
// SDL's disk driver stands for the microphone: it reads the file named by SDL_DISKAUDIOFILEIN
// as raw samples in the format the device was opened with, one block at a time in real
// time, then gives silence.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <functional>
#include <string>

#include "atelier/voice/Microphones.h"
#include "atelier/voice/VoiceRecorder.h"
#include "tests/unit/atelier/voice/GeneratedTakes.h"

namespace {

using atelier::Take;
using atelier::VoiceRecorder;

// Waits until `done` holds, for at most half a minute (a machine under load); says whether it
// did.
bool WaitUntil(const std::function<bool()>& done) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > 30000) return false;
    QThread::msleep(5);
  }
  return true;
}

class Recorder : public ::testing::Test {
 protected:
  // Makes the disk driver's microphone hear `take`.
  void Hear(const Take& take) {
    QFile file(dir_.filePath("microphone.raw"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(take.samples.data()),
               qint64(take.samples.size() * sizeof(int16_t)));
  }

  void SetUp() override {
    qputenv("SDL_DISKAUDIOFILEIN", dir_.filePath("microphone.raw").toLocal8Bit());
  }

  QTemporaryDir dir_;
};

TEST_F(Recorder, ListsTheDiskDriversCaptureDeviceAsTheDefault) {
  const std::vector<atelier::Microphone> microphones = atelier::Microphones();
  ASSERT_EQ(microphones.size(), 1u);
  EXPECT_TRUE(microphones[0].isDefault);
  EXPECT_FALSE(microphones[0].name.empty());
}

TEST_F(Recorder, RecordsWhatTheMicrophoneHearsTrimmed) {
  const int rate = VoiceRecorder::kWantedRate;
  const Take heard = generated::TakeBuilder(rate).Silence(0.5).Voice(1.0).Silence(0.5).Take();
  Hear(heard);

  VoiceRecorder recorder;
  std::string error;
  ASSERT_TRUE(recorder.Start(atelier::Microphones().at(0).name, error)) << error;
  EXPECT_TRUE(recorder.Recording());
  // The meter follows the voice, then the silence after it.
  EXPECT_TRUE(WaitUntil([&] { return recorder.Level() > 0.2f; })) << recorder.Level();
  EXPECT_TRUE(WaitUntil([&] { return recorder.Seconds() >= heard.Seconds() + 0.2; }))
      << recorder.Seconds() << " s recorded";
  EXPECT_TRUE(WaitUntil([&] { return recorder.Level() == 0.0f; })) << recorder.Level();
  const Take take = recorder.Stop();
  EXPECT_FALSE(recorder.Recording());
  EXPECT_EQ(recorder.Level(), 0.0f);

  // The disk driver gives the rate asked for. What is kept is the voice with its margins,
  // sample for sample as it was heard.
  ASSERT_EQ(take.rate, rate);
  const auto loud = [](int16_t s) { return s != 0; };
  const auto firstInTake = std::find_if(take.samples.begin(), take.samples.end(), loud);
  const auto firstHeard = std::find_if(heard.samples.begin(), heard.samples.end(), loud);
  ASSERT_NE(firstInTake, take.samples.end());
  const ptrdiff_t begin =
      (firstHeard - heard.samples.begin()) - (firstInTake - take.samples.begin());
  const ptrdiff_t end = begin + ptrdiff_t(take.samples.size());
  const double margin = atelier::kMarginSeconds;
  EXPECT_NEAR(double(begin) / rate, 0.5 - margin, 0.002);
  EXPECT_NEAR(double(end) / rate, 1.5 + margin, 0.002);
  ASSERT_GE(begin, 0);
  ASSERT_LE(end, ptrdiff_t(heard.samples.size()));
  EXPECT_TRUE(std::equal(take.samples.begin(), take.samples.end(), heard.samples.begin() + begin));
}

TEST_F(Recorder, StartsOneTakeAtATime) {
  Hear(generated::TakeBuilder(VoiceRecorder::kWantedRate).Silence(0.1).Take());
  VoiceRecorder recorder;
  std::string error;
  ASSERT_TRUE(recorder.Start("", error)) << error;
  EXPECT_FALSE(recorder.Start("", error));
  EXPECT_NE(error.find("déjà"), std::string::npos) << error;
  EXPECT_TRUE(recorder.Recording());
  // Only silence was heard.
  EXPECT_TRUE(recorder.Stop().samples.empty());
  // The device was closed: a new take can start.
  EXPECT_TRUE(recorder.Start("", error)) << error;
}

TEST_F(Recorder, SaysInFrenchWhenTheMicrophoneCannotBeOpened) {
  // The disk driver takes any other name for the file to read, here one that is not there.
  VoiceRecorder recorder;
  std::string error;
  EXPECT_FALSE(recorder.Start(dir_.filePath("unplugged").toStdString(), error));
  EXPECT_NE(error.find("n'a pas pu être ouvert"), std::string::npos) << error;
  EXPECT_FALSE(recorder.Recording());
}

}  // namespace
