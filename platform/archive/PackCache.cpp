// SPDX-License-Identifier: GPL-3.0-or-later
#include <sys/stat.h>

#include <cstdint>
#include <list>
#include <mutex>

#include "platform/archive/StoryPack.h"

namespace {

// A catalogue pass reads the stories of one pack after another, and the viewer one pack
// for a whole story: a few open packs are enough, and each holds a file descriptor.
constexpr size_t kMaxOpenPacks = 8;

struct Slot {
  std::string path;
  int64_t size;
  int64_t timeNs;
  std::shared_ptr<const StoryPack> pack;
};

}  // namespace

std::shared_ptr<const StoryPack> CachedPack(const std::string& path, std::string& error) {
  static std::mutex lock;
  static std::list<Slot> slots;  // most recently used first

  struct stat st;
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    // Let the opening say why.
    std::shared_ptr<const StoryPack> pack = StoryPack::Open(path, error);
    return pack;
  }
  const int64_t size = st.st_size;
  const int64_t timeNs = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;

  std::lock_guard<std::mutex> hold(lock);
  for (auto slot = slots.begin(); slot != slots.end(); ++slot) {
    if (slot->path != path) continue;
    if (slot->size == size && slot->timeNs == timeNs) {
      slots.splice(slots.begin(), slots, slot);
      return slots.front().pack;
    }
    slots.erase(slot);  // the file changed: read its directory again
    break;
  }
  // Readers of a dropped pack keep it alive until they are done with it.
  std::shared_ptr<const StoryPack> pack = StoryPack::Open(path, error);
  if (!pack) return nullptr;
  slots.push_front(Slot{path, size, timeNs, pack});
  if (slots.size() > kMaxOpenPacks) slots.pop_back();
  return pack;
}
