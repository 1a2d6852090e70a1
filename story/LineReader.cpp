// SPDX-License-Identifier: GPL-3.0-or-later
#include "story/LineReader.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "story/StoryErrors.h"

namespace {

constexpr char kEndOfText = 26;

}  // namespace

LineReader::LineReader(const std::string& path) : path_(path) {
  std::string error;
  if (!file_.Open(path, error))
    throw InOutError("Impossible d'ouvrir le fichier « " + path + " » : " + error);
  buffer_.reset(new char[kChunk]);
}

LineReader::LineReader(const std::string& path, std::unique_ptr<char[]> bytes, size_t size)
    : path_(path), buffer_(std::move(bytes)) {
  TakeChunk(size);
  textEnded_ = true;
}

bool LineReader::Refill() {
  if (textEnded_) return false;
  std::string error;
  const long n = file_.Read(buffer_.get(), kChunk, error);
  if (n < 0) throw InOutError("Erreur de lecture du fichier « " + path_ + " » : " + error);
  // Only regular files open, and a regular file gives less than was asked for only at its
  // end: the read that would answer 0 is left out, as most story files fit in one chunk.
  if (static_cast<size_t>(n) < kChunk) textEnded_ = true;
  TakeChunk(static_cast<size_t>(n));
  return end_ > 0;
}

// A byte 26 ends the text: what follows it is cut off here, once per chunk, so that lines are
// looked for with one search for CR each.
void LineReader::TakeChunk(size_t size) {
  pos_ = 0;
  end_ = size;
  if (const void* eot = memchr(buffer_.get(), kEndOfText, end_)) {
    end_ = static_cast<size_t>(static_cast<const char*>(eot) - buffer_.get());
    textEnded_ = true;
  }
}

bool LineReader::AtEnd() {
  return !Fill();
}

void LineReader::ReadLine(std::string& line) {
  ReadLineKeeping(line, std::string::npos);
}

void LineReader::ReadLinePrefix(std::string& line, size_t limit) {
  ReadLineKeeping(line, limit + 1);
}

void LineReader::ReadLineKeeping(std::string& line, size_t keep) {
  line.clear();
  while (Fill()) {
    const char* start = buffer_.get() + pos_;
    const size_t available = end_ - pos_;
    const void* cr = memchr(start, '\r', available);
    const size_t length =
        cr ? static_cast<size_t>(static_cast<const char*>(cr) - start) : available;
    if (line.size() < keep) line.append(start, std::min(length, keep - line.size()));
    pos_ += length;
    if (cr) {
      ++pos_;
      SkipLineEnd();
      return;
    }
  }
}

bool LineReader::ReadLineEquals(std::string_view text) {
  if (Fill()) {
    const char* start = buffer_.get() + pos_;
    if (const void* cr = memchr(start, '\r', end_ - pos_)) {
      const size_t length = static_cast<size_t>(static_cast<const char*>(cr) - start);
      // Compared first: skipping the line end may read the next chunk over this line.
      const bool equal = std::string_view(start, length) == text;
      pos_ += length + 1;
      SkipLineEnd();
      return equal;
    }
  }
  // The line goes on into the next chunk, or ends the text.
  std::string line;
  ReadLinePrefix(line, text.size());
  return line == text;
}

// After a CR: a LF directly after it belongs to the same line end.
void LineReader::SkipLineEnd() {
  if (Fill() && buffer_[pos_] == '\n') ++pos_;
}

bool LineReader::SkipBlanks() {
  while (Fill()) {
    while (pos_ < end_) {
      if (static_cast<unsigned char>(buffer_[pos_]) > 32) return true;
      ++pos_;
    }
  }
  return false;
}
