// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

class SpeechStream;

// An error of the media system: a French sentence naming the file and what is wrong, the
// media library's own message only as a detail after it.
class MediaError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The narration player: opens the file named by FileName, plays it in the background, stops
// it. One player drives the one audio output; the device is opened on first use. Once the
// narration has stopped (by its end or by Stop), the application's event loop closes the
// device, and the next Open or Play opens it again: the open file stays open meanwhile.
class TMediaPlayer {
 public:
  TMediaPlayer();
  virtual ~TMediaPlayer();
  TMediaPlayer(const TMediaPlayer&) = delete;
  TMediaPlayer& operator=(const TMediaPlayer&) = delete;

  const std::string& FileName() const { return fileName_; }
  void SetFileName(const std::string& name) {
    fileName_ = name;
    resolved_.clear();
  }
  // FileName as formed, and the path that ResolveStoryPath has just found for it: Open takes
  // that path instead of looking for the file again, as long as a file is there.
  void SetFileName(const std::string& name, const std::string& resolved) {
    fileName_ = name;
    resolved_ = resolved;
  }

  // Closes the open file, if any, then opens FileName; returns when it is open. Throws
  // MediaError (missing, not a regular file, no access, a folder, not a sound, no sound
  // output); nothing is open afterwards.
  virtual void Open();
  // Plays the open file (from its beginning right after Open) and returns at once. Throws
  // MediaError "Aucun périphérique MCI ouvert" when nothing is open.
  virtual void Play();
  // Halts the open file's playing, or the voice's; does nothing when nothing plays.
  virtual void Stop();
  // Plays a synthetic voice as the narration, from its stream as it is made (mono signed
  // 16-bit samples at `sampleRate`), and returns at once; what played before stops. It counts
  // as the narration Play starts: IsPlaying, Stop, the end reported to SetOnEnded, and a later
  // Open or Play that replaces it. A voice waiting for its next sound to be made plays silence
  // meanwhile; a voice whose stream is cancelled stops, and its end is not reported. Stop,
  // Open and Play cancel its stream. Throws MediaError when there is no sound output, as Open
  // does; a null stream only stops what plays. The open file, if any, stays open.
  virtual void PlayVoice(std::shared_ptr<SpeechStream> voice, int sampleRate);
  // How many samples (at its own rate) of the voice that PlayVoice last started have been
  // handed to the sound device: what is being heard, which a highlight can follow. Ends at the
  // voice's length when it played to its end; 0 before any voice.
  virtual int64_t PlayedSamples() const;
  // How far the narration that Play started has played, in seconds; negative when nothing
  // plays or the media library cannot tell (MediaPlayerPosition.cpp).
  virtual double PlayPosition() const;
  // Whether a file is open (the last Open succeeded).
  virtual bool IsOpen() const;
  // Whether the narration that the last Play started still plays: not stopped, not at its
  // end, not replaced by an Open.
  virtual bool IsPlaying() const;

  // Runs `ended` on the application's thread, from its event loop, each time a narration
  // started by Play has played to its end; a narration cut short by Stop, Open or another
  // Play does not count. Needs the application object; nothing is reported without it.
  void SetOnEnded(std::function<void()> ended) { onEnded_ = std::move(ended); }

 protected:
  // Runs the callback given to SetOnEnded, if any.
  void NotifyEnded();

 private:
  std::string fileName_, resolved_;
  std::function<void()> onEnded_;
  struct Impl;
  Impl* impl_ = nullptr;
};

// Whether the audio output device is open: from the first Open until nothing plays any more.
bool AudioDeviceOpen();

// Number of sound output devices the system reports (1 when it cannot list them but its
// default device opens); 0 when there is none or sound cannot be started.
int WaveOutDeviceCount();

// Starts the count on a thread of its own, loading and starting the sound library there while
// the caller goes on; the next WaveOutDeviceCount waits for it and answers with it. Call it
// once, before any other use of sound.
void StartCountingSoundDevices();
