// SPDX-License-Identifier: GPL-3.0-or-later
// The descriptors that the cache of open packs holds: none on a pack that is gone, and none
// that a program started by the player would inherit.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/archive/StoryPack.h"
#include "tests/support/TempDir.h"
#include "tests/unit/archive/ZipWriter.h"

namespace {

// The descriptors of this process open on `path` (or on what was at `path` before it was
// deleted or replaced).
std::vector<int> DescriptorsOn(const std::string& path) {
  std::vector<int> found;
  std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir("/proc/self/fd"), closedir);
  if (!dir) return found;
  while (const dirent* entry = readdir(dir.get())) {
    if (entry->d_name[0] == '.') continue;
    char target[4096];
    const std::string link = std::string("/proc/self/fd/") + entry->d_name;
    const ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
    if (n <= 0) continue;
    const std::string text(target, size_t(n));
    if (text == path || text == path + " (deleted)") found.push_back(std::stoi(entry->d_name));
  }
  return found;
}

const std::string kArchive = ZipArchive({{"conte.KRN", "[TITLE]\r\nConte\r\n"}});

// After the pack is gone, the cache is consulted: for that pack, or for another one.
struct GoneCase {
  const char* label;
  bool consultSamePack;
  bool replaced;  // written anew under the same name rather than deleted
};
void PrintTo(const GoneCase& c, std::ostream* os) {
  *os << c.label;
}

class GonePack : public testing::TestWithParam<GoneCase> {};

TEST_P(GonePack, ItsDescriptorIsClosed) {
  const GoneCase& c = GetParam();
  TempDir dir;
  const std::string path = dir.Write("contes.zip", kArchive);
  const std::string other = dir.Write("autres.zip", kArchive);
  std::string error;
  ASSERT_TRUE(CachedPack(path, error)) << error;
  ASSERT_FALSE(DescriptorsOn(path).empty()) << "the cache keeps the pack open";
  if (c.replaced) {
    const std::string fresh = dir.Write("nouveau.zip", ZipArchive({{"autre.KRN", "x"}}));
    ASSERT_EQ(std::rename(fresh.c_str(), path.c_str()), 0);
  } else {
    ASSERT_EQ(std::remove(path.c_str()), 0);
  }
  CachedPack(c.consultSamePack ? path : other, error);
  for (const int fd : DescriptorsOn(path)) {
    char target[4096];
    const ssize_t n =
        readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), target, sizeof target - 1);
    EXPECT_EQ(std::string(target, size_t(std::max<ssize_t>(n, 0))), path)
        << "descriptor " << fd << " still on the pack that was there";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, GonePack,
                         testing::Values(GoneCase{"deleted_same_pack", true, false},
                                         GoneCase{"deleted_other_pack", false, false},
                                         GoneCase{"replaced_same_pack", true, true},
                                         GoneCase{"replaced_other_pack", false, true}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(PackCache, DeletedPackIsNoLongerFound) {
  TempDir dir;
  const std::string path = dir.Write("contes.zip", kArchive);
  std::string error;
  ASSERT_TRUE(CachedPack(path, error)) << error;
  ASSERT_EQ(std::remove(path.c_str()), 0);
  EXPECT_FALSE(CachedPack(path, error));
  EXPECT_EQ(error, "fichier introuvable");
  EXPECT_TRUE(DescriptorsOn(path).empty());
}

// The web browser and the help viewer are started by the player: they must not inherit the
// packs it reads, or a USB stick holding them stays busy while they run.
TEST(PackCache, EveryDescriptorIsClosedOnExec) {
  TempDir dir;
  std::vector<std::string> paths;
  std::vector<std::shared_ptr<const StoryPack>> held;
  for (int i = 0; i < 3; ++i) {
    paths.push_back(dir.Write("p" + std::to_string(i) + ".zip", kArchive));
    std::string error;
    held.push_back(CachedPack(paths.back(), error));
    ASSERT_TRUE(held.back()) << error;
    std::string data;
    FileError failure;
    ASSERT_TRUE(held.back()->ReadEntry(0, 100, data, failure)) << failure.reason;
  }
  std::string error;
  EXPECT_FALSE(StoryPack::Open(dir.Write("casse.zip", "PK\x03\x04 cut"), error));
  paths.push_back(dir.Path() + "casse.zip");
  for (const std::string& path : paths)
    for (const int fd : DescriptorsOn(path))
      EXPECT_TRUE(fcntl(fd, F_GETFD) & FD_CLOEXEC) << "descriptor " << fd << " on " << path;
  EXPECT_TRUE(DescriptorsOn(paths.back()).empty());
  for (size_t i = 0; i + 1 < paths.size(); ++i)
    EXPECT_FALSE(DescriptorsOn(paths[i]).empty()) << paths[i];
}

}  // namespace
