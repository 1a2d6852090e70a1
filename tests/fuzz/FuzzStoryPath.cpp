// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a picture or sound path of a story, resolved inside a small story folder with
// sub-folders, names in other letter cases, accented names in UTF-8 (precomposed and
// decomposed) and in Windows-1252, and links that lead back up: never a crash, no '\' left,
// one component for each one written.
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "platform/files/FilePaths.h"

namespace {

// The folder lives as long as the process; the fuzzer may end it without destructors, so
// it is made under the fuzzer's own temporary folder and left for the system to clear.
std::string StoryFolder() {
  char name[] = "/tmp/korinda-fuzz-path-XXXXXX";
  if (!mkdtemp(name)) abort();
  const std::string root = std::string(name) + "/";
  for (const char* folder : {"Images", "Images/Nuit", "sons", "Sons", "For\xC3\xAAt"})
    mkdir((root + folder).c_str(), 0755);
  for (const char* file :
       {"Images/Page1.BMP", "Images/nuit/x", "Images/Nuit/Lune.png", "sons/page1.wav",
        "Sons/PAGE1.WAV", "couverture.bmp", "For\xC3\xAAt/E\xCC\x81t\xC3\xA9.bmp", "ch\xEAne.wav",
        "No\xC3\xABl.bmp", "Noe\xCC\x88l.bmp"})
    std::ofstream(root + file) << "x";
  symlink("..", (root + "Images/Haut").c_str());
  symlink(".", (root + "Ici").c_str());
  symlink("absent", (root + "Perdu.bmp").c_str());
  return root;
}

size_t Components(const std::string& path) {
  size_t count = 1;
  for (const char c : path) count += c == '/' || c == '\\';
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string root = StoryFolder();
  const std::string written(reinterpret_cast<const char*>(data), size);
  for (const std::string& path : {root + written, written}) {
    const std::string resolved = ResolveStoryPath(path);
    if (resolved.find('\\') != std::string::npos) abort();
    if (Components(resolved) != Components(path)) abort();
    StoryFileExists(path);
  }
  return 0;
}
