#pragma once

#include <cstddef>
#include <string>

// A story file opened for reading only, shared with any other reader. Only a regular file
// (or a link to one) opens: a pipe, device, socket or folder is refused at once, without
// waiting for a writer. The descriptor is closed when the object goes.
class ReadOnlyFile {
 public:
  ReadOnlyFile() = default;
  ~ReadOnlyFile();
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

  // Opens `path`; false with the reason in `error` when it cannot be opened or is not a
  // regular file.
  bool Open(const std::string& path, std::string& error);

  // Reads up to `size` bytes into `buffer`: the count read, 0 at the end of the file, or -1
  // with the reason in `error`.
  long Read(char* buffer, size_t size, std::string& error);

 private:
  int fd_ = -1;
};
