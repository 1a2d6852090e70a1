// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <cmath>
#include <functional>

#include "platform/MediaPlayer.h"
#include "tests/support/CraftedSounds.h"
#include "tests/unit/archive/ZipWriter.h"

namespace {

using crafted::ToneWav;

// The disk driver writes what would be heard, in real time, as raw signed 16-bit samples.
class Narration : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    output_ = new QTemporaryDir;
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", output_->filePath("out.raw").toLocal8Bit());
  }
  static void TearDownTestSuite() { delete output_; }

  std::string Write(const QString& name, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(dir_.filePath(name)).path());
    QFile file(dir_.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return dir_.filePath(name).toStdString();
  }

  static qint64 OutputSize() { return QFileInfo(output_->filePath("out.raw")).size(); }

  // The next `bytes` bytes written from `offset` on, waiting for the driver to write them.
  static QByteArray OutputFrom(qint64 offset, qint64 bytes) {
    QElapsedTimer clock;
    clock.start();
    while (OutputSize() < offset + bytes && clock.elapsed() < 10000) QThread::msleep(10);
    QFile file(output_->filePath("out.raw"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    file.seek(offset);
    return file.read(bytes);
  }

  static int Loudest(const QByteArray& pcm) {
    int loudest = 0;
    for (qsizetype i = 0; i + 1 < pcm.size(); i += 2) {
      const qint16 s = qint16(quint8(pcm[i]) | quint8(pcm[i + 1]) << 8);
      loudest = std::max(loudest, std::abs(int(s)));
    }
    return loudest;
  }

  static constexpr qint64 kQuarterSecond = 44100 * 4 / 4;  // stereo 16-bit at 44.1 kHz
  static QTemporaryDir* output_;
  QTemporaryDir dir_;
};
QTemporaryDir* Narration::output_ = nullptr;

TEST_F(Narration, PlaysAfterOpenAndFallsSilentAfterStop) {
  TMediaPlayer player;
  player.SetFileName(Write("page1.wav", ToneWav(5)));
  player.Open();
  EXPECT_TRUE(player.IsOpen());
  player.Play();
  EXPECT_GT(Loudest(OutputFrom(OutputSize(), kQuarterSecond)), 5000);
  player.Stop();
  // What the device had already mixed may still come out; after that, silence.
  OutputFrom(OutputSize(), kQuarterSecond);
  EXPECT_EQ(Loudest(OutputFrom(OutputSize(), kQuarterSecond)), 0);
  EXPECT_TRUE(player.IsOpen());
}

TEST_F(Narration, OpensAWindowsPathInAnotherCase) {
  Write("Sons/Page1.WAV", ToneWav(0.2));
  TMediaPlayer player;
  player.SetFileName(dir_.path().toStdString() + "/sons\\page1.wav");
  EXPECT_NO_THROW(player.Open());
}

TEST_F(Narration, FailedOpenCarriesTheMessageAndLeavesNothingOpen) {
  TMediaPlayer player;
  player.SetFileName(Write("good.wav", ToneWav(0.2)));
  player.Open();
  for (const std::string& bad :
       {Write("text.wav", "not a sound at all"), dir_.filePath("missing.wav").toStdString()}) {
    player.SetFileName(bad);
    try {
      player.Open();
      FAIL() << bad;
    } catch (const MediaError& error) {
      EXPECT_STRNE(error.what(), "");
    }
    EXPECT_FALSE(player.IsOpen());
    try {
      player.Play();
      FAIL() << "played with nothing open";
    } catch (const MediaError& error) {
      EXPECT_STREQ(error.what(), "Aucun périphérique MCI ouvert");
    }
    EXPECT_NO_THROW(player.Stop());
  }
}

TEST_F(Narration, RefusesAFifoWithoutWaitingForAWriter) {
  const std::string fifo = dir_.filePath("page.wav").toStdString();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  TMediaPlayer player;
  player.SetFileName(fifo);
  EXPECT_THROW(player.Open(), MediaError);
  EXPECT_FALSE(player.IsOpen());
}

TEST_F(Narration, StopWithNothingOpenIsHarmless) {
  TMediaPlayer player;
  EXPECT_FALSE(player.IsOpen());
  EXPECT_NO_THROW(player.Stop());
  EXPECT_THROW(player.Play(), MediaError);
}

TEST_F(Narration, TheDiskDeviceCountsAsOne) {
  EXPECT_EQ(WaveOutDeviceCount(), 1);
}

// While nothing plays, the event loop closes the device; the file stays open and plays again.
class IdleNarration : public Narration {
 protected:
  // Handles the application's events until the device is closed (or 10 s have passed).
  static void HandleEventsUntilTheDeviceCloses() {
    QElapsedTimer clock;
    clock.start();
    while (AudioDeviceOpen() && clock.elapsed() < 10000) {
      QCoreApplication::processEvents();
      QThread::msleep(10);
    }
  }

  int argc_ = 1;
  char name_[20] = "korinda_media_test";
  char* argv_[2] = {name_, nullptr};
  QCoreApplication app_{argc_, argv_};
};

TEST_F(IdleNarration, TheDeviceClosesWhenTheNarrationEndsAndOpensAgainToPlayIt) {
  TMediaPlayer player;
  player.SetFileName(Write("short.wav", ToneWav(0.3)));
  player.Open();
  player.Play();
  EXPECT_TRUE(AudioDeviceOpen());
  HandleEventsUntilTheDeviceCloses();
  EXPECT_FALSE(AudioDeviceOpen());
  EXPECT_TRUE(player.IsOpen());
  player.Play();
  EXPECT_TRUE(AudioDeviceOpen());
  EXPECT_GT(Loudest(OutputFrom(OutputSize(), kQuarterSecond / 2)), 5000);
}

TEST_F(IdleNarration, TheDeviceClosesAfterStopAndOpenOpensItAgain) {
  TMediaPlayer player;
  player.SetFileName(Write("long.wav", ToneWav(5)));
  player.Open();
  player.Play();
  EXPECT_GT(Loudest(OutputFrom(OutputSize(), kQuarterSecond)), 5000);
  player.Stop();
  HandleEventsUntilTheDeviceCloses();
  EXPECT_FALSE(AudioDeviceOpen());
  EXPECT_TRUE(player.IsOpen());
  player.Open();
  EXPECT_TRUE(AudioDeviceOpen());
  player.Play();
  EXPECT_GT(Loudest(OutputFrom(OutputSize(), kQuarterSecond)), 5000);
}

TEST_F(IdleNarration, ANarrationStartedAgainKeepsTheDeviceOpen) {
  TMediaPlayer player;
  player.SetFileName(Write("long.wav", ToneWav(5)));
  player.Open();
  player.Play();
  // Stopping posts the closing; playing again before the event loop runs cancels it.
  player.Stop();
  player.Play();
  QCoreApplication::processEvents();
  EXPECT_TRUE(AudioDeviceOpen());
  EXPECT_GT(Loudest(OutputFrom(OutputSize(), kQuarterSecond)), 5000);
  player.Stop();
}

// The end of a narration is told to the application's thread, once, and only when the
// narration played to its end.
class NarrationEnd : public IdleNarration {
 protected:
  // Handles the application's events until `done` holds (or 10 s have passed).
  static void HandleEventsUntil(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 10000) {
      QCoreApplication::processEvents();
      QThread::msleep(10);
    }
  }

  int ends_ = 0;
};

TEST_F(NarrationEnd, ANarrationPlayedToItsEndIsReportedOnce) {
  TMediaPlayer player;
  player.SetOnEnded([this] { ++ends_; });
  player.SetFileName(Write("short.wav", ToneWav(0.3)));
  player.Open();
  player.Play();
  EXPECT_TRUE(player.IsPlaying());
  HandleEventsUntil([this] { return ends_ > 0; });
  EXPECT_EQ(ends_, 1);
  EXPECT_FALSE(player.IsPlaying());
  HandleEventsUntilTheDeviceCloses();
  EXPECT_EQ(ends_, 1);
}

TEST_F(NarrationEnd, NarrationsCutShortAreNotReported) {
  TMediaPlayer player;
  player.SetOnEnded([this] { ++ends_; });
  player.SetFileName(Write("long.wav", ToneWav(5)));
  player.Open();
  player.Play();
  player.Stop();  // the reader turned the page
  EXPECT_FALSE(player.IsPlaying());
  HandleEventsUntilTheDeviceCloses();
  player.Play();
  player.Open();  // the next page's narration replaces it
  EXPECT_FALSE(player.IsPlaying());
  HandleEventsUntilTheDeviceCloses();
  EXPECT_EQ(ends_, 0);
}

// Played again before its end (Space): only the second playing's end is reported.
TEST_F(NarrationEnd, ANarrationPlayedAgainIsReportedAtItsOwnEnd) {
  TMediaPlayer player;
  player.SetOnEnded([this] { ++ends_; });
  player.SetFileName(Write("short.wav", ToneWav(0.3)));
  player.Open();
  player.Play();
  player.Play();
  HandleEventsUntil([this] { return ends_ > 0; });
  HandleEventsUntilTheDeviceCloses();
  EXPECT_EQ(ends_, 1);
}

std::string OpenMessage(TMediaPlayer& player, const std::string& path) {
  player.SetFileName(path);
  try {
    player.Open();
  } catch (const MediaError& error) {
    return error.what();
  }
  return "opened";
}

// The message names the sound file and says in French what is wrong; the media library's
// own words come only after, as a detail.
TEST_F(Narration, FailedOpenSaysWhyInFrench) {
  TMediaPlayer player;
  const std::string missing = dir_.filePath("absent.wav").toStdString();
  const std::string folder = dir_.filePath("dossier.wav").toStdString();
  const std::string fifo = dir_.filePath("tube.wav").toStdString();
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string text = Write("texte.wav", "not a sound at all");
  EXPECT_EQ(OpenMessage(player, missing), "Fichier son introuvable : " + missing);
  EXPECT_EQ(OpenMessage(player, folder),
            "Fichier son illisible : " + folder + " (c'est un dossier)");
  EXPECT_EQ(OpenMessage(player, fifo),
            "Fichier son illisible : " + fifo + " (ce n'est pas un fichier ordinaire)");
  const std::string notASound = "Fichier son illisible : " + text + " (ce n'est pas un son valide";
  const std::string message = OpenMessage(player, text);
  EXPECT_EQ(message.substr(0, notASound.size()), notASound);
  EXPECT_EQ(message.back(), ')');
  EXPECT_NE(message.find("; détail : "), std::string::npos) << message;
}

// A packed story's narration is read from the pack into memory and played from there.
TEST_F(Narration, PlaysANarrationFromAStoryPack) {
  const QByteArray wav = ToneWav(2);
  const std::string pack =
      Write("conte.zip", QByteArray::fromStdString(
                             ZipArchive({{"conte/Sons/Page1.WAV", wav.toStdString(), 0, true},
                                         {"conte/autre/vide.wav", "", 0, false, kEncryptedFlag}})));
  TMediaPlayer player;
  player.SetFileName(pack + "/conte/sons\\page1.wav");
  player.Open();
  player.Play();
  EXPECT_GT(Loudest(OutputFrom(OutputSize(), kQuarterSecond)), 5000);
  player.Stop();
  EXPECT_EQ(OpenMessage(player, pack + "/conte/absent.wav"),
            "Fichier son introuvable : " + pack + "/conte/absent.wav");
  EXPECT_EQ(OpenMessage(player, pack + "/conte/autre/vide.wav"),
            "Fichier son illisible : " + pack + "/conte/autre/vide.wav (fichier chiffré)");
}

}  // namespace
