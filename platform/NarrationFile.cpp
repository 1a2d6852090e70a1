// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/NarrationFile.h"

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/MediaPlayer.h"
#include "platform/files/FileContents.h"
#include "platform/files/ReadOnlyFile.h"

namespace {

uint32_t Le32(const unsigned char* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24;
}
uint32_t Be32(const unsigned char* p) {
  return uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
}

// No narration needs more: ten minutes of CD-quality WAV are about 100 MiB.
constexpr uint64_t kMaxSoundBytes = uint64_t(128) << 20;

// Whether `sound` is a WAV or AIFF file whose format chunk claims no channels. The mixer
// divides by that count before it checks it, and the division by zero would end the program;
// any other fault of these files it reports itself.
bool ClaimsNoChannels(const std::string& sound) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(sound.data());
  if (sound.size() < 12) return false;
  const bool wav = memcmp(bytes, "RIFF", 4) == 0 && memcmp(bytes + 8, "WAVE", 4) == 0;
  const bool aiff = memcmp(bytes, "FORM", 4) == 0 &&
                    (memcmp(bytes + 8, "AIFF", 4) == 0 || memcmp(bytes + 8, "AIFC", 4) == 0);
  if (!wav && !aiff) return false;
  // WAV: "fmt " holds the format tag, then the channel count; AIFF: "COMM" starts with it.
  const char* wanted = wav ? "fmt " : "COMM";
  const int channelsAt = wav ? 10 : 8;
  uint64_t at = 12;
  for (int chunks = 0; chunks < 4096; ++chunks) {
    if (sound.size() < 12 || at > sound.size() - 12) return false;
    const unsigned char* chunk = bytes + at;
    if (memcmp(chunk, wanted, 4) == 0) return chunk[channelsAt] == 0 && chunk[channelsAt + 1] == 0;
    const uint32_t size = wav ? Le32(chunk + 4) : Be32(chunk + 4);
    at += uint64_t(8) + size + (size & 1);  // chunks are padded to an even length
  }
  return false;
}

[[noreturn]] void Unreadable(const std::string& path, const std::string& why) {
  throw MediaError("Fichier son illisible : " + path + " (" + why + ")");
}

}  // namespace

// What the mixer says comes after the French words, as a detail.
[[noreturn]] void NotASound(const std::string& path, const char* detail) {
  std::string why = "ce n'est pas un son valide";
  if (detail && *detail) why += std::string(" ; détail : ") + detail;
  Unreadable(path, why);
}

// A FIFO or a device under a narration's name is refused without blocking: the mixer's own
// open would wait for ever on it.
std::string ReadNarrationFile(const std::string& path) {
  std::string sound, why;
  switch (ReadWholeFile(path, kMaxSoundBytes, sound, why)) {
    case FileRead::Done:
      break;
    case FileRead::Missing:
      throw MediaError("Fichier son introuvable : " + path);
    case FileRead::TooBig:
      Unreadable(path, FileErrorReason(EFBIG));
    case FileRead::Unreadable:
      Unreadable(path, why);
  }
  if (ClaimsNoChannels(sound)) NotASound(path, nullptr);
  return sound;
}
