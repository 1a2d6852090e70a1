// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QFile>
#include <string>

#include "atelier/PackSave.h"
#include "atelier/window/AtelierWindow.h"
#include "platform/MediaPlayer.h"
#include "platform/Screen.h"
#include "resources/Resources.h"
#include "tests/support/CraftedImages.h"
#include "tests/support/TempDir.h"

namespace {

class AtelierFilesTest : public ::testing::Test {
 protected:
  AtelierFilesTest() { InitKorindaResources(); }

  // A two-page story saved as the folder "conte-du-loup" in the test's folder.
  std::string SavedFolder() {
    atelier::StoryDraft draft;
    draft.title = "Conte du loup";
    for (int i = 0; i < 2; ++i) {
      atelier::DraftPage page;
      page.picture.data = crafted::Encoded(crafted::Sample(200, 150), "png");
      page.lines[0] = "Page " + std::to_string(i + 1);
      draft.pages.push_back(page);
    }
    atelier::SaveOptions options;
    options.folder = folder_.Folder("histoires");
    const atelier::SaveResult saved = atelier::SaveAsFolder(draft, options);
    EXPECT_EQ(saved.status, atelier::SaveStatus::Saved) << saved.error;
    return saved.path;
  }

  TempDir folder_{"korinda-atelier-files"};
  TMediaPlayer player_;
  FixedScreen screen_{32, 1024, 768};
  AtelierWindow window_{player_, screen_};
};

TEST_F(AtelierFilesTest, AStoryWithAMissingPictureIsSavedBackWithTheNameItHad) {
  const std::string story = SavedFolder();
  ASSERT_TRUE(QFile::remove(QString::fromStdString(story + "/page2.bmp")));
  ASSERT_TRUE(window_.OpenStory(story));
  EXPECT_NE(window_.LastMessage().indexOf(QStringLiteral("page2.bmp")), -1)
      << window_.LastMessage().toStdString();
  ASSERT_EQ(window_.Editor().Draft().pages.size(), 2u);
  // An edit, then the save where the story came from: the checker's finding on the missing
  // picture the story already had does not stop it.
  ASSERT_TRUE(window_.Editor().SetLine(0, 1, "Il fait nuit."));
  ASSERT_TRUE(window_.SaveStory()) << window_.LastMessage().toStdString();
  EXPECT_EQ(window_.SavedAt(), story);
  QFile file(QString::fromStdString(story + "/histoire.KRN"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray text = file.readAll();
  EXPECT_TRUE(text.contains("Il fait nuit.")) << text.toStdString();
  EXPECT_TRUE(text.contains("page2.bmp")) << text.toStdString();
}

TEST_F(AtelierFilesTest, AStoryWithAnErrorOfItsOwnIsNotSaved) {
  const std::string story = SavedFolder();
  ASSERT_TRUE(window_.OpenStory(story));
  // A picture that goes missing after the story was opened is no name the story kept.
  atelier::PictureSource gone;
  gone.file = folder_.Path() + "efface.png";
  QFile::copy(QString::fromStdString(story + "/page1.bmp"), QString::fromStdString(gone.file));
  ASSERT_TRUE(window_.Editor().SetPicture(1, gone));
  ASSERT_TRUE(QFile::remove(QString::fromStdString(gone.file)));
  EXPECT_FALSE(window_.SaveStory());
  EXPECT_NE(window_.LastMessage().indexOf(QStringLiteral("efface.png")), -1)
      << window_.LastMessage().toStdString();
}

}  // namespace
