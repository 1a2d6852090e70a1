// SPDX-License-Identifier: GPL-3.0-or-later
// Watches a rectangle of the screen of an Xvfb started with -fbdir (its frame buffer is a
// memory-mapped XWD file) and prints the milliseconds from an action to the first change of
// that rectangle, as the X server itself drew it:
//
//   korinda_bench_framewatch FRAMEBUFFER X Y W H spawn COMMAND [ARGUMENTS...]
//       the action starts COMMAND (e.g. a program's first picture on screen), whose process
//       id is printed after the figure;
//   korinda_bench_framewatch FRAMEBUFFER X Y W H key KEYSYM
//       the action presses and releases a key through the XTEST extension, as a keyboard
//       does (e.g. a page turn);
//   korinda_bench_framewatch FRAMEBUFFER X Y W H fill
//       the action fills the rectangle on the root window, over every window: what a plain X
//       client needs to change those pixels, the floor of the figure above.
//
// Exits 1 when nothing changes within 30 s.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

uint32_t Be32(const unsigned char* p) {
  return uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
}

// The pixels of an XWD file mapped from Xvfb: where they start, and their layout.
struct FrameBuffer {
  const unsigned char* pixels = nullptr;
  int width = 0, height = 0, bytesPerLine = 0, bytesPerPixel = 0;

  bool Map(const char* path) {
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    if (fstat(fd, &st) != 0 || st.st_size < 100) return false;
    void* map = mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_SHARED, fd, 0);
    close(fd);
    if (map == MAP_FAILED) return false;
    const auto* h = static_cast<const unsigned char*>(map);
    // XWDFileHeader: 25 big-endian 32-bit fields, then the window name, then the colours.
    const uint32_t headerSize = Be32(h), ncolors = Be32(h + 19 * 4);
    width = int(Be32(h + 4 * 4));
    height = int(Be32(h + 5 * 4));
    bytesPerPixel = int(Be32(h + 11 * 4)) / 8;
    bytesPerLine = int(Be32(h + 12 * 4));
    pixels = h + headerSize + ncolors * 12;
    return bytesPerPixel > 0 && pixels + size_t(bytesPerLine) * height <= h + st.st_size;
  }
};

struct Rect {
  int x, y, w, h;
};

std::vector<unsigned char> Snapshot(const FrameBuffer& fb, const Rect& r) {
  std::vector<unsigned char> copy;
  const size_t row = size_t(r.w) * fb.bytesPerPixel;
  for (int y = r.y; y < r.y + r.h; ++y) {
    const unsigned char* line =
        fb.pixels + size_t(y) * fb.bytesPerLine + size_t(r.x) * fb.bytesPerPixel;
    copy.insert(copy.end(), line, line + row);
  }
  return copy;
}

bool Changed(const FrameBuffer& fb, const Rect& r, const std::vector<unsigned char>& before) {
  const size_t row = size_t(r.w) * fb.bytesPerPixel;
  for (int y = 0; y < r.h; ++y) {
    const unsigned char* line =
        fb.pixels + size_t(r.y + y) * fb.bytesPerLine + size_t(r.x) * fb.bytesPerPixel;
    if (std::memcmp(line, before.data() + y * row, row) != 0) return true;
  }
  return false;
}

// Presses and releases a key through XTEST, loaded at run time (only its library is
// installed, not its headers).
bool PressKey(Display* display, const char* keysym) {
  using FakeKey = int (*)(Display*, unsigned, int, unsigned long);
  void* xtst = dlopen("libXtst.so.6", RTLD_NOW);
  auto* fake = xtst ? reinterpret_cast<FakeKey>(dlsym(xtst, "XTestFakeKeyEvent")) : nullptr;
  const KeySym sym = XStringToKeysym(keysym);
  const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(display, sym);
  if (!fake || code == 0) return false;
  fake(display, code, True, CurrentTime);
  fake(display, code, False, CurrentTime);
  XFlush(display);
  return true;
}

// Fills the rectangle over every window with a colour unlike the one at its centre.
void Fill(Display* display, const FrameBuffer& fb, const Rect& r) {
  const unsigned char* centre = fb.pixels + size_t(r.y + r.h / 2) * fb.bytesPerLine +
                                size_t(r.x + r.w / 2) * fb.bytesPerPixel;
  unsigned long pixel = 0;
  std::memcpy(&pixel, centre, std::min<size_t>(fb.bytesPerPixel, sizeof pixel));
  const Window root = DefaultRootWindow(display);
  XGCValues values;
  values.foreground = ~pixel & 0xffffff;
  values.subwindow_mode = IncludeInferiors;
  const GC gc = XCreateGC(display, root, GCForeground | GCSubwindowMode, &values);
  XFillRectangle(display, root, gc, r.x, r.y, unsigned(r.w), unsigned(r.h));
  XFlush(display);
  XFreeGC(display, gc);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 7) {
    std::fprintf(stderr, "usage: %s FRAMEBUFFER X Y W H spawn COMMAND...|key KEYSYM|fill\n",
                 argv[0]);
    return 2;
  }
  FrameBuffer fb;
  if (!fb.Map(argv[1])) {
    std::fprintf(stderr, "framewatch: cannot map %s\n", argv[1]);
    return 2;
  }
  Rect r{std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5])};
  r.w = std::min(r.w, fb.width - r.x);
  r.h = std::min(r.h, fb.height - r.y);
  const std::string action = argv[6];
  Display* display = nullptr;
  if (action == "key" || action == "fill") {
    display = XOpenDisplay(nullptr);
    if (!display) {
      std::fprintf(stderr, "framewatch: no X display\n");
      return 2;
    }
  }
  const std::vector<unsigned char> before = Snapshot(fb, r);

  pid_t child = 0;
  const Clock::time_point start = Clock::now();
  if (action == "spawn" && argc > 7) {
    // The command writes to this program's standard error only: the figure goes out alone.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, 2, 1);
    if (posix_spawnp(&child, argv[7], &actions, nullptr, argv + 7, environ) != 0) return 2;
  } else if (action == "key" && argc > 7) {
    if (!PressKey(display, argv[7])) return 2;
  } else if (action == "fill") {
    Fill(display, fb, r);
  } else {
    return 2;
  }
  const Clock::time_point limit = start + std::chrono::seconds(30);
  while (!Changed(fb, r, before)) {
    if (Clock::now() > limit) {
      std::fprintf(stderr, "framewatch: no change in 30 s\n");
      return 1;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  // With a started command, its process id follows: the caller ends it.
  std::printf("%.3f", std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  if (child > 0) std::printf(" %d", int(child));
  std::printf("\n");
  if (display) XCloseDisplay(display);
  return 0;
}
