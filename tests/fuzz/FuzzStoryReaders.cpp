// Any bytes, read as a story file by every reader: errors are fine, crashes are not.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "story/StoryErrors.h"
#include "story/StoryReaders.h"

namespace {

struct NullSink : StorySummarySink {
  void ClearDescription() override {}
  void AppendDescriptionLine(const std::string&) override {}
  void LoadCover(const std::string&) override {}
};

std::string StoryFilePath() {
  char path[] = "/tmp/korinda-fuzz-XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) abort();
  close(fd);
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = StoryFilePath();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  CurrentStory story;
  story.StoryFile = path;
  NullSink sink;
  ReadStoryTitles(path, [](const std::string&) {});
  ReadLastStoryTitle(path);
  try {
    LoadStorySummary(path, sink, story);
  } catch (const ConvertError&) {
  }
  for (int32_t page : {1, 2, -1}) ReadPageRecord(page, story);
  try {
    StrToInt(bytes);
  } catch (const ConvertError&) {
  }
  return 0;
}
