// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "atelier/voice/Take.h"

// The voice recorded from a microphone, one take at a time.
namespace atelier {

// The device is opened when a take starts and closed when it stops. SDL's audio thread
// appends what the microphone hears; the window reads `Level()` and `Seconds()` from its own
// thread while a take is being recorded. Start and Stop are called from one thread.
class VoiceRecorder {
 public:
  // The rate asked of the microphone; the take is recorded at the rate SDL gives.
  static constexpr int kWantedRate = 48000;
  // A take stops growing past this length (what a forgotten recording would fill).
  static constexpr double kLongestTakeSeconds = 600;

  VoiceRecorder() = default;
  ~VoiceRecorder();
  VoiceRecorder(const VoiceRecorder&) = delete;
  VoiceRecorder& operator=(const VoiceRecorder&) = delete;

  // Opens `microphone` (a name from Microphones(); empty: the default one) and starts a new
  // take, mono signed 16-bit. False, with the reason in French in `error`, when there is no
  // microphone, when it cannot be opened, or when a take is already being recorded.
  bool Start(const std::string& microphone, std::string& error);
  // Closes the microphone and gives the take trimmed of its silence and clicks (TrimTake):
  // empty when nothing but silence was recorded, or when no take was being recorded.
  Take Stop();
  bool Recording() const { return device_ != 0; }

  // How loud the microphone was over the last block it gave, 0 to 1 (the block's peak over
  // full scale); 0 when not recording.
  float Level() const { return level_.load(); }
  // How long the take being recorded is so far, in seconds.
  double Seconds() const;

 private:
  static void Receive(void* recorder, uint8_t* bytes, int length);

  uint32_t device_ = 0;  // SDL's audio device, 0 when not recording
  mutable std::mutex mutex_;
  Take take_;  // under mutex_
  size_t longest_ = 0;
  std::atomic<float> level_ = 0.0f;
};

}  // namespace atelier
