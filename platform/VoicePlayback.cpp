// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/VoicePlayback.h"

#include <algorithm>
#include <atomic>

#include "platform/SoundLibraries.h"

namespace {

enum State { kIdle, kPlaying, kEnded, kGivenUp };

// The voice on the device. The application's thread sets it up before the hook is installed
// and takes it down after the hook is removed (both under the device's lock); in between only
// the hook touches it, but for the atomics, which the application's thread reads.
struct Voice {
  std::shared_ptr<SpeechStream> stream;
  SDL_AudioStream* converter = nullptr;
  int rate = 0, deviceRate = 0, frameBytes = 0;
  bool hooked = false;
  bool flushed = false;  // the converter has been told that no more comes
  int64_t fed = 0;       // samples of the voice given to the converter
  int64_t frames = 0;    // frames of the device's format handed to the device
  void (*over)() = nullptr;
  std::atomic<int> state{kIdle};
  std::atomic<int64_t> played{0};
};

// Never destroyed: the audio output, destroyed at the program's end, halts it.
Voice& TheVoice() {
  static Voice* const voice = new Voice;
  return *voice;
}

// The mixer's music hook: fills `out` (which holds silence) with the voice, as far as it is
// made. A voice not made yet leaves silence, and its play position waits for it.
void SDLCALL Feed(void* data, Uint8* out, int bytes) {
  Voice& voice = *static_cast<Voice*>(data);
  if (voice.state.load() != kPlaying) return;
  const SdlLibrary* sdl = Sdl();
  int written = 0;
  bool givenUp = false;
  while (written < bytes) {
    const int got = sdl->AudioStreamGet(voice.converter, out + written, bytes - written);
    if (got < 0) {
      givenUp = true;
      break;
    }
    written += got;
    if (written == bytes || voice.flushed) break;
    // About as much of the voice as the rest of the buffer needs.
    int16_t samples[1024];
    const int64_t wanted =
        int64_t(bytes - written) / voice.frameBytes * voice.rate / voice.deviceRate + 1;
    const size_t count = voice.stream->Read(samples, size_t(std::min<int64_t>(wanted, 1024)));
    if (count > 0) {
      if (sdl->AudioStreamPut(voice.converter, samples, int(count * sizeof(int16_t))) < 0) {
        givenUp = true;
        break;
      }
      voice.fed += int64_t(count);
    } else if (voice.stream->Cancelled()) {
      givenUp = true;
      break;
    } else if (voice.stream->Exhausted()) {
      sdl->AudioStreamFlush(voice.converter);
      voice.flushed = true;
    } else {
      break;  // the rest is not made yet
    }
  }
  voice.frames += written / voice.frameBytes;
  voice.played = std::min(voice.fed, voice.frames * voice.rate / voice.deviceRate);
  if (givenUp) {
    voice.state = kGivenUp;
    voice.over();
  } else if (voice.flushed && sdl->AudioStreamAvailable(voice.converter) == 0) {
    voice.played = voice.fed;
    voice.state = kEnded;
    voice.over();
  }
}

}  // namespace

namespace voice_playback {

bool Start(std::shared_ptr<SpeechStream> stream, int sampleRate, void (*over)()) {
  Halt();
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  if (!Mixer()->QuerySpec(&frequency, &format, &channels)) return false;
  SDL_AudioStream* converter =
      Sdl()->NewAudioStream(AUDIO_S16SYS, 1, sampleRate, format, Uint8(channels), frequency);
  if (!converter) return false;
  Voice& voice = TheVoice();
  voice.stream = std::move(stream);
  voice.converter = converter;
  voice.rate = sampleRate;
  voice.deviceRate = frequency;
  voice.frameBytes = SDL_AUDIO_BITSIZE(format) / 8 * channels;
  voice.flushed = false;
  voice.fed = voice.frames = 0;
  voice.over = over;
  voice.played = 0;
  voice.state = kPlaying;
  Mixer()->HookMusic(&Feed, &voice);
  voice.hooked = true;
  return true;
}

bool Halt() {
  Voice& voice = TheVoice();
  const bool hooked = voice.hooked;
  // Takes the device's lock: once it returns, the hook neither runs nor will run.
  if (hooked) Mixer()->HookMusic(nullptr, nullptr);
  voice.hooked = false;
  if (voice.converter) Sdl()->FreeAudioStream(voice.converter);
  voice.converter = nullptr;
  if (voice.stream && voice.state.load() == kPlaying) voice.stream->Cancel();
  voice.stream.reset();
  voice.state = kIdle;
  return hooked;
}

bool Playing() {
  return TheVoice().state.load() == kPlaying;
}

bool GivenUp() {
  return TheVoice().state.load() == kGivenUp;
}

int64_t PlayedSamples() {
  return TheVoice().played.load();
}

}  // namespace voice_playback
