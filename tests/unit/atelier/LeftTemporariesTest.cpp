// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QStringList>
#include <string>

#include "atelier/AtomicFile.h"
#include "tests/support/TempDir.h"

using atelier::FileCalls;
using atelier::ReplaceFile;

namespace {

std::string Names(const std::string& folder) {
  return QDir(QString::fromStdString(folder))
      .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)
      .join(QStringLiteral(", "))
      .toStdString();
}

// A save killed while it wrote (SIGKILL, a power cut) leaves its temporary behind; the next
// save of the same file removes it. A temporary that a save in progress holds, and the files of
// other names, stay.
TEST(LeftTemporaries, TheNextSaveOfTheSameFileRemovesThem) {
  TempDir folder("korinda-left-temporaries");
  const std::string pack = folder.Write("conte.zip", "ancien");
  folder.Write(".conte.zip.a1B2c3", "la moitié d'un paquet");
  folder.Write(".conte.zip.Zz9Yy8", "une autre moitié");
  const std::string live = folder.Write(".conte.zip.LiVe01", "en cours");
  folder.Write(".autre.zip.a1B2c3", "l'autre histoire");
  folder.Write(".conte.zip.notes", "pas un fichier temporaire");
  folder.Write("conte.zip.a1B2c3", "visible");
  // A save in progress holds its temporary locked.
  const int held = ::open(live.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);

  std::string error;
  ASSERT_TRUE(ReplaceFile(pack, QByteArray("nouveau"), FileCalls::System(), error)) << error;
  ::close(held);
  EXPECT_EQ(Names(folder.Path()),
            ".autre.zip.a1B2c3, .conte.zip.LiVe01, .conte.zip.notes, conte.zip, conte.zip.a1B2c3");
}

}  // namespace
