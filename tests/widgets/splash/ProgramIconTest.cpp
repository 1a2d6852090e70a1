// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDir>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QSize>
#include <QTemporaryDir>
#include <vector>

#include "app/ProgramIcon.h"

namespace {

// An icon folder laid out as the package installs it: <size>x<size>/apps/<name>.png.
void PutIcon(const QTemporaryDir& dir, int size, const QString& name) {
  const QString folder = dir.filePath(QStringLiteral("%1x%1/apps").arg(size));
  ASSERT_TRUE(QDir().mkpath(folder));
  QImage image(size, size, QImage::Format_ARGB32);
  image.fill(Qt::red);
  ASSERT_TRUE(image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
}

struct IconCase {
  std::vector<int> installed;
  std::vector<int> expected;
};

class ProgramIconFiles : public ::testing::TestWithParam<IconCase> {};

// The icon holds the sizes installed under the program's name, each from its own file; other
// names, sizes the package does not ship and a folder with none of them give nothing.
TEST_P(ProgramIconFiles, HoldsTheInstalledSizesOfTheProgramsName) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const int size : GetParam().installed) PutIcon(dir, size, QStringLiteral("korinda"));
  PutIcon(dir, 24, QStringLiteral("korinda"));
  PutIcon(dir, 22, QStringLiteral("korinda-atelier"));
  const QIcon icon = ProgramIcon(dir.path(), QStringLiteral("korinda"));
  QList<QSize> expected;
  for (const int size : GetParam().expected) expected.append(QSize(size, size));
  EXPECT_EQ(icon.availableSizes(), expected);
  EXPECT_EQ(icon.isNull(), expected.isEmpty());
  if (!expected.isEmpty()) {
    EXPECT_EQ(icon.pixmap(expected.front()).toImage().pixelColor(0, 0), QColor(Qt::red));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Folders, ProgramIconFiles,
    ::testing::Values(IconCase{{16, 32, 48, 64, 128, 256}, {16, 32, 48, 64, 128, 256}},
                      IconCase{{48}, {48}}, IconCase{{}, {}}),
    [](const auto& info) { return "Sizes" + std::to_string(info.param.installed.size()); });

// The package's programs live in <prefix>/lib/korinda, their icons in <prefix>/share.
TEST(ProgramIcon, TheInstalledFolderFollowsWhereTheProgramIs) {
  EXPECT_EQ(InstalledIconFolder(QStringLiteral("/usr/lib/korinda")),
            QStringLiteral("/usr/share/icons/hicolor"));
  EXPECT_EQ(InstalledIconFolder(QStringLiteral("/tmp/unpacked/usr/lib/korinda")),
            QStringLiteral("/tmp/unpacked/usr/share/icons/hicolor"));
  EXPECT_EQ(InstalledIconFolder(QStringLiteral("/opt/korinda/lib/korinda/")),
            QStringLiteral("/opt/korinda/share/icons/hicolor"));
}

TEST(ProgramIcon, AFolderThatDoesNotExistGivesANullIcon) {
  EXPECT_TRUE(
      ProgramIcon(QStringLiteral("/nonexistent/icons"), QStringLiteral("korinda")).isNull());
}

}  // namespace
