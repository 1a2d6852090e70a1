// SPDX-License-Identifier: GPL-3.0-or-later
// The catalogue through the test file system (a delay on every call, calls served
// concurrently) gives what it gives on the same library read directly, and a title change
// there reads the story of that title, not the library.
//
//   share_catalogue_check --make-library DIR
//   share_catalogue_check LIBRARY MOUNTED_LIBRARY CALLS_FILE
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/files/FileSystems.h"
#include "story/Catalogue.h"
#include "story/StoryIndex.h"

namespace {

int failures = 0;

void Check(bool ok, const std::string& what) {
  if (ok) return;
  ++failures;
  std::printf("FAILED: %s\n", what.c_str());
}

void Write(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string Story(const std::string& title, const std::string& comment, int pages) {
  return "[TITLE]\r\n" + title + "\r\n[COMMENT]\r\n" + comment + "\r\n\r\n[PAGECOUNT]\r\n" +
         std::to_string(pages) + "\r\n";
}

// 60 stories, one or several to a folder, two levels deep, a title used twice, a story file
// larger than the read-ahead's chunk, and a hidden folder that is not searched.
void MakeLibrary(const std::string& root) {
  for (int i = 0; i < 40; ++i)
    Write(root + "/histoire" + std::to_string(i) + "/conte.KRN",
          Story("Histoire " + std::to_string(i), "c" + std::to_string(i), i + 1));
  for (int i = 0; i < 18; ++i)
    Write(root + "/series/serie" + std::to_string(i % 3) + "/h" + std::to_string(i) + ".krn",
          Story("Serie " + std::to_string(i), "s" + std::to_string(i), 2));
  Write(root + "/series/double.KRN", Story("Histoire 7", "double", 9));
  Write(root + "/grand/grand.KRN",
        Story("Grande", "g", 3) + std::string(70 * 1024, ' ') + "\r\n[TITLE]\r\nGrande fin\r\n");
  Write(root + "/.cache/cache.KRN", Story("Cachee", "x", 1));
}

class Host : public CatalogueHost {
 public:
  void ProcessMessages() override {}
  void AppendTitle(const std::string& title) override { titles.push_back(title); }
  std::string CurrentTitle() override { return current; }
  void ClearDescription() override { description.clear(); }
  void AppendDescriptionLine(const std::string& line) override { description += line + "|"; }
  void LoadCover(const std::string&) override {}
  std::vector<std::string> titles;
  std::string current, description;
};

long Calls(const std::string& file) {
  std::this_thread::sleep_for(std::chrono::milliseconds(80));  // kept every 20 ms
  std::ifstream in(file);
  long calls = -1;
  in >> calls;
  return calls;
}

std::string Relative(const std::string& path, const std::string& root) {
  return path.compare(0, root.size(), root) == 0 ? path.substr(root.size()) : "?" + path;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--make-library") == 0) {
    MakeLibrary(argv[2]);
    return 0;
  }
  if (argc != 4) return 2;
  const std::string local = std::string(argv[1]) + "/", share = std::string(argv[2]) + "/";
  const std::string calls = argv[3];
  const std::string mask = "*.KRN";
  Check(!OnNetworkFileSystem(local) && OnNetworkFileSystem(share),
        "the mounted library is taken for a share, the other one not");

  // The first pass: the same titles in the same order, the same files learned. Through the
  // share it reads ahead on worker threads.
  Host localHost, shareHost;
  StoryIndex localLearned, shareLearned;
  CollectTitles(localHost, {local}, mask, localLearned);
  CollectTitles(shareHost, {share}, mask, shareLearned);
  Check(localHost.titles.size() == 61,
        "61 titles listed, " + std::to_string(localHost.titles.size()) + " locally");
  Check(shareHost.titles == localHost.titles, "the same titles in the same order on the share");
  Check(shareLearned.Size() == localLearned.Size(), "the same story files learned");
  for (size_t i = 0; i < shareLearned.Size() && i < localLearned.Size(); ++i)
    Check(Relative(shareLearned.At(i).path, share) == Relative(localLearned.At(i).path, local),
          "story file " + std::to_string(i) + " learned in the same place");

  // Every title selects on the share what the walk selects locally.
  CurrentStory localStory, shareStory;
  for (const std::string& title : localHost.titles) {
    localHost.current = shareHost.current = title;
    SelectStory(localHost, localStory, {local}, mask);
    SelectStory(shareHost, shareStory, {share}, mask, shareLearned);
    Check(Relative(shareStory.StoryFile, share) == Relative(localStory.StoryFile, local) &&
              shareStory.PageCount == localStory.PageCount &&
              shareHost.description == localHost.description,
          "\"" + title + "\" selects the same story");
  }

  // A title change on the share reads that story, not the library: a few calls where the walk
  // makes several for each of the 60 story files.
  shareHost.current = "Serie 17";
  long before = Calls(calls);
  SelectStory(shareHost, shareStory, {share}, mask, shareLearned);
  const long learnedCalls = Calls(calls) - before;
  before = Calls(calls);
  SelectStory(shareHost, shareStory, {share}, mask);
  const long walkCalls = Calls(calls) - before;
  std::printf("title change on the share: %ld calls (the walk: %ld)\n", learnedCalls, walkCalls);
  Check(learnedCalls > 0 && learnedCalls <= 20, "a title change makes at most 20 calls");
  Check(walkCalls >= 60, "the walk makes a call or more for each story file");

  std::printf(failures ? "%d checks failed\n" : "all checks passed\n", failures);
  return failures ? 1 : 0;
}
