// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes, read as a story file by every reader: errors are fine, crashes are not.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "story/StoryErrors.h"
#include "story/StoryReaders.h"

namespace {

struct NullSink : StorySummarySink {
  void ClearDescription() override {}
  void AppendDescriptionLine(const std::string&) override {}
  void LoadCover(const std::string&) override {}
};

// The input as a story file, removed when the input is done (the fuzzer may end the
// process without running static destructors).
struct StoryFile {
  StoryFile(const uint8_t* data, size_t size) {
    char name[] = "/tmp/korinda-fuzz-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0 || write(fd, data, size) != static_cast<ssize_t>(size)) abort();
    close(fd);
    path = name;
  }
  ~StoryFile() { unlink(path.c_str()); }
  std::string path;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const StoryFile file(data, size);
  CurrentStory story;
  story.StoryFile = file.path;
  NullSink sink;
  ReadStoryTitles(file.path, [](const std::string&) {});
  ReadLastStoryTitle(file.path);
  try {
    LoadStorySummary(file.path, sink, story);
  } catch (const ConvertError&) {
  }
  for (int32_t page : {1, 2, -1}) ReadPageRecord(page, story);
  try {
    StrToInt(std::string(reinterpret_cast<const char*>(data), size));
  } catch (const ConvertError&) {
  }
  return 0;
}
