// SPDX-License-Identifier: GPL-3.0-or-later
#include "atelier/voice/OggVorbis.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace atelier {

namespace {

// The stream's serial number, from the sound itself: the same take always gives the same
// file.
int SerialNumber(const Take& take) {
  // An FNV-1a style hash that takes a whole sample at each step; the unsigned product wraps modulo
  // 2^32.
  uint32_t hash = 2166136261u;
  for (int16_t sample : take.samples) hash = (hash ^ uint16_t(sample)) * 16777619u;
  // The top bit is dropped so that the serial is not negative as an int.
  return int(hash & 0x7fffffff);
}

// libvorbis's encoder and the Ogg stream it writes into, cleared however the encoding ends.
class Encoder {
 public:
  Encoder() {
    vorbis_info_init(&info_);
    vorbis_comment_init(&comment_);
  }
  ~Encoder() {
    // The stream, block and analysis state exist only once Start has got past the rate check. The
    // info goes last because dsp_ points to it.
    if (started_) {
      ogg_stream_clear(&stream_);
      vorbis_block_clear(&block_);
      vorbis_dsp_clear(&dsp_);
    }
    vorbis_comment_clear(&comment_);
    vorbis_info_clear(&info_);
  }
  // The libvorbis structs own memory and point to one another, so a copy would clear the same
  // memory twice.
  Encoder(const Encoder&) = delete;
  Encoder& operator=(const Encoder&) = delete;

  // Must return true before Write or Finish is called: both use the state it sets up after the
  // rate is accepted.
  bool Start(int rate, int serial) {
    if (vorbis_encode_init_vbr(&info_, 1, rate, kVorbisQuality) != 0) return false;
    vorbis_analysis_init(&dsp_, &info_);
    vorbis_block_init(&dsp_, &block_);
    ogg_stream_init(&stream_, serial);
    started_ = true;
    ogg_packet identification, comments, codebooks;
    vorbis_analysis_headerout(&dsp_, &comment_, &identification, &comments, &codebooks);
    ogg_stream_packetin(&stream_, &identification);
    ogg_stream_packetin(&stream_, &comments);
    ogg_stream_packetin(&stream_, &codebooks);
    // The headers end their own page, as the format asks, before the first sound.
    ogg_page page;
    while (ogg_stream_flush(&stream_, &page) != 0) Append(page);
    return true;
  }

  void Write(const int16_t* samples, int count) {
    float** buffer = vorbis_analysis_buffer(&dsp_, count);
    // Brings the samples into [-1, 1): -32768 gives -1 and 16384 gives 0.5.
    for (int i = 0; i < count; ++i) buffer[0][i] = samples[i] / 32768.0f;
    vorbis_analysis_wrote(&dsp_, count);
    Drain();
  }

  void Finish() {
    // A count of zero tells libvorbis that the sound has ended, so the blocks it still holds come
    // out. The flush below then forces out the last page even when it is not full.
    vorbis_analysis_wrote(&dsp_, 0);
    Drain();
    ogg_page page;
    while (ogg_stream_flush(&stream_, &page) != 0) Append(page);
  }

  QByteArray& Bytes() { return bytes_; }

 private:
  // Passes each finished block through analysis and bitrate management into packets, then packets
  // into pages. Each stage is emptied before the next block is taken. A page comes out only when
  // enough has gathered, so packets may wait in the stream until a later call or Finish.
  void Drain() {
    while (vorbis_analysis_blockout(&dsp_, &block_) == 1) {
      vorbis_analysis(&block_, nullptr);
      vorbis_bitrate_addblock(&block_);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp_, &packet) == 1) {
        ogg_stream_packetin(&stream_, &packet);
        ogg_page page;
        while (ogg_stream_pageout(&stream_, &page) != 0) Append(page);
      }
    }
  }

  void Append(const ogg_page& page) {
    bytes_.append(reinterpret_cast<const char*>(page.header), page.header_len);
    bytes_.append(reinterpret_cast<const char*>(page.body), page.body_len);
  }

  vorbis_info info_;
  vorbis_comment comment_;
  vorbis_dsp_state dsp_;
  vorbis_block block_;
  ogg_stream_state stream_;
  bool started_ = false;
  QByteArray bytes_;
};

}  // namespace

bool EncodeOggVorbis(const Take& take, QByteArray& ogg, std::string& error) {
  ogg.clear();
  if (take.samples.empty() || take.rate <= 0) {
    error = "L'enregistrement est vide : aucune voix n'a été entendue.";
    return false;
  }
  Encoder encoder;
  if (!encoder.Start(take.rate, SerialNumber(take))) {
    error = "La voix n'a pas pu être encodée : l'enregistrement à " + std::to_string(take.rate) +
            " Hz n'est pas pris en charge.";
    return false;
  }
  constexpr size_t kChunk = 4096;
  // Feeding in pieces keeps the analysis buffer small: 10000 samples go in as 4096, 4096 and 1808.
  for (size_t at = 0; at < take.samples.size(); at += kChunk)
    encoder.Write(take.samples.data() + at, int(std::min(kChunk, take.samples.size() - at)));
  encoder.Finish();
  ogg = std::move(encoder.Bytes());
  return true;
}

}  // namespace atelier
