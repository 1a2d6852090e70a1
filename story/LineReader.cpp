#include "story/LineReader.h"

#include <algorithm>
#include <cstring>

#include "story/StoryErrors.h"

namespace {

constexpr size_t kChunk = 64 * 1024;
constexpr char kEndOfText = 26;

}  // namespace

LineReader::LineReader(const std::string& path) : path_(path) {
  std::string error;
  if (!file_.Open(path, error))
    throw InOutError("Impossible d'ouvrir le fichier « " + path + " » : " + error);
  buffer_.reset(new char[kChunk]);
}

// Makes at least one unread byte available; false once the text has ended.
bool LineReader::Fill() {
  if (pos_ < end_) return true;
  if (textEnded_) return false;
  std::string error;
  const long n = file_.Read(buffer_.get(), kChunk, error);
  if (n < 0) throw InOutError("Erreur de lecture du fichier « " + path_ + " » : " + error);
  pos_ = 0;
  end_ = static_cast<size_t>(n);
  if (n == 0) textEnded_ = true;
  return n > 0;
}

bool LineReader::AtEnd() {
  if (!Fill()) return true;
  if (buffer_[pos_] != kEndOfText) return false;
  textEnded_ = true;
  pos_ = end_ = 0;
  return true;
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
    const size_t span = cr ? static_cast<const char*>(cr) - start : available;
    const void* eot = memchr(start, kEndOfText, span);
    const size_t length = eot ? static_cast<const char*>(eot) - start : span;
    if (line.size() < keep) line.append(start, std::min(length, keep - line.size()));
    pos_ += length;
    if (eot) {
      AtEnd();  // marks the text as ended
      return;
    }
    if (cr) {
      ++pos_;
      SkipLineEnd();
      return;
    }
  }
}

// After a CR: a LF directly after it belongs to the same line end.
void LineReader::SkipLineEnd() {
  if (Fill() && buffer_[pos_] == '\n') ++pos_;
}

bool LineReader::SkipBlanks() {
  while (Fill()) {
    while (pos_ < end_) {
      const unsigned char c = static_cast<unsigned char>(buffer_[pos_]);
      if (c == static_cast<unsigned char>(kEndOfText)) return !AtEnd();
      if (c > 32) return true;
      ++pos_;
    }
  }
  return false;
}
