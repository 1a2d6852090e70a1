// SPDX-License-Identifier: GPL-3.0-or-later
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <cstdint>
#include <fstream>
#include <ostream>

#include "ViewerTestSupport.h"
#include "platform/PicShow.h"
#include "platform/PicturesAhead.h"

namespace {

// Bytes this thread has read with read() and its kind since it started.
int64_t BytesReadByThisThread() {
  std::ifstream io("/proc/thread-self/io");
  std::string key;
  int64_t value = 0;
  while (io >> key >> value)
    if (key == "rchar:") return value;
  ADD_FAILURE() << "no rchar in /proc/thread-self/io";
  return 0;
}

// A BMP page is 1.44 MB; the story file and the event loop's wake-ups read a few hundred
// bytes.
constexpr int64_t kLessThanAPage = 100 * 1000;

class ViewerAhead : public ViewerTest {
 protected:
  // Shows the viewer on `page` and lets the event loop run what the showing queued.
  void ShowOn(int page) {
    story.PageNumber = page;
    ShowViewer();
    MakeTransitionsQuick();
    QCoreApplication::processEvents();
  }
  void Settle() {
    QCoreApplication::processEvents();
    form->Ahead().WaitIdle();
  }
};

struct TurnCase {
  int from;
  TDirection direction;
  QColor shown;
};

void PrintTo(const TurnCase& c, std::ostream* os) {
  *os << "from page " << c.from << (c.direction == TDirection::Back ? " back" : " forward");
}

class ViewerTurnAhead : public ViewerAhead, public ::testing::WithParamInterface<TurnCase> {};

// The next and the previous page's pictures (BMP here) are read and decoded while the page
// is shown: the turn itself reads none of them on the thread that the reader waits on.
TEST_P(ViewerTurnAhead, ShowsThePageDecodedAheadWithoutReadingItThen) {
  ShowOn(GetParam().from);
  const int64_t before = BytesReadByThisThread();
  form->TurnPage(GetParam().direction);
  EXPECT_LT(BytesReadByThisThread() - before, kLessThanAPage);
  EXPECT_EQ(form->Pic->Picture().pixelColor(10, 10), GetParam().shown);
  EXPECT_EQ(PicPixel(400, 300), GetParam().shown);
  EXPECT_EQ(form->Pic->TransitionProgress(), 100);
  EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Turns, ViewerTurnAhead,
                         ::testing::Values(TurnCase{2, TDirection::Forward, kPage3Color},
                                           TurnCase{2, TDirection::Back, kPage1Color}));

TEST_F(ViewerAhead, OpensOnThePageDecodedWhenTheTitleWasChosen) {
  CreateForm();
  form->DecodePageAhead();
  form->Ahead().WaitIdle();
  const int64_t before = BytesReadByThisThread();
  ShowViewer();
  EXPECT_LT(BytesReadByThisThread() - before, kLessThanAPage);
  EXPECT_EQ(PicPixel(400, 300), kPage1Color);
  EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
}

// What changed on disk after page 2 was decoded ahead, and what its turn must show.
struct ChangeCase {
  const char* name;
  void (*change)(StoryFiles& files);
  QColor shown;
};

const QColor kNewColor(240, 200, 20);

class ViewerStaleDecode : public ViewerAhead, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(ViewerStaleDecode, IsDroppedAndThePageReadAsItIsNow) {
  ShowOn(1);
  Settle();
  const auto held = form->Ahead().HeldPaths();
  ASSERT_NE(std::find(held.begin(), held.end(), files.Path("page2.png")), held.end());
  GetParam().change(files);
  form->TurnPage(TDirection::Forward);
  EXPECT_EQ(PicPixel(400, 300), GetParam().shown);
  EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ViewerStaleDecode,
    ::testing::Values(ChangeCase{"PictureRewritten",
                                 [](StoryFiles& files) {
                                   files.WritePicture("page2.png", kNewColor);
                                   QFile file(QString::fromStdString(files.Path("page2.png")));
                                   ASSERT_TRUE(file.open(QIODevice::ReadWrite));
                                   ASSERT_TRUE(
                                       file.setFileTime(QFileInfo(file).lastModified().addSecs(5),
                                                        QFileDevice::FileModificationTime));
                                 },
                                 kNewColor},
                      // A missing picture leaves the one already shown.
                      ChangeCase{"PictureRemoved",
                                 [](StoryFiles& files) {
                                   ASSERT_TRUE(QFile::remove(
                                       QString::fromStdString(files.Path("page2.png"))));
                                 },
                                 kPage1Color},
                      ChangeCase{"StoryNamesAnotherPicture",
                                 [](StoryFiles& files) {
                                   auto pages = StandardPages();
                                   pages[1].picture = "autre.png";
                                   files.WriteStory(pages);
                                   files.WritePicture("autre.png", kNewColor);
                                 },
                                 kNewColor}),
    [](const auto& info) { return std::string(info.param.name); });

struct PageSizeCase {
  int width, height;
};

class ViewerAheadBound : public ViewerAhead, public ::testing::WithParamInterface<PageSizeCase> {};

// Pages four times the size do not fit: they are read at the turn, as without a decode ahead.
TEST_P(ViewerAheadBound, HoldsNoMoreThanTheBoundWhateverThePages) {
  const auto [width, height] = GetParam();
  const QColor colors[] = {kPage1Color, kPage2Color, kPage3Color};
  const char* const names[] = {"page1.bmp", "page2.png", "page3.bmp"};
  for (int i = 0; i < 3; ++i) {
    QImage page(width, height, QImage::Format_RGB32);
    page.fill(colors[i]);
    ASSERT_TRUE(page.save(QString::fromStdString(files.Path(names[i]))));
  }
  ShowOn(1);
  Settle();
  EXPECT_LE(form->Ahead().HeldBytes(), TForm2::kAheadBytes);
  for (const auto& [direction, shown] :
       {std::pair{TDirection::Forward, kPage2Color}, std::pair{TDirection::Forward, kPage3Color},
        std::pair{TDirection::Back, kPage2Color}}) {
    form->TurnPage(direction);
    EXPECT_EQ(PicPixel(400, 300), shown);
    Settle();
    EXPECT_LE(form->Ahead().HeldBytes(), TForm2::kAheadBytes);
  }
  EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Sizes, ViewerAheadBound,
                         ::testing::Values(PageSizeCase{800, 600}, PageSizeCase{1600, 1200}));

}  // namespace
