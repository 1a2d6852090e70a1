// SPDX-License-Identifier: GPL-3.0-or-later
// The narration's play position, for the marks that follow its lines.
#include "platform/MediaPlayer.h"
#include "platform/SoundLibraries.h"

// The mixer plays one music at a time: asked without one, it answers for the music playing,
// and -1 when none plays (a voice is no music) or its decoder cannot tell. Something playing
// means the mixer is loaded already.
double TMediaPlayer::PlayPosition() const {
  if (!IsPlaying()) return -1;
  const MixerLibrary* mixer = Mixer();
  return mixer && mixer->GetMusicPosition ? mixer->GetMusicPosition(nullptr) : -1;
}
