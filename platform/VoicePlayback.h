// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>

#include "platform/speech/SpeechStream.h"

// The synthetic voice in the place of the mixer's music: while it plays, the mixer's music hook
// feeds the device from a SpeechStream as it is made, converted from the voice's rate (mono,
// signed 16-bit) to the device's format. One voice at a time, like the music it stands for.
// Called on the application's thread with the device open; the hook runs on SDL's audio thread.
namespace voice_playback {

// Plays `stream`, made at `sampleRate`, on the open device, in place of the voice before it.
// `over` runs on the audio thread, with the device locked, once the voice has been handed to
// the device to its end or given up (its stream cancelled). False, with SDL's error set, when
// the conversion to the device's format cannot be made.
bool Start(std::shared_ptr<SpeechStream> stream, int sampleRate, void (*over)());
// Takes the voice off the device, cancelling its stream if it still played; `over` does not
// run. Whether a voice was on the device.
bool Halt();
// Whether a voice is on the device and not over.
bool Playing();
// Whether the last voice stopped because its stream was cancelled, not at its end.
bool GivenUp();
// How many samples (at its own rate) of the last voice started have been handed to the device.
int64_t PlayedSamples();

}  // namespace voice_playback
