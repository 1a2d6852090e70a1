// SPDX-License-Identifier: GPL-3.0-or-later
#include "atelier/voice/VoiceRecorder.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "atelier/voice/Microphones.h"

namespace atelier {

// Records one take at a time from an SDL capture device. Start opens it, SDL's audio thread hands
// blocks to Receive, which appends them and publishes their peak, and Stop closes it and returns
// the trimmed take. The mutex guards the take and its length limit between the threads, while the
// level is atomic. Destroying the recorder during a take closes the device before the members
// Receive uses are gone.
VoiceRecorder::~VoiceRecorder() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
}

bool VoiceRecorder::Start(const std::string& microphone, std::string& error) {
  if (device_ != 0) {
    error = "Un enregistrement est déjà en cours.";
    return false;
  }
  std::string audioError;
  if (!StartAudio(audioError) || Microphones().empty()) {
    error = NoMicrophoneMessage();
    return false;
  }
  SDL_AudioSpec wanted;
  SDL_zero(wanted);
  wanted.freq = kWantedRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = 1024;
  wanted.callback = &VoiceRecorder::Receive;
  wanted.userdata = this;
  SDL_AudioSpec obtained;
  {
    const std::lock_guard lock(mutex_);
    take_ = Take{};
  }
  level_ = 0.0f;
  // Only the rate may differ from what was asked: SDL converts the rest, so Receive can count on
  // mono 16-bit samples.
  const SDL_AudioDeviceID device =
      SDL_OpenAudioDevice(microphone.empty() ? nullptr : microphone.c_str(), 1, &wanted, &obtained,
                          SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device == 0) {
    const std::string which = microphone.empty() ? "Le micro" : "Le micro « " + microphone + " »";
    error = which + " n'a pas pu être ouvert (" + SDL_GetError() +
            "). Vérifiez qu'il est bien branché, ou choisissez-en un autre.";
    return false;
  }
  {
    const std::lock_guard lock(mutex_);
    take_.rate = obtained.freq;
    longest_ = size_t(kLongestTakeSeconds * obtained.freq);
    // Room for 30 seconds, so that early blocks do not reallocate while Receive holds the lock.
    take_.samples.reserve(size_t(obtained.freq) * 30);
  }
  device_ = device;
  // SDL opens a device paused, so no block arrives before the rate and the limit are set.
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

Take VoiceRecorder::Stop() {
  if (device_ == 0) return {};
  // Once closed, SDL calls Receive no more.
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  // Zeroed after the close, or a last block could raise it again.
  level_ = 0.0f;
  Take take;
  {
    const std::lock_guard lock(mutex_);
    take = std::move(take_);
    take_ = Take{};
  }
  return TrimTake(take);
}

double VoiceRecorder::Seconds() const {
  const std::lock_guard lock(mutex_);
  return take_.Seconds();
}

void VoiceRecorder::Receive(void* userdata, uint8_t* bytes, int length) {
  auto* recorder = static_cast<VoiceRecorder*>(userdata);
  const size_t count = size_t(length) / sizeof(int16_t);
  int peak = 0;
  for (size_t i = 0; i < count; ++i) {
    int16_t sample;
    std::memcpy(&sample, bytes + i * sizeof(int16_t), sizeof sample);
    peak = std::max(peak, std::abs(int(sample)));
  }
  {
    const std::lock_guard lock(recorder->mutex_);
    std::vector<int16_t>& samples = recorder->take_.samples;
    // The inner minimum keeps the unsigned subtraction from wrapping. With a limit of 1000 and 900
    // samples held, a block of 1024 adds its first 100.
    const size_t room = recorder->longest_ - std::min(recorder->longest_, samples.size());
    const size_t kept = std::min(count, room);
    const size_t at = samples.size();
    samples.resize(at + kept);
    if (kept > 0) std::memcpy(samples.data() + at, bytes, kept * sizeof(int16_t));
  }
  recorder->level_ = std::min(1.0f, float(peak) / 32768.0f);
}

}  // namespace atelier
