// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

// The sound libraries are loaded when first needed rather than with the program: SDL to count
// the devices (see StartCountingSoundDevices), SDL_mixer and the codecs it brings when a
// narration is first opened. Only the platform's sound code uses these tables.

struct SdlLibrary {
  decltype(&SDL_SetHint) SetHint;
  decltype(&SDL_InitSubSystem) InitSubSystem;
  decltype(&SDL_QuitSubSystem) QuitSubSystem;
  decltype(&SDL_GetError) GetError;
  decltype(&SDL_GetNumAudioDevices) GetNumAudioDevices;
  decltype(&SDL_OpenAudioDevice) OpenAudioDevice;
  decltype(&SDL_CloseAudioDevice) CloseAudioDevice;
  decltype(&SDL_RWFromConstMem) RWFromConstMem;
  decltype(&SDL_NewAudioStream) NewAudioStream;
  decltype(&SDL_AudioStreamPut) AudioStreamPut;
  decltype(&SDL_AudioStreamGet) AudioStreamGet;
  decltype(&SDL_AudioStreamAvailable) AudioStreamAvailable;
  decltype(&SDL_AudioStreamFlush) AudioStreamFlush;
  decltype(&SDL_FreeAudioStream) FreeAudioStream;
  decltype(&SDL_TLSCleanup) TLSCleanup;  // null before SDL 2.0.16
};

struct MixerLibrary {
  decltype(&Mix_Init) Init;
  decltype(&Mix_Quit) Quit;
  decltype(&Mix_OpenAudio) OpenAudio;
  decltype(&Mix_CloseAudio) CloseAudio;
  decltype(&Mix_QuerySpec) QuerySpec;
  decltype(&Mix_LoadMUSType_RW) LoadMUSType_RW;
  decltype(&Mix_FreeMusic) FreeMusic;
  decltype(&Mix_PlayMusic) PlayMusic;
  decltype(&Mix_HaltMusic) HaltMusic;
  decltype(&Mix_PlayingMusic) PlayingMusic;
  decltype(&Mix_HookMusicFinished) HookMusicFinished;
  decltype(&Mix_HookMusic) HookMusic;
  // Came with SDL_mixer 2.6: null with an older library, whose play position is then unknown.
  decltype(&Mix_GetMusicPosition) GetMusicPosition;
};

// SDL's table, loading it on first call; null when it cannot be loaded (dlerror() says why).
// Thread-safe: the device count may load it on a thread of its own.
const SdlLibrary* Sdl();
// SDL_mixer's table, likewise.
const MixerLibrary* Mixer();
