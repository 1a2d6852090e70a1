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
  const bool regular = stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  const int64_t size = regular ? int64_t(st.st_size) : 0;
  const int64_t timeNs = regular ? int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec : 0;

  std::unique_lock<std::mutex> hold(lock);
  // A pack whose file is gone or changed is of no use any more, and its descriptor would keep
  // a deleted file's space, or the disk that held it, busy: dropped, whichever pack is asked
  // for. Its readers keep it until they are done.
  std::shared_ptr<const StoryPack> found;
  for (auto slot = slots.begin(); slot != slots.end();) {
    const bool asked = slot->path == path;
    if (asked && regular && slot->size == size && slot->timeNs == timeNs &&
        !slot->pack->FileChanged()) {
      found = slot->pack;
      slots.splice(slots.begin(), slots, slot++);
    } else if (asked || slot->pack->FileChanged()) {
      slot = slots.erase(slot);
    } else {
      ++slot;
    }
  }
  if (found) return found;
  if (!regular) {
    hold.unlock();
    // Let the opening say why.
    return StoryPack::Open(path, error);
  }
  // Readers of a dropped pack keep it alive until they are done with it.
  std::shared_ptr<const StoryPack> pack = StoryPack::Open(path, error);
  if (!pack) return nullptr;
  slots.push_front(Slot{path, size, timeNs, pack});
  if (slots.size() > kMaxOpenPacks) slots.pop_back();
  return pack;
}
