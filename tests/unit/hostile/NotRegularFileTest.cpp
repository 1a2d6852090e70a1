// SPDX-License-Identifier: GPL-3.0-or-later
// Story files, pictures and narration named by a story may be anything a folder can hold. A
// pipe, a device, a socket or a folder under such a name is refused at once with the reader's
// own error: nothing waits for a writer and nothing reads a device that never ends.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/MediaPlayer.h"
#include "platform/Picture.h"
#include "platform/files/FilePaths.h"
#include "story/StoryErrors.h"
#include "story/StoryReaders.h"
#include "tests/unit/hostile/HostileTree.h"

namespace {

struct NullSink : StorySummarySink {
  void ClearDescription() override {}
  void AppendDescriptionLine(const std::string&) override {}
  void LoadCover(const std::string&) override {}
};

// Pipes that a "writer" holds open for the length of one test: a read would wait for data.
std::vector<int> heldOpen;

// One kind of node that is not a regular file, made at a name relative to the tree.
struct Kind {
  const char* name;  // also the fault
  std::function<void(const HostileTree&, const std::string&)> make;
  friend void PrintTo(const Kind& k, std::ostream* os) { *os << k.name; }
};

const Kind kKinds[] = {
    {"fifo_without_writer", [](const HostileTree& t, const std::string& n) { t.Fifo(n); }},
    {"fifo_held_open_by_a_writer",
     [](const HostileTree& t, const std::string& n) {
       heldOpen.push_back(open(t.Fifo(n).c_str(), O_RDWR | O_CLOEXEC));
     }},
    {"link_to_fifo",
     [](const HostileTree& t, const std::string& n) { t.Link(n, t.Fifo(n + ".pipe")); }},
    {"local_socket", [](const HostileTree& t, const std::string& n) { t.Socket(n); }},
    {"link_to_socket",
     [](const HostileTree& t, const std::string& n) { t.Link(n, t.Socket(n + ".sock")); }},
    {"link_to_endless_device",
     [](const HostileTree& t, const std::string& n) { t.Link(n, "/dev/zero"); }},
    {"link_to_empty_device",
     [](const HostileTree& t, const std::string& n) { t.Link(n, "/dev/null"); }},
    {"link_to_terminal", [](const HostileTree& t, const std::string& n) { t.Link(n, "/dev/tty"); }},
    {"folder", [](const HostileTree& t, const std::string& n) { t.Folder(n); }},
    {"link_to_folder", [](const HostileTree& t, const std::string& n) { t.Link(n, t.Path()); }},
    {"dangling_link", [](const HostileTree& t, const std::string& n) { t.Link(n, "absent"); }},
};

// Each check answers true when the consumer refused the node with its own error.
template <typename Error>
bool Refuses(const std::function<void()>& use) {
  try {
    use();
  } catch (const Error&) {
    return true;
  } catch (...) {
  }
  return false;
}

struct Consumer {
  const char* name;
  const char* node;
  std::function<bool(const std::string&)> refuses;
};

const Consumer kConsumers[] = {
    {"ReadStoryTitles", "titles.KRN",
     [](const std::string& p) {
       return Refuses<InOutError>([&] { ReadStoryTitles(p, [](const std::string&) {}); });
     }},
    {"ReadLastStoryTitle", "last.KRN",
     [](const std::string& p) { return Refuses<InOutError>([&] { ReadLastStoryTitle(p); }); }},
    {"LoadStorySummary", "summary.KRN",
     [](const std::string& p) {
       NullSink sink;
       CurrentStory story;
       return Refuses<InOutError>([&] { LoadStorySummary(p, sink, story); });
     }},
    {"ReadPageRecord", "page.KRN",
     [](const std::string& p) {
       CurrentStory story;
       story.StoryFile = p;
       return Refuses<InOutError>([&] { ReadPageRecord(1, story); });
     }},
    {"StoryFileExists", "exists.wav", [](const std::string& p) { return !StoryFileExists(p); }},
    {"LoadPictureFile bmp", "page.bmp",
     [](const std::string& p) { return Refuses<PictureError>([&] { LoadPictureFile(p); }); }},
    {"LoadPictureFile png", "page.png",
     [](const std::string& p) { return Refuses<PictureError>([&] { LoadPictureFile(p); }); }},
    {"LoadWindowsBitmap", "cover.bmp",
     [](const std::string& p) { return Refuses<PictureError>([&] { LoadWindowsBitmap(p); }); }},
    {"TMediaPlayer::Open", "page.wav",
     [](const std::string& p) {
       TMediaPlayer player;
       player.SetFileName(p);
       return Refuses<MediaError>([&] { player.Open(); }) && !player.IsOpen();
     }},
};

class NotARegularFile : public testing::TestWithParam<Kind> {};

TEST_P(NotARegularFile, EveryConsumerRefusesItWithoutWaiting) {
  HostileTree tree;
  for (const Consumer& consumer : kConsumers) GetParam().make(tree, consumer.node);
  for (const Consumer& consumer : kConsumers) {
    const std::string path = tree.Path() + consumer.node;
    const int status = RunInChild([&] { return consumer.refuses(path) ? 0 : 1; }, 30);
    EXPECT_EQ(status, 0) << consumer.name << " on " << GetParam().name
                         << (status == -1  ? ": still waiting"
                             : status == 1 ? ": accepted it"
                                           : "");
  }
  for (int fd : heldOpen) close(fd);
  heldOpen.clear();
}

INSTANTIATE_TEST_SUITE_P(Kinds, NotARegularFile, testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
