// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

// A word of an utterance, as the synthesiser reports it.
struct SpokenWord {
  // 1-based position, in characters (code points) of the UTF-8 text given to Speak, of the
  // word's first character.
  int textPosition = 0;
  // Its length in characters; unreliable for elisions and hyphens ("d'une" may come as one
  // word of length 1): the caller maps positions onto the line's words itself.
  int length = 0;
  // Where the word starts in the utterance's sound, in samples from its start.
  int64_t sample = 0;
};

// The sound of one utterance while it is being made: mono signed 16-bit samples at the voice's
// rate, and the words heard in them. The voice's worker adds to it as it makes the sound, a
// chunk at a time; the audio device's thread reads it. Every member may be called from any
// thread.
class SpeechStream {
 public:
  // The maker's side. Each is ignored once the stream is finished or cancelled.
  // Adds `count` samples after those already made.
  void Append(const int16_t* samples, size_t count);
  // Adds a word; words come in the order they are spoken.
  void AddWord(const SpokenWord& word);
  // Everything is made: no sample and no word comes after.
  void Finish();

  // The listener's side.
  // Moves up to `count` samples not yet read into `out` and returns how many: fewer than
  // `count` when the rest is not made yet or there is no more.
  size_t Read(int16_t* out, size_t count);
  // Gives the utterance up: its maker stops at its next chunk and Read returns nothing more.
  void Cancel();
  // Waits until the first sample is made, the stream is finished or cancelled, or `limit` has
  // passed; whether there are samples to hear.
  bool WaitForSound(std::chrono::milliseconds limit) const;

  // Whether all of the sound is made (Finish was called).
  bool Finished() const;
  bool Cancelled() const;
  // Whether Read will never return anything again: all made and read, or cancelled.
  bool Exhausted() const;
  // Samples made so far, and read so far, from the start of the utterance.
  int64_t SamplesMade() const;
  int64_t SamplesRead() const;
  // The words made so far, in the order they are spoken.
  std::vector<SpokenWord> Words() const;

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;  // a first sample, the end, the cancellation
  std::vector<int16_t> unread_;              // from head_ on
  size_t head_ = 0;
  int64_t made_ = 0, read_ = 0;
  std::vector<SpokenWord> words_;
  bool finished_ = false, cancelled_ = false;
};
