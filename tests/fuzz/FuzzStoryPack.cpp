// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a story pack: opened, every entry listed and read up to a bound, and names
// looked for inside it as a packed story's pictures are: never a crash, never more than the
// bound read, no name that climbs out of the pack.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "platform/archive/StoryPack.h"
#include "platform/files/PackedFiles.h"

namespace {

constexpr uint64_t kBound = 1 << 20;

// The folder lives as long as the process, as in the other targets.
std::string PackPath() {
  char name[] = "/tmp/korinda-fuzz-pack-XXXXXX";
  if (!mkdtemp(name)) abort();
  return std::string(name) + "/pack.zip";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = PackPath();
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), std::streamsize(size));
  std::string error;
  std::shared_ptr<StoryPack> pack = StoryPack::Open(path, error);
  if (!pack) {
    if (error.empty()) abort();
    return 0;
  }
  for (size_t i = 0; i < pack->Entries().size(); ++i) {
    const std::string& name = pack->Entries()[i].name;
    if (name == ".." || name.rfind("../", 0) == 0 || name.find("/../") != std::string::npos ||
        (!name.empty() && name[0] == '/'))
      abort();
    std::string content;
    FileError failure;
    if (pack->ReadEntry(i, kBound, content, failure) && content.size() > kBound) abort();
    const std::string resolved = ResolveInPack(*pack, "..\\" + name + "/../X.KRN");
    if (resolved.rfind("../", 0) == 0) abort();
  }
  return 0;
}
