// SPDX-License-Identifier: GPL-3.0-or-later
#include "atelier/voice/Microphones.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace atelier {

// Brings up SDL's audio for the process and lists its capture devices with the default one in
// front. The listing starts the audio itself, so nothing has to be called before it, and it
// answers a failed start with an empty list. The started flag is set only after a success and
// under the lock, so two threads asking at once initialise the subsystem one time.
bool StartAudio(std::string& error) {
  static std::mutex mutex;
  static bool started = false;
  const std::lock_guard lock(mutex);
  if (started) return true;
  // SDL must not take SIGINT and SIGTERM over: the program ends on them as any other.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("Le son de l'ordinateur n'a pas pu être ouvert (") + SDL_GetError() + ").";
    return false;
  }
  started = true;
  return true;
}

std::vector<Microphone> Microphones() {
  std::string error;
  if (!StartAudio(error)) return {};
  const char* driver = SDL_GetCurrentAudioDriver();
  if (!driver || std::strcmp(driver, "dummy") == 0) return {};
  std::vector<Microphone> microphones;
  const int count = SDL_GetNumAudioDevices(1);
  for (int i = 0; i < count; ++i)
    if (const char* name = SDL_GetAudioDeviceName(i, 1)) microphones.push_back({name, false});
  if (microphones.empty()) return microphones;
  size_t first = 0;
#if SDL_VERSION_ATLEAST(2, 24, 0)
  char* defaultName = nullptr;
  SDL_AudioSpec format;
  if (SDL_GetDefaultAudioInfo(&defaultName, &format, 1) == 0 && defaultName) {
    for (size_t i = 0; i < microphones.size(); ++i)
      if (microphones[i].name == defaultName) {
        first = i;
        break;
      }
    // SDL allocated the name, so it is freed whether or not a listed device matched it.
    SDL_free(defaultName);
  }
#endif
  // Brings the default to the front and keeps the others in order: with first = 2, A B C D becomes
  // C A B D.
  std::rotate(microphones.begin(), microphones.begin() + first, microphones.begin() + first + 1);
  microphones.front().isDefault = true;
  return microphones;
}

std::string NoMicrophoneMessage() {
  return "Aucun micro n'a été trouvé : l'enregistrement de la voix est impossible. Branchez un "
         "micro, puis relancez l'atelier. Tout le reste fonctionne.";
}

}  // namespace atelier
