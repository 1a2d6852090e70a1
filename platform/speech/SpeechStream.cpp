// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/speech/SpeechStream.h"

#include <algorithm>

// Carries one utterance's samples from the thread making them to the one playing them, under one
// mutex. Append adds at the back of unread_ and Read advances head_, while made_ and read_ are
// running totals that dropping old samples leaves alone. Cancel still takes effect after Finish,
// but Finish after Cancel leaves finished_ false.
void SpeechStream::Append(const int16_t* samples, size_t count) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (finished_ || cancelled_ || count == 0) return;
  // What has been read is dropped once it is the larger part, so the buffer holds about what
  // is still to be heard.
  if (head_ > 0 && head_ >= unread_.size() / 2) {
    // With 1000 samples held, this runs once head_ reaches 500, not at 499, so small reads don't
    // each shift the buffer.
    unread_.erase(unread_.begin(), unread_.begin() + std::ptrdiff_t(head_));
    head_ = 0;
  }
  unread_.insert(unread_.end(), samples, samples + count);
  made_ += int64_t(count);
  changed_.notify_all();
}

void SpeechStream::AddWord(const SpokenWord& word) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (finished_ || cancelled_) return;
  words_.push_back(word);
}

void SpeechStream::Finish() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!cancelled_) finished_ = true;
  changed_.notify_all();
}

size_t SpeechStream::Read(int16_t* out, size_t count) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (cancelled_) return 0;
  // head_ never passes the size, so this cannot wrap: 300 held, head_ 200 and count 256 give 100.
  const size_t taken = std::min(count, unread_.size() - head_);
  std::copy_n(unread_.begin() + std::ptrdiff_t(head_), taken, out);
  head_ += taken;
  read_ += int64_t(taken);
  if (head_ == unread_.size()) {
    unread_.clear();
    head_ = 0;
  }
  return taken;
}

void SpeechStream::Cancel() {
  std::lock_guard<std::mutex> lock(mutex_);
  cancelled_ = true;
  unread_.clear();
  unread_.shrink_to_fit();
  head_ = 0;
  changed_.notify_all();
}

bool SpeechStream::WaitForSound(std::chrono::milliseconds limit) const {
  std::unique_lock<std::mutex> lock(mutex_);
  // Tests made_, not what is unread, so it stays true after the sound has been read.
  changed_.wait_for(lock, limit, [this] { return made_ > 0 || finished_ || cancelled_; });
  return made_ > 0 && !cancelled_;
}

bool SpeechStream::Finished() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return finished_;
}

bool SpeechStream::Cancelled() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return cancelled_;
}

bool SpeechStream::Exhausted() const {
  std::lock_guard<std::mutex> lock(mutex_);
  // Equal totals alone also occur before the first chunk or when the reader has caught up.
  return cancelled_ || (finished_ && read_ == made_);
}

int64_t SpeechStream::SamplesMade() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return made_;
}

int64_t SpeechStream::SamplesRead() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return read_;
}

std::vector<SpokenWord> SpeechStream::Words() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return words_;
}
