// SPDX-License-Identifier: GPL-3.0-or-later
// The narration's play position, for the marks that follow its lines.
#include <SDL_mixer.h>
#include <dlfcn.h>

#include "platform/MediaPlayer.h"

namespace {

// SDL_mixer is already loaded while a narration plays; its position call came with 2.6, so an
// older library only leaves the position unknown.
// Called on the application's thread only.
decltype(&Mix_GetMusicPosition) MusicPosition() {
  static bool looked = false;
  static decltype(&Mix_GetMusicPosition) position = nullptr;
  if (looked) return position;
  void* library = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
  if (!library) return nullptr;  // not loaded yet: looked for again next time
  position =
      reinterpret_cast<decltype(&Mix_GetMusicPosition)>(dlsym(library, "Mix_GetMusicPosition"));
  looked = true;
  dlclose(library);  // the player's own handle keeps it loaded
  return position;
}

}  // namespace

// The mixer plays one music at a time: asked without one, it answers for the music playing,
// and -1 when none plays (a voice is no music) or its decoder cannot tell.
double TMediaPlayer::PlayPosition() const {
  if (!IsPlaying()) return -1;
  const auto position = MusicPosition();
  return position ? position(nullptr) : -1;
}
