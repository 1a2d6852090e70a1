// SPDX-License-Identifier: GPL-3.0-or-later
// The voice on pages without narration, the word heard marked on its line, and the lines of a
// narration that says when each ends: a fake voice, a fake player and timers fired by hand.
#include <QTest>
#include <optional>
#include <utility>

#include "FakeVoice.h"
#include "HandTimer.h"
#include "ViewerTestSupport.h"
#include "story/ReadAlong.h"
#include "ui/viewer/CaptionLabel.h"
#include "ui/viewer/StoryText.h"
#include "ui/viewer/ViewerAutoTurn.h"
#include "ui/viewer/ViewerReadAlong.h"

namespace {

// A line marked, and the text of its mark.
using Mark = std::pair<int, QString>;

// Builds a viewer whose voice, player and timers are under the test's control, so that reading
// aloud, marking words and automatic turning can be stepped without real time passing. A test
// edits `pages` and then calls Show, which writes them to disk, creates the form and installs the
// fakes before the form appears. Hear or a direct change of the player's position followed by
// `poll->Fire()` moves the mark, and Marked reads it back from the labels. `player.End()` reports
// the end of the sound, after which `turn` may hold a pending page turn.
class ReadAlong : public ViewerTest {
 protected:
  // Page 2 names no narration; pages 1 and 3 have theirs.
  void SetUp() override {
    // The base writes the standard files first. The edited copy in `pages` reaches the disk only
    // when Show writes it, so tests can still change records after this.
    ViewerTest::SetUp();
    pages = StandardPages();
    pages[1].sound = "";
  }

  // The viewer on `page`, « Lecture continue » checked or not, the fake voice given or not.
  void Show(int page, bool continuous = false, bool withVoice = true) {
    files.WriteStory(pages);
    story.PageNumber = page;
    CreateForm();
    if (withVoice)
      form->SetVoice([this] {
        // Counts how often the voice is asked for, which lets tests check that it is made late and
        // just once.
        ++voicesMade;
        return &voice;
      });
    // The form takes ownership of both timers and the fixture keeps plain pointers to them. These
    // are valid only while that form lives; a new call to Show replaces them.
    auto pollTimer = std::make_unique<HandTimer>();
    poll = pollTimer.get();
    form->ReadAlong().UseTimer(std::move(pollTimer));
    auto turnTimer = std::make_unique<HandTimer>();
    turn = turnTimer.get();
    form->AutoTurn().UseTimer(std::move(turnTimer));
    form->SetAutoTurn(continuous);
    ShowViewer();
    // Comes after ShowViewer because it needs an existing form. The opening itself runs no
    // transition.
    MakeTransitionsQuick();
  }

  std::string SpokenText(int page) const {
    // Pages count from 1 and the vector from 0, so page 2 is `pages[1]`.
    const PageRecord& record = pages[size_t(page - 1)];
    return SpokenPage(record.line1, record.line2, record.line3).Text();
  }

  // The one line marked and the text under its mark; none when no line is.
  std::optional<Mark> Marked() const {
    std::optional<Mark> marked;
    const TCaptionLabel* lines[] = {form->Line1, form->Line2, form->Line3};
    for (int i = 0; i < 3; ++i) {
      if (!lines[i]->HasMark()) continue;
      // The message is evaluated only if the expectation fails, and then `marked` holds a value,
      // so reading `marked->first` never touches an empty optional.
      EXPECT_FALSE(marked) << "lines " << marked->first << " and " << i << " both marked";
      const auto [first, end] = lines[i]->MarkedRange();
      // The range excludes its end: a mark from 0 to 4 on "Page 2 : ..." yields "Page".
      marked = Mark{i, lines[i]->Caption().mid(first, end - first)};
    }
    return marked;
  }

  // The device has played `samples` of the voice, and the read-along looks.
  void Hear(int64_t samples) {
    // The position has to be set before the timer fires, because the read-along looks at it during
    // that call.
    player.samplesPlayed = samples;
    poll->Fire();
  }

  std::vector<PageRecord> pages;
  FakeVoice voice;
  int voicesMade = 0;
  HandTimer* poll = nullptr;
  HandTimer* turn = nullptr;
};

// The entry that `CountingPlayer::PlayVoice` logs when it is handed the fake voice's sample rate.
const std::string kVoice = "Voice " + std::to_string(FakeVoice::kRate);

// ---- When it speaks

struct GestureCase {
  const char* name;
  // Takes the form as an argument because the parameters are built before any fixture has one.
  std::function<void(TForm2&)> ask;
};

void PrintTo(const GestureCase& c, std::ostream* os) {
  *os << c.name;
}

class Gesture : public ReadAlong, public ::testing::WithParamInterface<GestureCase> {};

TEST_P(Gesture, ReadsTheSilentPagesLinesAloudInOrder) {
  Show(2);
  EXPECT_TRUE(player.calls.empty()) << "a silent page stays silent until the child asks";
  EXPECT_EQ(voicesMade, 0) << "the voice is made when first needed";
  GetParam().ask(*form);
  EXPECT_EQ(player.calls, std::vector<std::string>{kVoice});
  ASSERT_EQ(voice.texts.size(), 1u);
  EXPECT_EQ(voice.texts[0], SpokenText(2));
  // The comma is not in the record: it is added at the end of a line before the line break,
  // between the second and third lines here.
  EXPECT_NE(voice.texts[0].find("page 2,\nligne 3 page 2"), std::string::npos) << voice.texts[0];
  // No poll has fired yet, so the first word is marked as soon as the voice starts.
  EXPECT_EQ(Marked(), Mark(0, "Page"));
  EXPECT_TRUE(errors.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Asked, Gesture,
    ::testing::Values(
        GestureCase{"Space", [](TForm2& form) { QTest::keyClick(&form, Qt::Key_Space); }},
        GestureCase{"Line1", [](TForm2& form) { QTest::mouseClick(form.Line1, Qt::LeftButton); }},
        GestureCase{"Line2", [](TForm2& form) { QTest::mouseClick(form.Line2, Qt::LeftButton); }},
        GestureCase{"Line3", [](TForm2& form) { QTest::mouseClick(form.Line3, Qt::LeftButton); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReadAlong, ANarrationNamedButMissingIsReadByTheVoice) {
  // Standard page2.wav is still on disk, but the record names a file that does not exist, so the
  // page counts as one without narration.
  pages[1].sound = "absent.wav";
  Show(2);
  QTest::keyClick(form.get(), Qt::Key_Space);
  EXPECT_EQ(player.calls, std::vector<std::string>{kVoice});
  EXPECT_EQ(voice.texts, std::vector<std::string>{SpokenText(2)});
}

// Where nothing is read: the page stays as silent as it always was, and with « Lecture
// continue » it waits the longer pause.
struct SilenceCase {
  const char* name;
  std::function<void(std::vector<PageRecord>&, CurrentStory&)> prepare;
  bool withVoice;
};

void PrintTo(const SilenceCase& c, std::ostream* os) {
  *os << c.name;
}

class Silence : public ReadAlong, public ::testing::WithParamInterface<SilenceCase> {};

TEST_P(Silence, NothingIsReadAndThePageWaitsTheLongerPause) {
  const SilenceCase& c = GetParam();
  // Must run before Show, which writes `pages` to disk and builds the form from `story`.
  c.prepare(pages, story);
  Show(2, true, c.withVoice);
  EXPECT_EQ(turn->pending, TAutoTurn::kWithoutNarrationMs);
  QTest::keyClick(form.get(), Qt::Key_Space);
  QTest::mouseClick(form->Line1, Qt::LeftButton);
  EXPECT_TRUE(player.calls.empty());
  EXPECT_TRUE(voice.texts.empty());
  EXPECT_FALSE(Marked());
  // The gestures must leave the wait as it was, neither cancelled nor changed to the shorter
  // pause.
  EXPECT_EQ(turn->pending, TAutoTurn::kWithoutNarrationMs);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, Silence,
    ::testing::Values(
        // The setting voix=false and --sans-voix: the program gives the viewer no voice.
        SilenceCase{"VoiceTurnedOff", [](auto&, auto&) {}, false},
        SilenceCase{"NoSoundDevice",
                    [](auto&, CurrentStory& story) { story.SoundDevicePresent = false; }, true},
        SilenceCase{"NoText",
                    [](std::vector<PageRecord>& pages, auto&) {
                      // Blanks, an empty line and a lone "&" together leave nothing to speak.
                      pages[1].line1 = "   ";
                      pages[1].line2 = "";
                      pages[1].line3 = "&";
                    },
                    true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReadAlong, AVoiceThatCannotSpeakLeavesThePageSilent) {
  // Show is not used because it would install a factory that returns the working fake. Here the
  // factory returns null, and asking for the voice must then start nothing and report no error.
  files.WriteStory(pages);
  story.PageNumber = 2;
  CreateForm();
  form->SetVoice([] { return nullptr; });
  ShowViewer();
  QTest::keyClick(form.get(), Qt::Key_Space);
  EXPECT_TRUE(player.calls.empty());
  EXPECT_TRUE(errors.isEmpty());
}

TEST_F(ReadAlong, APageWithItsNarrationNeverUsesTheVoice) {
  Show(1, true);
  EXPECT_EQ(player.calls, OpenPlay(1));
  QTest::keyClick(form.get(), Qt::Key_Space);
  QTest::mouseClick(form->Line2, Qt::LeftButton);
  // The count covers the opening as well as the Space and the click, since the log is not cleared
  // in between.
  EXPECT_EQ(player.calls.size(), 6u);
  for (const std::string& call : player.calls) EXPECT_NE(call, kVoice);
  EXPECT_TRUE(voice.texts.empty());
  EXPECT_EQ(voicesMade, 0);
  EXPECT_FALSE(Marked()) << "no line times: nothing marked";
  EXPECT_FALSE(poll->pending);
}

TEST_F(ReadAlong, ASecondSpaceReadsAgainFromTheStart) {
  Show(2);
  QTest::keyClick(form.get(), Qt::Key_Space);
  // Words are numbered from 0 and the colon is not one: Page, 2, il, était, une, fois. Five word
  // lengths therefore land on "fois".
  Hear(5 * FakeVoice::kSamplesPerWord);
  EXPECT_EQ(Marked(), Mark(0, "fois"));
  QTest::keyClick(form.get(), Qt::Key_Space);
  EXPECT_EQ(player.calls, (std::vector<std::string>{kVoice, kVoice}));
  EXPECT_EQ(voice.texts.size(), 2u);
  // PlayVoice sets the played samples back to 0, so the mark returns to the first word without a
  // poll.
  EXPECT_EQ(Marked(), Mark(0, "Page"));
  EXPECT_EQ(voicesMade, 1);
}

// ---- Words that light up

// The fake voice starts a word every kSamplesPerWord samples: Page 2 il était une fois /
// ligne 2 page 2 / ligne 3 page 2.
TEST_F(ReadAlong, TheMarkFollowsThePlayPositionWordByWordThenGoes) {
  Show(2);
  QTest::keyClick(form.get(), Qt::Key_Space);
  const int64_t word = FakeVoice::kSamplesPerWord;
  const struct {
    int64_t samples;
    std::optional<Mark> marked;
  } heard[] = {
      {0, Mark(0, "Page")},
      {word - 1, Mark(0, "Page")},
      {word, Mark(0, "2")},
      {2 * word, Mark(0, "il")},
      {3 * word + word / 2, Mark(0, FromStoryText("\xE9tait"))},
      {5 * word, Mark(0, "fois")},
      {6 * word, Mark(1, "ligne")},
      {9 * word, Mark(1, "2")},
      {10 * word, Mark(2, "ligne")},
      {13 * word, Mark(2, "2")},
      {50 * word, Mark(2, "2")},
  };
  for (const auto& row : heard) {
    Hear(row.samples);
    EXPECT_EQ(Marked(), row.marked) << "at sample " << row.samples;
  }
  EXPECT_TRUE(poll->pending) << "it keeps looking while the voice plays";
  player.End();
  EXPECT_FALSE(Marked()) << "the mark goes when the voice ends";
  EXPECT_FALSE(poll->pending);
}

TEST_F(ReadAlong, TheMarkGoesWhenTheVoiceIsFoundStoppedByThePoll) {
  Show(2);
  QTest::keyClick(form.get(), Qt::Key_Space);
  Hear(2 * FakeVoice::kSamplesPerWord);
  ASSERT_TRUE(Marked());
  // The fake's Stop clears its playing state without notifying anyone, so the next poll is the
  // sole way to learn of it.
  player.Stop();  // the device stopped with no end reported
  poll->Fire();
  EXPECT_FALSE(Marked());
  EXPECT_FALSE(poll->pending);
}

struct StopCase {
  const char* name;
  std::function<void(TForm2&)> act;
  // File names are given without a folder, since the temporary folder is not known when the cases
  // are built.
  std::vector<std::string> calls;  // what the player is asked, from the action on
};

void PrintTo(const StopCase& c, std::ostream* os) {
  *os << c.name;
}

class StopsTheVoice : public ReadAlong, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopsTheVoice, AndItsMark) {
  const StopCase& c = GetParam();
  Show(2);
  QTest::keyClick(form.get(), Qt::Key_Space);
  Hear(3 * FakeVoice::kSamplesPerWord);
  ASSERT_TRUE(Marked());
  player.calls.clear();
  c.act(*form);
  std::vector<std::string> expected = c.calls;
  // Puts the folder into the "Open " entries, whose prefix is five characters long: "Open
  // page3.wav" becomes "Open " and the full path. Other entries stay as they are.
  for (std::string& call : expected)
    if (call.rfind("Open ", 0) == 0) call = "Open " + files.Path(call.substr(5));
  EXPECT_EQ(player.calls, expected);
  EXPECT_FALSE(Marked());
  EXPECT_FALSE(poll->pending);
  EXPECT_TRUE(errors.isEmpty());
}

// Leaving by Escape, closing and hiding must log exactly one Stop. A turn also stops first and
// then opens the neighbouring page's narration.
INSTANTIATE_TEST_SUITE_P(
    Actions, StopsTheVoice,
    ::testing::Values(
        StopCase{"NextPage",
                 [](TForm2& form) { QTest::keyClick(&form, Qt::Key_Right); },
                 {"Stop", "Open page3.wav", "Play"}},
        StopCase{"PreviousPage",
                 [](TForm2& form) { QTest::keyClick(&form, Qt::Key_Left); },
                 {"Stop", "Open page1.wav", "Play"}},
        StopCase{"Escape", [](TForm2& form) { QTest::keyClick(&form, Qt::Key_Escape); }, {"Stop"}},
        StopCase{"WindowClosed", [](TForm2& form) { form.close(); }, {"Stop"}},
        StopCase{"WindowHidden", [](TForm2& form) { form.hide(); }, {"Stop"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- « Lecture continue »

TEST_F(ReadAlong, LectureContinueReadsTheSilentPageThenTurnsAfterTheShortPause) {
  Show(1, true);
  // Ending page 1's narration arms the turn, and firing the timer by hand carries it out.
  player.End();
  turn->Fire();
  ASSERT_EQ(story.PageNumber, 2);
  EXPECT_EQ(player.calls.back(), kVoice) << "the page is read when it is shown";
  EXPECT_EQ(Marked(), Mark(0, "Page"));
  EXPECT_FALSE(turn->pending) << "the page waits for the voice's end";
  // Progress within the voice must not arm the turn; only its end does, with the pause used after
  // a narration.
  Hear(8 * FakeVoice::kSamplesPerWord);
  EXPECT_FALSE(turn->pending);
  player.End();
  EXPECT_FALSE(Marked());
  EXPECT_EQ(turn->pending, TAutoTurn::kAfterNarrationMs);
  turn->Fire();
  EXPECT_EQ(story.PageNumber, 3);
  EXPECT_TRUE(errors.isEmpty());
}

TEST_F(ReadAlong, LectureContinueWaitsForAVoiceAskedAgain) {
  Show(2, true);
  player.End();
  EXPECT_EQ(turn->pending, TAutoTurn::kAfterNarrationMs);
  // Asking again during the pause cancels the pending turn, and the end of the second reading arms
  // it anew.
  QTest::keyClick(form.get(), Qt::Key_Space);
  EXPECT_FALSE(turn->pending);
  player.End();
  EXPECT_EQ(turn->pending, TAutoTurn::kAfterNarrationMs);
  EXPECT_EQ(voice.texts.size(), 2u);
}

// ---- A narration that says when each line ends

TEST_F(ReadAlong, TheLineNarratedIsMarkedWhole) {
  pages[0].reserved = "lignes=1.5;3;4.5";
  Show(1);
  const QString line1 = form->Line1->Caption();
  const struct {
    double seconds;
    std::optional<Mark> marked;
  } heard[] = {
      {0, Mark(0, line1)},
      {1.49, Mark(0, line1)},
      {1.5, Mark(1, "ligne 2 page 1")},
      {2.99, Mark(1, "ligne 2 page 1")},
      {3, Mark(2, "ligne 3 page 1")},
      {4.49, Mark(2, "ligne 3 page 1")},
      {4.5, std::nullopt},
  };
  for (const auto& row : heard) {
    player.seconds = row.seconds;
    poll->Fire();
    EXPECT_EQ(Marked(), row.marked) << "at " << row.seconds << " s";
  }
  player.End();
  EXPECT_FALSE(Marked());
  EXPECT_FALSE(poll->pending);
  EXPECT_TRUE(voice.texts.empty());
}

TEST_F(ReadAlong, LineTimesThatMeanNothingMarkNothing) {
  // Rejected are a value without the key, a comma inside the list, an empty list and a key with a
  // capital letter. The narration itself still plays in these cases.
  for (const char* reserved : {"1", "lignes=2,4;5", "lignes=", "Lignes=1;2;3"}) {
    pages[0].reserved = reserved;
    Show(1);
    EXPECT_EQ(player.calls, OpenPlay(1)) << reserved;
    EXPECT_FALSE(poll->pending) << reserved;
    EXPECT_FALSE(Marked()) << reserved;
    // The form and the log are cleared so that the next round starts with a fresh opening and its
    // calls can be compared alone.
    form.reset();
    player.calls.clear();
  }
}

TEST_F(ReadAlong, APositionThatCannotBeToldMarksNothing) {
  pages[0].reserved = "lignes=1.5;3;4.5";
  Show(1);
  player.seconds = 2;
  poll->Fire();
  ASSERT_EQ(Marked(), Mark(1, "ligne 2 page 1"));
  // A negative position stands for an unknown one. The mark is then removed instead of staying on
  // the last known line.
  player.seconds = -1;
  poll->Fire();
  EXPECT_FALSE(Marked());
}

TEST_F(ReadAlong, ThePageTurnTakesTheLineMarkAway) {
  pages[0].reserved = "lignes=1.5;3;4.5";
  // Page 2 has line times but no sound, so the times must be ignored.
  pages[1].reserved = "lignes=9";
  Show(1);
  player.seconds = 2;
  poll->Fire();
  ASSERT_TRUE(Marked());
  QTest::keyClick(form.get(), Qt::Key_Right);
  EXPECT_FALSE(Marked());
  EXPECT_FALSE(poll->pending) << "page 2 has no narration whose lines to follow";
}

}  // namespace
