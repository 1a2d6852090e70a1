#include "platform/NarrationFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/MediaPlayer.h"
#include "platform/files/ReadOnlyFile.h"

namespace {

uint32_t Le32(const unsigned char* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24;
}
uint32_t Be32(const unsigned char* p) {
  return uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
}

// Whether the open file is a WAV or AIFF file whose format chunk claims no channels. The
// mixer divides by that count before it checks it, and the division by zero would end the
// program; any other fault of these files it reports itself.
bool ClaimsNoChannels(int fd) {
  unsigned char head[12];
  if (pread(fd, head, sizeof head, 0) != sizeof head) return false;
  const bool wav = memcmp(head, "RIFF", 4) == 0 && memcmp(head + 8, "WAVE", 4) == 0;
  const bool aiff = memcmp(head, "FORM", 4) == 0 &&
                    (memcmp(head + 8, "AIFF", 4) == 0 || memcmp(head + 8, "AIFC", 4) == 0);
  if (!wav && !aiff) return false;
  // WAV: "fmt " holds the format tag, then the channel count; AIFF: "COMM" starts with it.
  const char* wanted = wav ? "fmt " : "COMM";
  const int channelsAt = wav ? 10 : 8;
  off_t at = 12;
  for (int chunks = 0; chunks < 4096; ++chunks) {
    unsigned char chunk[12];
    if (pread(fd, chunk, sizeof chunk, at) != sizeof chunk) return false;
    if (memcmp(chunk, wanted, 4) == 0) return chunk[channelsAt] == 0 && chunk[channelsAt + 1] == 0;
    const uint32_t size = wav ? Le32(chunk + 4) : Be32(chunk + 4);
    at += off_t(8) + size + (size & 1);  // chunks are padded to an even length
  }
  return false;
}

[[noreturn]] void Unreadable(const std::string& path, const std::string& why) {
  throw MediaError("Fichier son illisible : " + path + " (" + why + ")");
}

}  // namespace

[[noreturn]] void NotASound(const std::string& path, const char* detail) {
  std::string why = "ce n'est pas un son valide";
  if (detail && *detail) why += std::string(" ; détail : ") + detail;
  Unreadable(path, why);
}

void CheckNarrationFile(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) throw MediaError("Fichier son introuvable : " + path);
    Unreadable(path, FileErrorReason(errno));
  }
  struct stat st;
  const int statError = fstat(fd, &st) == 0 ? 0 : errno;
  const bool regular = statError == 0 && S_ISREG(st.st_mode);
  const bool noChannels = regular && ClaimsNoChannels(fd);
  close(fd);
  if (statError != 0) Unreadable(path, FileErrorReason(statError));
  if (S_ISDIR(st.st_mode)) Unreadable(path, FileErrorReason(EISDIR));
  if (!regular) Unreadable(path, kNotARegularFile);
  if (noChannels) NotASound(path, nullptr);
}
