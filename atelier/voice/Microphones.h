// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

// The computer's microphones, as SDL's audio capture sees them.
namespace atelier {

struct Microphone {
  std::string name;  // as SDL names the capture device; opens it in VoiceRecorder::Start
  bool isDefault = false;
};

// Starts SDL's audio for the story maker's voice the first time it is called (later calls,
// once it has started, do nothing) and keeps it started until the program ends: SDL counts
// who uses its audio, so the player's own start and stop are not disturbed. False, with the
// reason in `error` (in French), when SDL's audio cannot start; a later call tries again.
bool StartAudio(std::string& error);

// The capture devices, the default one first (marked `isDefault`; when SDL cannot tell which
// it is, the first it lists). Empty when there is none, when SDL's audio cannot start, or
// when its driver is "dummy", whose capture device is endless silence and no microphone.
std::vector<Microphone> Microphones();

// What the story maker says when there is no microphone.
std::string NoMicrophoneMessage();

}  // namespace atelier
