// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <functional>

#include "platform/Picture.h"
#include "tests/support/CraftedImages.h"

namespace {

using crafted::Encoded;
using crafted::Sample;

// Writes pictures, whole or damaged on purpose, into a temporary folder and checks what
// LoadPictureFile and LoadWindowsBitmap make of them. Good pictures come from Qt's own writers.
// Bad ones mostly start from a good encoding in which a header field is overwritten or bytes are
// cut, so that a single fault is left to be noticed. The parameterised cases check that a
// PictureError carries the right words and the file's name, and the last test compares whole
// messages. Header offsets count from the start of the file, and bitmap and icon fields are
// little-endian while PNG and JPEG ones are big-endian.
void PutLe32(QByteArray& d, int at, quint32 v) {
  crafted::PutLe(d, at, v);
}

class PictureFiles : public ::testing::Test {
 protected:
  // Creates the folders that `name` goes through, then the file. The QFile is closed on return, so
  // the bytes are on disk before a loader opens the path.
  std::string Write(const QString& name, const QByteArray& bytes) {
    const QString path = dir_.filePath(name);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path.toStdString();
  }
  std::string Path(const QString& name) const { return dir_.filePath(name).toStdString(); }

  // Each test gets a fresh fixture, hence a folder of its own that is deleted with it, and names
  // may repeat between tests.
  QTemporaryDir dir_;
};

TEST_F(PictureFiles, ReadsEveryFormatByItsExtension) {
  const QImage image = Sample(12, 7);
  for (const char* format : {"bmp", "png", "jpg", "jpeg", "ico"}) {
    const char* writer = QByteArray(format) == "jpg" ? "jpeg" : format;
    const QImage loaded = LoadPictureFile(Write(QString("p.") + format, Encoded(image, writer)));
    // JPEG loses detail, so only the size is compared for all formats; the pixels are checked
    // below on the lossless bitmap.
    EXPECT_EQ(loaded.size(), image.size()) << format;
  }
  const QImage bmp = LoadPictureFile(Path("p.bmp"));
  // QImage equality also compares the pixel format, hence the conversion first.
  EXPECT_EQ(bmp.convertToFormat(QImage::Format_RGB32), image);
  // Qt writes no GIF: a one-pixel white one.
  const QByteArray gif = QByteArray::fromBase64("R0lGODlhAQABAIAAAP///wAAACwAAAAAAQABAAACAkQBADs=");
  const QImage white = LoadPictureFile(Write("Blanc.GIF", gif));
  ASSERT_EQ(white.size(), QSize(1, 1));
  EXPECT_EQ(white.pixel(0, 0), qRgb(255, 255, 255));
}

TEST_F(PictureFiles, FindsAWindowsPathWrittenInAnotherCase) {
  Write("Images/Page1.BMP", Encoded(Sample(5, 4), "bmp"));
  // The folder's case, the separator and the file's case all differ from what is on disk.
  EXPECT_EQ(LoadPictureFile(Path("") + "/images\\page1.bmp").size(), QSize(5, 4));
}

// A file that must be refused, with the words its message must carry.
struct BadFile {
  // Used as the file name too, so its extension takes part in the case, and the error message must
  // contain it.
  const char* name;  // also the fault
  std::function<QByteArray()> bytes;
  const char* message;
  friend void PrintTo(const BadFile& f, std::ostream* os) { *os << f.name; }
};

QByteArray TruncatedBmp() {
  // The headers still declare 30 rows. At 24 bits a pixel a row takes 40 × 3 = 120 bytes, so
  // losing 200 bytes removes more than one row.
  return Encoded(Sample(40, 30), "bmp").chopped(200);
}
QByteArray HugeHeaderBmp() {
  QByteArray d = Encoded(Sample(4, 4), "bmp");
  // Offset 14, just after the 14-byte file header, holds the size of the info header that starts
  // there.
  PutLe32(d, 14, 0x7ffffff0);
  return d;
}
QByteArray EnormousBmp() {
  QByteArray d = Encoded(Sample(4, 4), "bmp");
  // Width is at offset 18 and height at 22. Together they claim 10,000,000,000 pixels, about 40 GB
  // at 4 bytes each, in a file of a few pixels.
  PutLe32(d, 18, 100000);
  PutLe32(d, 22, 100000);
  return d;
}
QByteArray EnormousPng() {
  // The header claims 100000 x 100000 (with a valid checksum); nothing that size is read.
  return crafted::PngClaiming(100000, 100000);
}
QByteArray WrongSignatureBmp() {
  // Replaces the two signature bytes without moving the rest, so every offset in the header still
  // holds.
  return "XX" + Encoded(Sample(4, 4), "bmp").mid(2);
}

// The SOF0 frame header of a JPEG: its height and width, after the marker and length.
QByteArray JpegClaiming(quint16 w, quint16 h) {
  // From the marker's first byte: 2 bytes of marker, 2 of length, 1 of precision, then the height
  // at +5 and the width at +7.
  QByteArray d = Encoded(Sample(4, 4), "jpeg");
  const int frame = d.indexOf("\xff\xc0");
  crafted::PutBe(d, frame + 5, h, 2);
  crafted::PutBe(d, frame + 7, w, 2);
  return d;
}
QByteArray IconWithHugeImage() {
  QByteArray d = Encoded(Sample(16, 16), "ico");
  PutLe32(d, 6 + 8, 0x7ffffff0);  // the first image's size in the directory
  return d;
}
QByteArray PixelsFarPastTheHeaders() {
  QByteArray d = Encoded(Sample(4, 4), "bmp");
  // The headers take 14 + 40 = 54 bytes. The pixels move 4 MiB further on and the offset field at
  // 10 follows them, so the file is consistent with itself and must still be refused.
  const QByteArray pixels = d.mid(54);
  PutLe32(d, 10, 54 + (4 << 20));
  return d.left(54) + QByteArray(4 << 20, '\0') + pixels;
}

class BadPicture : public PictureFiles, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadPicture, IsRefusedWithAReadableMessage) {
  const std::string path = Write(GetParam().name, GetParam().bytes());
  try {
    LoadPictureFile(path);
    // Reached only if nothing was thrown. An exception of another type is not caught here and
    // fails the test as well.
    FAIL() << "loaded " << GetParam().name;
  } catch (const PictureError& error) {
    EXPECT_NE(std::string(error.what()).find(GetParam().message), std::string::npos)
        << error.what();
    EXPECT_NE(std::string(error.what()).find(GetParam().name), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Crafted, BadPicture,
    ::testing::Values(
        BadFile{"truncated.bmp", TruncatedBmp, "Image illisible"},
        BadFile{"huge-header-size.bmp", HugeHeaderBmp, "Image illisible"},
        BadFile{"enormous-dimensions.bmp", EnormousBmp, "Image illisible"},
        BadFile{"wrong-signature.bmp", WrongSignatureBmp, "Image illisible"},
        BadFile{"enormous-dimensions.png", EnormousPng, "Image trop grande"},
        BadFile{"junk.png", [] { return QByteArray(300, 'j'); }, "Image illisible"},
        BadFile{"empty.jpg", [] { return QByteArray(); }, "Image illisible"},
        // What the header declares is what is read: it must be a picture.
        BadFile{"enormous-dimensions.jpg", [] { return JpegClaiming(60000, 60000); },
                "Image trop grande"},
        BadFile{"no-frame.jpg", [] { return QByteArray("\xff\xd8\xff\xd9"); }, "Image illisible"},
        BadFile{"huge-image.ico", IconWithHugeImage, "Image illisible"},
        BadFile{"pixels-far-away.bmp", PixelsFarPastTheHeaders, "Image illisible"},
        BadFile{"bad-colour-type.png",
                [] {
                  QByteArray d = Encoded(Sample(4, 4), "png");
                  // Byte 25 is the colour type: 8 of signature, 4 of length, 4 of chunk type, then
                  // 4 of width, 4 of height and 1 of bit depth. PNG defines no type 5.
                  d[25] = 5;
                  // The checksum covers the chunk's type and its 13 bytes of data, 17 bytes from
                  // offset 12. It is computed again so that the colour type is the only thing
                  // wrong.
                  crafted::PutBe(d, 29, crafted::Crc32(d.mid(12, 17)));
                  return d;
                },
                "Image illisible"},
        BadFile{"page.tiff", [] { return Encoded(Sample(4, 4), "png"); }, "Format d'image inconnu"},
        BadFile{"no-extension", [] { return Encoded(Sample(4, 4), "bmp"); },
                "Format d'image inconnu"}),
    [](const auto& info) {
      // GoogleTest takes only letters, digits and underscores in these names: "truncated.bmp"
      // becomes "truncated_bmp". Two cases must not end up with the same name.
      std::string name = info.param.name;
      for (char& c : name)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

TEST_F(PictureFiles, MissingFileIsAnError) {
  EXPECT_THROW(LoadPictureFile(Path("absent.bmp")), PictureError);
  EXPECT_THROW(LoadWindowsBitmap(Path("absent.bmp")), PictureError);
}

TEST_F(PictureFiles, RefusesAFifoWithoutWaitingForAWriter) {
  // Opening a FIFO for reading normally blocks until something opens it for writing, so a loader
  // that just opened the path would hang the test rather than fail it.
  ASSERT_EQ(mkfifo(Path("page.bmp").c_str(), 0600), 0);
  EXPECT_THROW(LoadPictureFile(Path("page.bmp")), PictureError);
  EXPECT_THROW(LoadWindowsBitmap(Path("page.bmp")), PictureError);
}

TEST_F(PictureFiles, RefusesAFolder) {
  ASSERT_TRUE(QDir().mkpath(dir_.filePath("folder.png")));
  EXPECT_THROW(LoadPictureFile(Path("folder.png")), PictureError);
}

TEST_F(PictureFiles, WindowsBitmapIgnoresTheNameButNotTheContent) {
  EXPECT_EQ(LoadWindowsBitmap(Write("cover.dat", Encoded(Sample(8, 8), "bmp"))).size(),
            QSize(8, 8));
  EXPECT_THROW(LoadWindowsBitmap(Write("cover.bmp", Encoded(Sample(8, 8), "png"))), PictureError);
  EXPECT_THROW(LoadWindowsBitmap(Write("cut.bmp", TruncatedBmp())), PictureError);
}

TEST_F(PictureFiles, TopDownAndPalettedBitmapsAreComplete) {
  QByteArray topDown = Encoded(Sample(6, 5), "bmp");
  // A negative height means that rows are stored from the top down; the size reported must still
  // be a positive 5.
  PutLe32(topDown, 22, quint32(-5));
  EXPECT_EQ(LoadWindowsBitmap(Write("top-down.bmp", topDown)).size(), QSize(6, 5));
  const QImage indexed = Sample(9, 3).convertToFormat(QImage::Format_Indexed8);
  EXPECT_EQ(LoadWindowsBitmap(Write("indexed.bmp", Encoded(indexed, "bmp"))).size(), QSize(9, 3));
  // Rows are padded to 4 bytes, so 9 one-byte pixels take 12. Cutting 4 removes the padding and
  // one real pixel of the last row stored, and even that must be refused.
  EXPECT_THROW(LoadWindowsBitmap(Write("indexed-cut.bmp", Encoded(indexed, "bmp").chopped(4))),
               PictureError);
}

// Returns "loaded" when nothing is thrown, so a picture wrongly accepted shows up as a plain
// mismatch of strings.
std::string PictureMessage(const std::function<void()>& load) {
  try {
    load();
  } catch (const PictureError& error) {
    return error.what();
  }
  return "loaded";
}

// The message names the picture and says in French what is wrong with it.
TEST_F(PictureFiles, MessageSaysWhyInFrench) {
  ASSERT_TRUE(QDir().mkpath(dir_.filePath("folder.png")));
  ASSERT_EQ(mkfifo(Path("pipe.bmp").c_str(), 0600), 0);
  const std::string junk = Write("junk.png", QByteArray(300, 'j'));
  const std::string cut = Write("cut.bmp", TruncatedBmp());
  EXPECT_EQ(PictureMessage([&] { LoadPictureFile(Path("absent.png")); }),
            "Image introuvable : " + Path("absent.png"));
  EXPECT_EQ(PictureMessage([&] { LoadPictureFile(Path("folder.png")); }),
            "Image illisible : " + Path("folder.png") + " (c'est un dossier)");
  EXPECT_EQ(PictureMessage([&] { LoadWindowsBitmap(Path("pipe.bmp")); }),
            "Image illisible : " + Path("pipe.bmp") + " (ce n'est pas un fichier ordinaire)");
  EXPECT_EQ(PictureMessage([&] { LoadPictureFile(junk); }),
            "Image illisible : " + junk + " (ce n'est pas une image valide)");
  EXPECT_EQ(PictureMessage([&] { LoadWindowsBitmap(cut); }),
            "Image illisible : " + cut + " (ce n'est pas une image valide)");
  EXPECT_EQ(PictureMessage([&] { LoadPictureFile(Write("big.png", EnormousPng())); }),
            "Image trop grande : " + Path("big.png"));
  if (geteuid() != 0) {  // root may read anything
    const std::string closed = Write("closed.png", Encoded(Sample(4, 4), "png"));
    // Without any permission the owner cannot read it either. The folder can still be cleaned up,
    // since deleting a file depends on the folder's permissions.
    ASSERT_EQ(chmod(closed.c_str(), 0), 0);
    EXPECT_EQ(PictureMessage([&] { LoadPictureFile(closed); }),
              "Image illisible : " + closed + " (accès refusé)");
  }
}

}  // namespace
