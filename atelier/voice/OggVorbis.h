// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <string>

#include "atelier/voice/Take.h"

// A take encoded as a page's narration.
namespace atelier {

// The Vorbis quality the narration is encoded at (variable bit rate, -0.1 to 1): about
// 80 kbit/s for a voice, far more than a child's ear needs and far less than a WAV file.
inline constexpr float kVorbisQuality = 0.4f;

// `take` as an Ogg Vorbis file, mono, at the take's rate, in `ogg`. False, with the reason in
// French in `error`, when the take is empty or the encoder refuses its rate.
bool EncodeOggVorbis(const Take& take, QByteArray& ogg, std::string& error);

}  // namespace atelier
