// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a cover picture (a Windows bitmap): a PictureError or a picture of sane
// size whose every row the file held, never a crash or an enormous allocation.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "platform/Picture.h"

namespace {

struct CoverFile {
  CoverFile(const uint8_t* data, size_t size) {
    char name[] = "/tmp/korinda-fuzz-cover-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0 || write(fd, data, size) != static_cast<ssize_t>(size)) abort();
    close(fd);
    path = name;
  }
  ~CoverFile() { unlink(path.c_str()); }
  std::string path;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const CoverFile file(data, size);
  try {
    const QImage image = LoadWindowsBitmap(file.path);
    if (image.isNull() || image.width() > 16384 || image.height() > 16384) abort();
  } catch (const PictureError&) {
  }
  return 0;
}
