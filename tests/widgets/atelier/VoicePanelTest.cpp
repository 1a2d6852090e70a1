// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <vector>

#include "atelier/window/VoicePanel.h"
#include "platform/MediaPlayer.h"
#include "tests/support/TempDir.h"

// The voice panel with SDL's disk driver for a microphone: it hears the file named by
// SDL_DISKAUDIOFILEIN from its beginning each time a take starts.
namespace {

constexpr int kRate = 48000;

class VoicePanelTest : public ::testing::Test {
 protected:
  VoicePanelTest() {
    // Half a second of silence, a second of a voice-like tone, half a second of silence.
    std::vector<int16_t> samples(kRate * 2, 0);
    for (int i = kRate / 2; i < kRate * 3 / 2; ++i)
      samples[i] = int16_t(12000 * std::sin(2 * M_PI * 220 * i / kRate) *
                           (0.6 + 0.4 * std::sin(2 * M_PI * 3 * i / kRate)));
    microphone_ = folder_.Write(
        "micro.raw",
        std::string(reinterpret_cast<const char*>(samples.data()), samples.size() * 2));
    qputenv("SDL_DISKAUDIOFILEIN", QByteArray::fromStdString(microphone_));
  }

  QPushButton* Button(const QString& name) {
    for (QPushButton* button : panel_.findChildren<QPushButton*>())
      if (button->accessibleName() == name) return button;
    ADD_FAILURE() << "no button " << name.toStdString();
    return nullptr;
  }

  // One take: a press, the microphone heard to its end, a press.
  void RecordOnce() {
    Button(QStringLiteral("Enregistrer la voix"))->click();
    ASSERT_TRUE(panel_.Recording());
    QTest::qWait(2300);
    Button(QStringLiteral("Enregistrer la voix"))->click();
  }

  TempDir folder_{"korinda-voice-panel"};
  std::string microphone_;
  TMediaPlayer player_;
  VoicePanel panel_{player_};
  QSignalSpy made_{&panel_, &VoicePanel::NarrationMade};
};

atelier::NarrationSource Narration(const QSignalSpy& spy, int at) {
  return spy.at(at).at(0).value<atelier::NarrationSource>();
}

TEST_F(VoicePanelTest, APagesFirstTakeIsKeptAtOnceALaterOneOnlyWhenTheUserSaysSo) {
  panel_.ShowPage({}, 1);
  ASSERT_TRUE(panel_.RecordButton()->isEnabled());
  RecordOnce();
  ASSERT_EQ(made_.count(), 1);
  const atelier::NarrationSource first = Narration(made_, 0);
  EXPECT_EQ(first.extension, "ogg");
  EXPECT_TRUE(first.data.startsWith("OggS"));
  EXPECT_TRUE(made_.at(0).at(1).value<std::vector<double>>().empty());

  // The page has its voice: a new take waits.
  panel_.ShowPage(first, 1);
  RecordOnce();
  EXPECT_EQ(made_.count(), 1);
  ASSERT_TRUE(Button(QStringLiteral("Garder la nouvelle prise"))->isVisibleTo(&panel_));
  Button(QStringLiteral("Garder l'ancienne"))->click();
  EXPECT_EQ(made_.count(), 1);
  EXPECT_FALSE(Button(QStringLiteral("Garder la nouvelle prise"))->isVisibleTo(&panel_));

  RecordOnce();
  EXPECT_EQ(made_.count(), 1);
  Button(QStringLiteral("Garder la nouvelle prise"))->click();
  EXPECT_EQ(made_.count(), 2);
}

TEST_F(VoicePanelTest, LineByLineEachPressEndsALineAndTheirEndsComeWithTheNarration) {
  panel_.ShowPage({}, 3);
  for (QComboBox* box : panel_.findChildren<QComboBox*>())
    if (box->accessibleName() == QStringLiteral("Façon d'enregistrer")) box->setCurrentIndex(1);
  QPushButton* record = Button(QStringLiteral("Enregistrer la voix"));
  record->click();
  for (int line = 0; line < 3; ++line) {
    ASSERT_TRUE(panel_.Recording()) << "line " << line + 1;
    QTest::qWait(2300);
    record->click();
  }
  EXPECT_FALSE(panel_.Recording());
  ASSERT_EQ(made_.count(), 1);
  const std::vector<double> ends = made_.at(0).at(1).value<std::vector<double>>();
  ASSERT_EQ(ends.size(), 3u);
  // Each line is the tone with its margins (about 1.3 s), and a pause comes between two.
  for (size_t i = 0; i < ends.size(); ++i) {
    const double length = ends[i] - (i == 0 ? 0.0 : ends[i - 1]);
    EXPECT_GT(length, 1.0) << "line " << i + 1;
    EXPECT_LT(length, 2.0) << "line " << i + 1;
  }
}

}  // namespace
