// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SoundLibraries.h"

#include <dlfcn.h>

namespace {

// Opens the SDL and SDL_mixer shared libraries at run time and looks up their functions by name
// into one static table for each. Bind fills a single entry; Sdl and Mixer chain it over the
// entries they require and hand out the table only when all of those were found. Neither library
// is closed here, so the pointers stay usable once given out.
template <typename Function>
bool Bind(void* library, const char* name, Function& function) {
  // The entry's own type, taken from the SDL headers, gives the cast its target; a missing symbol
  // leaves the entry null.
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

}  // namespace

const SdlLibrary* Sdl() {
  // The initialiser runs once, even with several threads calling, and its result is kept: after a
  // failure every later call returns null without another try.
  static const SdlLibrary* const sdl = []() -> const SdlLibrary* {
    static SdlLibrary table;
    // RTLD_NOW makes unresolved symbols fail here, not in the middle of a later call.
    void* library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library) return nullptr;
    const bool bound = Bind(library, "SDL_SetHint", table.SetHint) &&
                       Bind(library, "SDL_InitSubSystem", table.InitSubSystem) &&
                       Bind(library, "SDL_QuitSubSystem", table.QuitSubSystem) &&
                       Bind(library, "SDL_GetError", table.GetError) &&
                       Bind(library, "SDL_GetNumAudioDevices", table.GetNumAudioDevices) &&
                       Bind(library, "SDL_OpenAudioDevice", table.OpenAudioDevice) &&
                       Bind(library, "SDL_CloseAudioDevice", table.CloseAudioDevice) &&
                       Bind(library, "SDL_RWFromConstMem", table.RWFromConstMem) &&
                       Bind(library, "SDL_NewAudioStream", table.NewAudioStream) &&
                       Bind(library, "SDL_AudioStreamPut", table.AudioStreamPut) &&
                       Bind(library, "SDL_AudioStreamGet", table.AudioStreamGet) &&
                       Bind(library, "SDL_AudioStreamAvailable", table.AudioStreamAvailable) &&
                       Bind(library, "SDL_AudioStreamFlush", table.AudioStreamFlush) &&
                       Bind(library, "SDL_FreeAudioStream", table.FreeAudioStream);
    // Outside the chain with its result ignored, so an SDL without it still loads; callers must
    // test this entry for null.
    Bind(library, "SDL_TLSCleanup", table.TLSCleanup);
    return bound ? &table : nullptr;
  }();
  return sdl;
}

const MixerLibrary* Mixer() {
  static const MixerLibrary* const mixer = []() -> const MixerLibrary* {
    static MixerLibrary table;
    void* library = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library) return nullptr;
    // The chain stops at the first name not found, leaving later entries null, but such a table is
    // never returned.
    const bool bound = Bind(library, "Mix_Init", table.Init) &&
                       Bind(library, "Mix_Quit", table.Quit) &&
                       Bind(library, "Mix_OpenAudio", table.OpenAudio) &&
                       Bind(library, "Mix_CloseAudio", table.CloseAudio) &&
                       Bind(library, "Mix_QuerySpec", table.QuerySpec) &&
                       Bind(library, "Mix_LoadMUSType_RW", table.LoadMUSType_RW) &&
                       Bind(library, "Mix_FreeMusic", table.FreeMusic) &&
                       Bind(library, "Mix_PlayMusic", table.PlayMusic) &&
                       Bind(library, "Mix_HaltMusic", table.HaltMusic) &&
                       Bind(library, "Mix_PlayingMusic", table.PlayingMusic) &&
                       Bind(library, "Mix_HookMusicFinished", table.HookMusicFinished) &&
                       Bind(library, "Mix_HookMusic", table.HookMusic);
    // Optional too: its absence does not change `bound`.
    Bind(library, "Mix_GetMusicPosition", table.GetMusicPosition);
    return bound ? &table : nullptr;
  }();
  return mixer;
}
