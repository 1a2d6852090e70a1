// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>

#include "platform/files/ReadOnlyFile.h"
#include "tests/support/TempDir.h"

namespace {

// A path made in a fresh folder, and the French reason the open gives for it.
struct OpenCase {
  // Becomes the test's name as it stands, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  // Runs inside the test, because the folder does not exist yet when the table is built.
  std::function<std::string(const TempDir&)> make;
  const char* reason;
};

// Without this, GoogleTest would print the raw bytes of the struct.
void PrintTo(const OpenCase& c, std::ostream* os) {
  *os << c.name;
}

class RefusedOpen : public testing::TestWithParam<OpenCase> {};

TEST_P(RefusedOpen, GivesTheReasonInFrench) {
  TempDir dir;
  // `dir` is declared first and so outlives `file`: the path stays in place for as long as the
  // file object exists.
  const std::string path = GetParam().make(dir);
  ReadOnlyFile file;
  std::string error;
  EXPECT_FALSE(file.Open(path, error));
  EXPECT_EQ(error, GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedOpen,
    testing::Values(OpenCase{"Missing", [](const TempDir& d) { return d.Path() + "absent.KRN"; },
                             "fichier introuvable"},
                    OpenCase{"EmptyPath", [](const TempDir&) { return std::string(); },
                             "fichier introuvable"},
                    OpenCase{"BelowAFile",
                             [](const TempDir& d) { return d.Write("plain", "") + "/inside.KRN"; },
                             "fichier introuvable"},
                    OpenCase{"Folder", [](const TempDir& d) { return d.Folder("histoire.KRN"); },
                             "c'est un dossier"},
                    OpenCase{"Pipe",
                             [](const TempDir& d) {
                               const std::string fifo = d.Path() + "pipe.KRN";
                               // Opening a pipe for reading normally waits for a writer, and none
                               // ever comes here, so the refusal has to arrive without that wait.
                               // EXPECT_EQ is used because ASSERT_EQ cannot return from a lambda
                               // that gives a string.
                               EXPECT_EQ(mkfifo(fifo.c_str(), 0600), 0);
                               return fifo;
                             },
                             "ce n'est pas un fichier ordinaire"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RefusedOpenWithoutPermission, GivesTheReasonInFrench) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not hold for root";
  TempDir dir;
  const std::string path = dir.Write("closed.KRN", "x");
  // Takes the read permission from the owner too. TempDir can still delete the file, since that
  // depends on the permissions of the folder.
  ASSERT_EQ(chmod(path.c_str(), 0), 0);
  ReadOnlyFile file;
  std::string error;
  EXPECT_FALSE(file.Open(path, error));
  EXPECT_EQ(error, "accès refusé");
}

// Every reason the program gives for a system error is French; an error it has no sentence
// for still says what it is, with the system's own text after the French words.
TEST(FileErrorReason, FrenchSentenceForEachCaseTheProgramMeets) {
  EXPECT_EQ(FileErrorReason(ENOENT), "fichier introuvable");
  EXPECT_EQ(FileErrorReason(ENOTDIR), "fichier introuvable");
  EXPECT_EQ(FileErrorReason(EACCES), "accès refusé");
  EXPECT_EQ(FileErrorReason(EPERM), "accès refusé");
  EXPECT_EQ(FileErrorReason(EISDIR), "c'est un dossier");
  EXPECT_EQ(FileErrorReason(EFBIG), "fichier trop grand");
  // The expected text calls strerror as well, so the check does not depend on the system's wording
  // of the error.
  EXPECT_EQ(FileErrorReason(EIO), std::string("erreur du système (") + strerror(EIO) + ")");
}

}  // namespace
