// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>
#include <string>

#include "platform/Settings.h"
#include "platform/SingleInstance.h"

// Each acquisition runs in a child process of its own, as a second copy of the program
// would: the test process itself never holds a lock.

namespace {

// A child process that takes the lock and keeps it until it is killed.
class Holder {
 public:
  explicit Holder(const std::string& name) {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      const char result = static_cast<char>(CreateInstanceLock(name));
      if (write(fds[1], &result, 1) != 1) _exit(1);
      for (;;) pause();
    }
    close(fds[1]);
    char result = -1;
    if (pid_ > 0 && read(fds[0], &result, 1) == 1) result_ = static_cast<InstanceLock>(result);
    close(fds[0]);
  }
  ~Holder() { Kill(); }
  InstanceLock result() const { return result_; }
  // SIGKILL: the process gets no chance to release anything itself.
  void Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  InstanceLock result_ = static_cast<InstanceLock>(-1);
};

// What a copy of the program started now would get.
InstanceLock AcquireInOtherProcess(const std::string& name) {
  const pid_t pid = fork();
  if (pid == 0) _exit(static_cast<int>(CreateInstanceLock(name)));
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? static_cast<InstanceLock>(WEXITSTATUS(status))
                           : static_cast<InstanceLock>(-1);
}

class InstanceLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(runtime_.isValid());
    QFile::setPermissions(runtime_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    setenv("XDG_RUNTIME_DIR", runtime_.path().toLocal8Bit().constData(), 1);
  }
  void TearDown() override { unsetenv("XDG_RUNTIME_DIR"); }
  QTemporaryDir runtime_;
};

}  // namespace

TEST_F(InstanceLockTest, SecondCopyIsRefusedWhileTheFirstRunsAndAdmittedAfterItIsKilled) {
  const std::string name = Settings::kInstanceMutexName;
  Holder first(name);
  ASSERT_EQ(first.result(), InstanceLock::Acquired);
  EXPECT_EQ(AcquireInOtherProcess(name), InstanceLock::AlreadyExists);
  EXPECT_EQ(AcquireInOtherProcess(name), InstanceLock::AlreadyExists);

  first.Kill();
  EXPECT_EQ(AcquireInOtherProcess(name), InstanceLock::Acquired);
}

TEST_F(InstanceLockTest, LocksOfOtherNamesDoNotInterfere) {
  Holder first("Application d\xE9j\xE0 en cours d'execution");
  ASSERT_EQ(first.result(), InstanceLock::Acquired);
  // Same letters without the accents, and a name that differs only in letter case.
  EXPECT_EQ(AcquireInOtherProcess("Application deja en cours d'execution"), InstanceLock::Acquired);
  EXPECT_EQ(AcquireInOtherProcess("application d\xE9j\xE0 en cours d'execution"),
            InstanceLock::Acquired);
}

TEST_F(InstanceLockTest, LockFileIsPrivateAndInTheRuntimeFolder) {
  Holder first(Settings::kInstanceMutexName);
  ASSERT_EQ(first.result(), InstanceLock::Acquired);
  const QStringList files = QDir(runtime_.path()).entryList(QDir::Files);
  ASSERT_EQ(files.size(), 1);
  EXPECT_EQ(files[0].toStdString(), "Application%20d%E9j%E0%20en%20cours%20d%27execution.lock");
  struct stat info;
  ASSERT_EQ(stat(runtime_.filePath(files[0]).toLocal8Bit().constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(InstanceLockFileName, EveryByteStringGivesAPortableName) {
  const struct {
    std::string name, file;
  } cases[] = {
      {"", ".lock"},           {"Korinda-4.0_x", "Korinda-4.0_x.lock"},
      {"a/b", "a%2Fb.lock"},   {"..", "...lock"},
      {"100%", "100%25.lock"}, {std::string("\x00\xFF", 2), "%00%FF.lock"},
  };
  for (const auto& c : cases) EXPECT_EQ(InstanceLockFileName(c.name), c.file) << c.name;
}

TEST_F(InstanceLockTest, UnusableRuntimeFolderFailsWithoutRefusing) {
  // Neither the named folder nor the per-user fallback under $TMPDIR can be made.
  QFile blocker(runtime_.filePath("not-a-folder"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  const QString missing = runtime_.filePath("missing/runtime");
  setenv("XDG_RUNTIME_DIR", missing.toLocal8Bit().constData(), 1);
  setenv("TMPDIR", blocker.fileName().toLocal8Bit().constData(), 1);
  EXPECT_EQ(AcquireInOtherProcess("Korinda"), InstanceLock::Failed);
  unsetenv("TMPDIR");
}

TEST_F(InstanceLockTest, UnopenableLockFileFailsWithoutRefusing) {
  ASSERT_TRUE(QDir(runtime_.path()).mkdir(QString::fromStdString(InstanceLockFileName("Korinda"))));
  EXPECT_EQ(AcquireInOtherProcess("Korinda"), InstanceLock::Failed);
}
