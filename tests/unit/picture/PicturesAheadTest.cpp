// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PicturesAhead.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QColor>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "platform/Picture.h"
#include "platform/files/FilePaths.h"

namespace {

// Exercises PicturesAhead, which decodes wanted pictures in advance and hands them over on
// request. Tests write small pictures, pass their paths to Want, usually call WaitIdle so that
// decoding is over, then look at the result through Take, HeldPaths or HeldBytes. A picture is
// handed over only while its file is unchanged and the path still leads to it; otherwise Take
// gives nothing. Other tests cover the memory bound, pictures no longer wanted, stamps of files
// inside packs, and destruction with work pending.
class PicturesAheadTest : public ::testing::Test {
 public:
  // A picture of one colour, `width` x `height`, saved in the format of its extension.
  std::string Write(const QString& name, const QColor& color, int width = 40, int height = 30) {
    const QString path = dir_.filePath(name);
    QDir().mkpath(QFileInfo(path).path());
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    EXPECT_TRUE(image.save(path));
    return path.toStdString();
  }
  // Unlike Write, creates no folders: `name` must lie in a folder that exists.
  std::string WriteBytes(const QString& name, const QByteArray& bytes) {
    const QString path = dir_.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path.toStdString();
  }
  std::string Path(const QString& name) const { return dir_.filePath(name).toStdString(); }
  // Moves the file's modification time, as a later write would.
  void Touch(const std::string& path, int seconds) {
    QFile file(QString::fromStdString(path));
    // ReadWrite leaves the content as it is, where WriteOnly alone would empty the file; the time
    // can only be set on an open file.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const QDateTime was = QFileInfo(file).lastModified();
    ASSERT_TRUE(file.setFileTime(was.addSecs(seconds), QFileDevice::FileModificationTime));
  }

 protected:
  QTemporaryDir dir_;
};

// What a picture of Write's default size takes once decoded, at 4 bytes a pixel: 4800 bytes. The
// bounds below are expressed in it.
constexpr int64_t kOnePicture = 40 * 30 * 4;

TEST_F(PicturesAheadTest, GivesWhatLoadPictureFileGivesAndWhereItWasFound) {
  Write("Images/Page1.BMP", Qt::red);
  Write("p2.png", Qt::green);
  const std::vector<std::string> paths = {Path("") + "/images\\page1.bmp", Path("p2.png")};
  PicturesAhead ahead(10 * kOnePicture);
  ahead.Want(paths);
  ahead.WaitIdle();
  for (const std::string& path : paths) {
    const auto ready = ahead.Take(path);
    ASSERT_TRUE(ready) << path;
    // The path is asked for as the story writes it, while `resolved` names the file really found,
    // here Images/Page1.BMP for the first one.
    EXPECT_EQ(ready->resolved, ResolveStoryPath(path));
    EXPECT_EQ(ready->picture, LoadPictureFile(path)) << path;
  }
}

// Nothing held: the caller reads the file itself and meets what is wrong with it then.
TEST_F(PicturesAheadTest, HoldsNothingForMissingBrokenOrUnaskedPictures) {
  Write("asked.png", Qt::blue);
  const std::string broken = WriteBytes("broken.png", "not a picture");
  const std::string folder = Path("folder.png");
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
  PicturesAhead ahead(10 * kOnePicture);
  // The good picture comes last, so holding it also shows that the failures before it do not stop
  // the rest.
  ahead.Want({Path("missing.png"), broken, folder, Path("asked.png")});
  ahead.WaitIdle();
  for (const std::string& path : {Path("missing.png"), broken, folder, Path("never.png")})
    EXPECT_FALSE(ahead.Take(path)) << path;
  EXPECT_TRUE(ahead.Take(Path("asked.png")));
}

TEST_F(PicturesAheadTest, WaitsForADecodeNotReadyYet) {
  const std::string big = Write("big.bmp", Qt::cyan, 1600, 1200);
  // Exactly the decoded size, 7,680,000 bytes: a picture that just fills the bound is still held.
  PicturesAhead ahead(int64_t(1600) * 1200 * 4);
  ahead.Want({big});
  const auto ready = ahead.Take(big);  // no WaitIdle: taken while queued or under way
  ASSERT_TRUE(ready);
  // The bottom right pixel, to show that the picture handed over is complete.
  EXPECT_EQ(ready->picture.pixelColor(1599, 1199), QColor(Qt::cyan));
}

struct Change {
  const char* name;
  // Receives the fixture so that a change can use its file helpers, which are public for that
  // reason.
  void (*apply)(PicturesAheadTest&, const std::string& path);
};

class StaleDecode : public PicturesAheadTest, public ::testing::WithParamInterface<Change> {};

TEST_P(StaleDecode, IsDroppedAndTheFileReadAgain) {
  const std::string page = Write("page.png", Qt::magenta);
  PicturesAhead ahead(10 * kOnePicture);
  ahead.Want({page});
  ahead.WaitIdle();
  // Shows that the decode was held before the change; otherwise an empty Take below would prove
  // nothing.
  ASSERT_EQ(ahead.HeldPaths(), std::vector<std::string>{page});
  GetParam().apply(*this, page);
  EXPECT_FALSE(ahead.Take(page));
  // The refused Take must also let go of the stale picture, not just withhold it.
  EXPECT_TRUE(ahead.HeldPaths().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Changes, StaleDecode,
    ::testing::Values(Change{"RewrittenInPlace",
                             [](PicturesAheadTest& test, const std::string& path) {
                               test.Write("page.png", Qt::yellow);
                               // Both writes can fall within the same tick of the file system's
                               // clock, so the time is moved by 5 seconds to make the change
                               // certain to show.
                               test.Touch(path, 5);
                             }},
                      Change{"ReplacedByRename",
                             [](PicturesAheadTest& test, const std::string& path) {
                               const std::string other = test.Write("other.png", Qt::yellow);
                               // Puts another file under the same path. Its time is not moved, so
                               // the replacement has to be noticed without that help.
                               ASSERT_EQ(rename(other.c_str(), path.c_str()), 0);
                             }},
                      Change{"Removed",
                             [](PicturesAheadTest&, const std::string& path) {
                               ASSERT_EQ(unlink(path.c_str()), 0);
                             }}),
    [](const auto& info) { return std::string(info.param.name); });

// A name found the Windows way stands only while no file bears the name as written.
TEST_F(PicturesAheadTest, DropsAResolutionThatAFileNamedAsWrittenNowOverrides) {
  Write("PAGE.png", Qt::red);
  const std::string written = Path("page.png");
  PicturesAhead ahead(10 * kOnePicture);
  ahead.Want({written});
  ahead.WaitIdle();
  ASSERT_EQ(ahead.HeldPaths().size(), 1u);
  // PAGE.png itself has not changed, so checking the decoded file alone would not be enough: the
  // name has to be resolved again. This relies on a file system that tells the two names apart.
  Write("page.png", Qt::green);
  EXPECT_FALSE(ahead.Take(written));
}

TEST_F(PicturesAheadTest, HoldsNoMoreThanItsBoundTheMostWantedFirst) {
  for (const char* name : {"a.png", "b.png", "c.png"}) Write(name, Qt::gray);
  // 7200 bytes: room for one picture of 4800 but not for two, which need 9600.
  PicturesAhead ahead(kOnePicture * 3 / 2);
  ahead.Want({Path("a.png"), Path("b.png")});
  ahead.WaitIdle();
  EXPECT_EQ(ahead.HeldPaths(), std::vector<std::string>{Path("a.png")});
  EXPECT_LE(ahead.HeldBytes(), kOnePicture * 3 / 2);
  EXPECT_FALSE(ahead.Take(Path("b.png")));
  // A picture the caller has read itself takes the place of those wanted less.
  ahead.Keep(Path("c.png"), Path("c.png"), LoadPictureFile(Path("c.png")),
             PicturesAhead::StampOf(Path("c.png")));
  // Keeping c.png next to a.png would take 9600 bytes, so a.png had to go.
  EXPECT_EQ(ahead.HeldPaths(), std::vector<std::string>{Path("c.png")});
  EXPECT_LE(ahead.HeldBytes(), kOnePicture * 3 / 2);
  // Beyond the bound by itself: not held at all.
  const std::string big = Write("big.png", Qt::gray, 80, 60);
  // 80 × 60 × 4 = 19,200 bytes, more than the whole bound of 7200.
  ahead.Keep(big, big, LoadPictureFile(big), PicturesAhead::StampOf(big));
  EXPECT_FALSE(ahead.Take(big));
}

TEST_F(PicturesAheadTest, DropsThePicturesNoLongerWanted) {
  for (const char* name : {"a.png", "b.png", "c.png"}) Write(name, Qt::gray);
  PicturesAhead ahead(10 * kOnePicture);
  ahead.Want({Path("a.png"), Path("b.png")});
  ahead.WaitIdle();
  // A new list replaces the former one: a.png goes although there is room for ten pictures, b.png
  // stays and c.png is added.
  ahead.Want({Path("b.png"), Path("c.png")});
  ahead.WaitIdle();
  std::vector<std::string> held = ahead.HeldPaths();
  // Sorted because the order in which paths are reported does not matter here.
  std::sort(held.begin(), held.end());
  EXPECT_EQ(held, (std::vector<std::string>{Path("b.png"), Path("c.png")}));
}

// A picture inside a story pack is named by a path that continues the pack's: the pack's
// stamp stands for it, so that a pack changed on disk is read again.
TEST_F(PicturesAheadTest, StampsAFileOrThePackItLiesIn) {
  const std::string pack = WriteBytes("contes.zip", "PK");
  const auto packStamp = PicturesAhead::StampOf(pack);
  ASSERT_TRUE(packStamp);
  // Nothing exists at this longer path, and the pack is just two bytes: the stamp comes from the
  // file that the path runs through, without its content being a real archive.
  EXPECT_EQ(PicturesAhead::StampOf(pack + "/sub/images/p1.png"), packStamp);
  EXPECT_FALSE(PicturesAhead::StampOf(Path("missing.png")));
  // A folder has no stamp, even though it exists.
  EXPECT_FALSE(PicturesAhead::StampOf(Path("")));
  Touch(pack, 5);
  EXPECT_NE(PicturesAhead::StampOf(pack + "/sub/images/p1.png"), packStamp);
}

TEST_F(PicturesAheadTest, EndsWithDecodesStillAskedFor) {
  std::vector<std::string> paths;
  for (int i = 0; i < 3; ++i)
    paths.push_back(Write(QString("big%1.bmp").arg(i), Qt::darkGreen, 1600, 1200));
  // The three pictures need 3 × 7,680,000 = 23,040,000 bytes, well under this bound, so none is
  // left out for lack of room and work is still pending at the end.
  PicturesAhead ahead(int64_t(100) * 1024 * 1024);
  ahead.Want(paths);
  // Destroyed at once: the decode under way ends, the others are dropped.
}

}  // namespace
