// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures and narration from a hostile story folder: a truncated or corrupt file, or one
// whose header claims enormous dimensions, gives the loader's error and nothing else.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <cmath>
#include <functional>
#include <string>

#include "platform/MediaPlayer.h"
#include "platform/Picture.h"
#include "tests/support/CraftedImages.h"
#include "tests/unit/hostile/HostileTree.h"

namespace {

// Builds damaged pictures and sounds in memory, writes each into a temporary tree and loads it in
// a child process, whose exit status tells the outcome. The pictures start from valid encoded
// images or hand-made headers, and must end in PictureError. The sounds come from small WAV and
// AIFF writers or junk bytes; each row says whether opening must fail or may succeed, and in the
// second case the sound is played briefly. Status 0 is the one good result in both tests.
QByteArray Encoded(int w, int h, const char* format) {
  return crafted::Encoded(crafted::Sample(w, h), format);
}

using crafted::PngClaiming;
using crafted::PutBe;
using crafted::PutLe;

// Overwrites the size in the frame header: after the two marker bytes come a two-byte length and
// one byte of precision, so height is at +5 and width at +7, high byte first. The compressed data
// still holds 16 x 16 pixels, while 65500 x 65500 claims over four billion.
QByteArray JpegClaiming(quint16 w, quint16 h) {
  QByteArray d = Encoded(16, 16, "jpeg");
  const int sof = d.indexOf("\xff\xc0");
  PutBe(d, sof + 5, h, 2);
  PutBe(d, sof + 7, w, 2);
  return d;
}

QByteArray GifClaiming(quint16 w, quint16 h) {
  QByteArray d("GIF89a");
  d += QByteArray(4, 0);
  PutLe(d, 6, w, 2);
  PutLe(d, 8, h, 2);
  // The length is given because the zero bytes would otherwise end the string.
  d += QByteArray("\x80\x00\x00\x00\x00\x00\xff\xff\xff", 9);  // two colours
  QByteArray image(",\0\0\0\0\0\0\0\0\0", 10);
  // The image repeats the size given for the screen, so the two claims agree and neither can be
  // used to reject the other.
  PutLe(image, 5, w, 2);
  PutLe(image, 7, h, 2);
  return d + image + QByteArray("\x02\x02\x44\x01\x00;", 6);
}

// An icon whose one entry is a PNG claiming `w` x `h`.
QByteArray IconHoldingPng(quint32 w, quint32 h) {
  const QByteArray png = PngClaiming(w, h);
  // 6 bytes of icon header and 16 of the single entry make 22, which is also the offset written at
  // 18, where the PNG starts. The entry's own width and height bytes stay 0, so the enormous size
  // stands only inside the PNG.
  QByteArray d(22, 0);
  PutLe(d, 2, 1, 2);   // icon
  PutLe(d, 4, 1, 2);   // one entry
  PutLe(d, 10, 1, 2);  // planes
  PutLe(d, 12, 32, 2);
  PutLe(d, 14, quint32(png.size()));
  PutLe(d, 18, 22);
  return d + png;
}

// Starts from a valid 8 x 8 bitmap, so the field that `damage` changes in place is the only fault.
QByteArray Bmp(std::function<void(QByteArray&)> damage) {
  QByteArray d = Encoded(8, 8, "bmp");
  damage(d);
  return d;
}

struct BadPicture {
  const char* name;  // also the fault
  // A function rather than bytes, so that the image is encoded when its test runs and not while
  // static data is being initialised.
  std::function<QByteArray()> bytes;
  friend void PrintTo(const BadPicture& p, std::ostream* os) { *os << p.name; }
};

// The cut at 33 bytes keeps the 8-byte PNG signature and the whole 25-byte IHDR chunk, so the size
// is known but no pixels follow. The cut at 14 keeps just the bitmap's file header.
const BadPicture kPictures[] = {
    {"truncated-half.png",
     [] {
       QByteArray d = Encoded(64, 48, "png");
       return d.left(d.size() / 2);
     }},
    {"cut-after-header.png", [] { return Encoded(64, 48, "png").left(33); }},
    {"damaged-data.png",
     [] {
       QByteArray d = Encoded(64, 48, "png");
       // Skips the four letters of the chunk type and lands inside the compressed data. XOR with a
       // non-zero value always changes the byte, so the chunk's checksum no longer fits.
       d[d.indexOf("IDAT") + 10] = char(d[d.indexOf("IDAT") + 10] ^ 0x55);
       return d;
     }},
    {"enormous-dimensions.png", [] { return PngClaiming(1u << 30, 1u << 30); }},
    {"enormous-dimensions.jpg", [] { return JpegClaiming(65500, 65500); }},
    {"enormous-dimensions.gif", [] { return GifClaiming(65535, 65535); }},
    {"enormous-png-inside.ico", [] { return IconHoldingPng(100000, 100000); }},
    {"pixels-past-the-end.bmp",
     [] { return Bmp([](QByteArray& d) { PutLe(d, 10, 0x7fffff00); }); }},
    {"negative-width.bmp", [] { return Bmp([](QByteArray& d) { PutLe(d, 18, quint32(-8)); }); }},
    {"zero-planes.bmp", [] { return Bmp([](QByteArray& d) { PutLe(d, 26, 0, 2); }); }},
    {"seven-bits-per-pixel.bmp", [] { return Bmp([](QByteArray& d) { PutLe(d, 28, 7, 2); }); }},
    {"enormous-palette.bmp",
     [] {
       return Bmp([](QByteArray& d) {
         // Eight bits per pixel makes the bitmap use a palette; the next line claims 0x7fffffff
         // colours for it, about 8 GiB at four bytes each.
         PutLe(d, 28, 8, 2);
         PutLe(d, 46, 0x7fffffff);
       });
     }},
    {"header-only.bmp", [] { return Encoded(8, 8, "bmp").left(14); }},
};

class CorruptPicture : public testing::TestWithParam<BadPicture> {};

TEST_P(CorruptPicture, GivesThePictureErrorOnly) {
  HostileTree tree;
  const std::string path = tree.Write(GetParam().name, GetParam().bytes().toStdString());
  // The child keeps a crash or an endless load away from the test program: either one comes back
  // as a status.
  const int status = RunInChild(
      [&] {
        try {
          LoadPictureFile(path);
        } catch (const PictureError&) {
          return 0;
        }
        // Getting here means the damaged picture was accepted, which is the failure reported as
        // "loaded".
        return 1;
      },
      60);
  EXPECT_EQ(status, 0) << (status == 1 ? "loaded" : status == -1 ? "did not end" : "crashed");
}

INSTANTIATE_TEST_SUITE_P(Files, CorruptPicture, testing::ValuesIn(kPictures), [](const auto& info) {
  std::string name = info.param.name;
  for (char& c : name)
    if (!isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
});

// ---------------------------------------------------------------- narration

QByteArray Wav(quint16 channels, quint32 rate, quint16 bits, quint32 dataBytes, int frames) {
  QByteArray d("RIFF\0\0\0\0WAVEfmt ", 16);
  // Holds the chunk's length field and its 16 bytes of format. With the 16 bytes before and the 8
  // of the data header, samples start at 44. A field at n here is at n + 16 in the file: block
  // align is at 32.
  QByteArray fmt(20, 0);
  PutLe(fmt, 0, 16);
  PutLe(fmt, 4, 1, 2);
  PutLe(fmt, 6, channels, 2);
  PutLe(fmt, 8, rate);
  PutLe(fmt, 12, rate * channels * bits / 8);
  // Whole-number division: 3 bits on one channel give 3 / 8 = 0, so "three-bits.wav" has a zero
  // block align as well.
  PutLe(fmt, 16, channels * bits / 8, 2);
  PutLe(fmt, 18, bits, 2);
  d += fmt + QByteArray("data\0\0\0\0", 8);
  // Written as the caller gives it, whatever `frames` really adds: 100 frames are 200 bytes, but a
  // row may claim 0xfffffff0.
  PutLe(d, 40, dataBytes);
  for (int i = 0; i < frames; ++i) {
    QByteArray sample(2, 0);
    // Goes through qint16 first, because converting a negative floating-point value straight to an
    // unsigned type is undefined.
    PutLe(sample, 0, quint16(qint16(8000 * std::sin(i * 0.1))), 2);
    d += sample;
  }
  PutLe(d, 4, quint32(d.size() - 8));
  return d;
}

// An AIFF file of 100 16-bit frames; the rate is written as an 80-bit extended number.
QByteArray Aiff(quint16 channels, quint32 rate) {
  QByteArray comm("COMM\0\0\0\x12", 8);
  QByteArray fields(18, 0);
  PutBe(fields, 0, channels, 2);
  PutBe(fields, 2, 100, 4);
  PutBe(fields, 6, 16, 2);
  // A zero rate leaves all ten bytes 0, which is how the format writes zero; the shift loop would
  // never end on it.
  if (rate) {
    int exponent = 31;
    quint32 mantissa = rate;
    while (!(mantissa & 0x80000000u)) mantissa <<= 1, --exponent;
    PutBe(fields, 8, 16383 + exponent, 2);
    PutBe(fields, 10, mantissa, 4);
  }
  QByteArray ssnd("SSND\0\0\0\0", 8);
  // 8 bytes of offset and block size come before the samples; 200 bytes are 100 frames of one
  // 16-bit channel.
  PutBe(ssnd, 4, 8 + 200, 4);
  ssnd += QByteArray(8 + 200, 1);
  QByteArray d = "FORM" + QByteArray(4, 0) + "AIFF" + comm + fields + ssnd;
  PutBe(d, 4, quint32(d.size() - 8), 4);
  return d;
}

struct BadSound {
  const char* name;  // also the fault
  // Writes the file itself instead of returning bytes, so that one row can make a 64 MiB sparse
  // file without holding it in memory.
  std::function<void(const HostileTree&, const std::string&)> make;
  bool refused;  // Open must fail; otherwise it may open, and then plays what it holds
  friend void PrintTo(const BadSound& s, std::ostream* os) { *os << s.name; }
};

void Bytes(const HostileTree& t, const std::string& n, const QByteArray& d) {
  t.Write(n, d.toStdString());
}

// In "truncated-samples.wav" 4000 frames make 8000 bytes of sound; taking 3001 off leaves 4999, so
// the last sample is cut in half.
const BadSound kSounds[] = {
    {"empty.wav", [](auto& t, auto& n) { Bytes(t, n, {}); }, true},
    {"junk.wav", [](auto& t, auto& n) { Bytes(t, n, QByteArray(4000, 'j')); }, true},
    {"riff-header-only.wav",
     [](auto& t, auto& n) { Bytes(t, n, Wav(1, 22050, 16, 200, 100).left(12)); }, true},
    {"cut-in-format.wav",
     [](auto& t, auto& n) { Bytes(t, n, Wav(1, 22050, 16, 200, 100).left(30)); }, true},
    {"zero-channels.wav", [](auto& t, auto& n) { Bytes(t, n, Wav(0, 22050, 16, 200, 100)); }, true},
    {"zero-block-align.wav",
     [](auto& t, auto& n) {
       QByteArray d = Wav(1, 22050, 16, 200, 100);
       PutLe(d, 32, 0, 2);
       Bytes(t, n, d);
     },
     false},
    {"zero-bits.wav", [](auto& t, auto& n) { Bytes(t, n, Wav(1, 22050, 0, 200, 100)); }, true},
    {"huge-channel-count.wav",
     [](auto& t, auto& n) { Bytes(t, n, Wav(65535, 22050, 16, 200, 100)); }, true},
    {"zero-channels.aiff", [](auto& t, auto& n) { Bytes(t, n, Aiff(0, 22050)); }, true},
    {"zero-rate.aiff", [](auto& t, auto& n) { Bytes(t, n, Aiff(1, 0)); }, false},
    {"zero-rate.wav", [](auto& t, auto& n) { Bytes(t, n, Wav(1, 0, 16, 200, 100)); }, true},
    {"three-bits.wav", [](auto& t, auto& n) { Bytes(t, n, Wav(1, 22050, 3, 200, 100)); }, true},
    {"data-longer-than-file.wav",
     [](auto& t, auto& n) { Bytes(t, n, Wav(1, 22050, 16, 0xfffffff0, 2000)); }, false},
    {"truncated-samples.wav",
     [](auto& t, auto& n) { Bytes(t, n, Wav(1, 22050, 16, 8000, 4000).chopped(3001)); }, false},
    {"junk.ogg", [](auto& t, auto& n) { Bytes(t, n, "OggS" + QByteArray(4000, 'j')); }, true},
    {"junk.flac", [](auto& t, auto& n) { Bytes(t, n, "fLaC" + QByteArray(4000, 'j')); }, true},
    {"empty.mp3", [](auto& t, auto& n) { Bytes(t, n, {}); }, true},
    {"junk.mp3", [](auto& t, auto& n) { Bytes(t, n, "ID3" + QByteArray(4000, 'j')); }, true},
    {"sixty-four-megabytes-of-nothing.mp3", [](auto& t, auto& n) { t.Sparse(n, "", 64 << 20); },
     true},
    {"junk.mid", [](auto& t, auto& n) { Bytes(t, n, "MThd" + QByteArray(4000, 'j')); }, false},
};

class CorruptNarration : public testing::TestWithParam<BadSound> {};

TEST_P(CorruptNarration, GivesTheMediaErrorOrPlaysWhatItHolds) {
  HostileTree tree;
  const std::string path = tree.Path() + GetParam().name;
  GetParam().make(tree, GetParam().name);
  const int status = RunInChild(
      [&] {
        // Created in the child, so whatever the player sets up ends with that process.
        TMediaPlayer player;
        player.SetFileName(path);
        try {
          player.Open();
        } catch (const MediaError& error) {
          // A refusal counts as good only if the player is left closed and the message is not
          // empty. This also satisfies the rows that are allowed to open.
          return !player.IsOpen() && error.what()[0] != 0 ? 0 : 3;
        }
        if (GetParam().refused) return 1;
        // Long enough for the mixer to decode a few buffers of it.
        player.Play();
        usleep(300 * 1000);
        player.Stop();
        return 0;
      },
      60);
  EXPECT_EQ(status, 0) << (status == 1    ? "opened"
                           : status == 3  ? "error without message, or left open"
                           : status == -1 ? "did not end"
                                          : "crashed");
}

INSTANTIATE_TEST_SUITE_P(Files, CorruptNarration, testing::ValuesIn(kSounds), [](const auto& info) {
  std::string name = info.param.name;
  for (char& c : name)
    if (!isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
});

}  // namespace
