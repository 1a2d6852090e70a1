// SPDX-License-Identifier: GPL-3.0-or-later
// The checker's memory does not grow with a story file's lines: a line longer than any story
// can use is reported with its line number and never held, and the lines after a byte 26 are
// only looked through. Each file below holds 160 MiB of one byte (one long line, or as many
// lines), in a pack 60 MiB, and the checker runs under an address-space limit of 256 MiB.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "StoryWorkspace.h"
#include "VerifierRun.h"
#include "tests/support/CraftedImages.h"
#include "tests/unit/archive/ZipWriter.h"

namespace {

constexpr long kLimitKib = 256 * 1024;
constexpr size_t kLongLine = 160u << 20;
// What fits in a packed story file (64 MiB at most once unpacked).
constexpr size_t kPackedFill = 60u << 20;

// `before`, then kLongLine bytes of `fill`, then `after`, written in pieces.
void WriteWithLongLine(const std::string& path, const std::string& before, char fill,
                       const std::string& after) {
  std::ofstream out(path, std::ios::binary);
  out << before;
  const std::string piece(1 << 20, fill);
  for (size_t written = 0; written < kLongLine; written += piece.size()) out << piece;
  out << after;
}

struct LongLineCase {
  const char* name;
  std::string before, after;
  char fill;
  // A finding the output must hold ("file:line: level: ... [code]" without the message).
  std::string where;
  const char* code;
  // The story is long.KRN in the pack long.zip, deflated, with kPackedFill bytes of `fill`.
  bool packed = false;
};

void PrintTo(const LongLineCase& c, std::ostream* os) {
  *os << c.name;
}

class BoundedMemory : public testing::TestWithParam<LongLineCase> {};

// Whether a line of `output` starts with `where` and ends with "[code]".
bool HasFinding(const std::string& output, const std::string& where, const char* code) {
  for (size_t at = 0; at < output.size();) {
    const size_t end = std::min(output.find('\n', at), output.size());
    const std::string line = output.substr(at, end - at);
    if (line.rfind(where, 0) == 0 && line.find(std::string("[") + code + "]") != std::string::npos)
      return true;
    at = end + 1;
  }
  return false;
}

const std::string kHead =
    "[TITLE]\r\nLe chat\r\n[COMMENT]\r\nUn chat.\r\n\r\n[PICTURE]\r\ncouverture.bmp\r\n";

TEST_P(BoundedMemory, LongLineIsReportedWithinTheLimit) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit allows";
#endif
  const LongLineCase& c = GetParam();
  StoryWorkspace w;
  if (c.packed)
    w.Write(
        "long.zip",
        ZipArchive({{"long.KRN", c.before + std::string(kPackedFill, c.fill) + c.after, 0, true}}));
  else
    WriteWithLongLine(w.Path() + "long.KRN", c.before, c.fill, c.after);
  const VerifierRun run = RunVerifier(w.Path(), c.packed ? "long.zip" : "long.KRN", kLimitKib);
  EXPECT_EQ(run.exitCode, 1) << run.errors;
  EXPECT_EQ(run.errors, "");
  EXPECT_TRUE(HasFinding(run.output, c.where, c.code)) << run.output;
}

const LongLineCase kCases[] = {
    // The whole file one line, as a file that is no story at all.
    {"WholeFile", "", "", 'x', "long.KRN:1: erreur:", "K090"},
    // A description line in a story that is good otherwise.
    {"DescriptionLine", "[TITLE]\r\nLe chat\r\n[COMMENT]\r\nUn chat ",
     "\r\n\r\n[PAGECOUNT]\r\n1\r\n", 'a', "long.KRN:4: erreur:", "K090"},
    // Line 10, after CR LF and CR-only line ends alike.
    {"AfterMixedLineEnds", kHead + "[PAGECOUNT]\r1\r", "\r\n", 'b', "long.KRN:10: erreur:", "K090"},
    // Past a byte 26 nothing is read by the player: the cut is what matters there.
    {"AfterEndOfText", kHead + "\x1a", "\r\n", 'c', "long.KRN:8: erreur:", "K007"},
    // LF-only: one long line for the player; the line ends are what the author must fix.
    {"LfOnly", "[TITLE]\nLe chat\n", "\n", 'd', "long.KRN: erreur:", "K004"},
    // Past a byte 26, as many lines as bytes: only what they tell is kept, here that the
    // [PAGECOUNT] after them is not read (the byte 26 stands on line 8).
    {"LineFeedsAfterEndOfText", kHead + "\x1a", "[PAGECOUNT]\r\n1\r\n", '\n',
     "long.KRN:" + std::to_string(8 + kLongLine) + ": ", "K028"},
    {"CarriageReturnsAfterEndOfText", kHead + "\x1a", "[PAGECOUNT]\r\n1\r\n", '\r',
     "long.KRN:" + std::to_string(8 + kLongLine) + ": ", "K028"},
    {"LineFeedsAfterEndOfTextInAPack", kHead + "\x1a", "[PAGECOUNT]\r\n1\r\n", '\n',
     "long.zip/long.KRN:" + std::to_string(8 + kPackedFill) + ": ", "K028", true},
};

INSTANTIATE_TEST_SUITE_P(Verifier, BoundedMemory, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Of the page headers after a byte 26 only the lowest pages are kept, however many follow:
// pages 2 and 3, written last after thousands of others, are still found there.
TEST(PagesAfterEndOfText, TheLowestAreFoundAmongMoreThanAreKept) {
  StoryWorkspace w;
  std::string story =
      "[TITLE]\r\nLe chat\r\n[COMMENT]\r\nUn chat.\r\n\r\n[PICTURE]\r\ncover.bmp\r\n"
      "[PAGECOUNT]\r\n3\r\n[ITEM_1]\r\npage.png\r\n\r\n0\r\na\r\nb\r\nc\r\n\x1a\r\n";
  for (int page = 30000; page >= 2; --page) story += "[ITEM_" + std::to_string(page) + "]\r\n";
  w.Write("long.KRN", story);
  const VerifierRun run = RunVerifier(w.Path(), "long.KRN");
  // The byte 26 stands on line 17, [ITEM_30000] on line 18, [ITEM_2] on line 30016.
  EXPECT_TRUE(HasFinding(run.output, "long.KRN:17: erreur: octet 26", "K007")) << run.output;
  EXPECT_TRUE(HasFinding(run.output,
                         "long.KRN:30016: erreur: pages 2 à 3 : en-têtes [ITEM_2] (ligne 30016) à "
                         "[ITEM_3] (ligne 30015) non lus",
                         "K058"))
      << run.output;
}

// A story whose four pages are picture bombs: 200 MiB of a picture's headers then zeros,
// sparse in the story's folder, or deflated in the story's pack (one picture that the four
// pages name). Each is read only as far as the picture its headers declare can need.
struct BombCase {
  const char* name;
  const char* format;  // as Qt writes it
  const char* extension;
  bool packed;
  QSize declared;
  const char* code;  // the finding on each page's picture line
};

void PrintTo(const BombCase& c, std::ostream* os) {
  *os << c.name;
}

class PictureBombs : public testing::TestWithParam<BombCase> {};

constexpr size_t kBombBytes = size_t(200) << 20;
const std::string kCoveredHead =
    "[TITLE]\r\nLe chat\r\n[COMMENT]\r\nUn chat.\r\n\r\n[PICTURE]\r\ncover.bmp\r\n";

TEST_P(PictureBombs, AreCheckedWithinTheLimit) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit allows";
#endif
  const BombCase& c = GetParam();
  StoryWorkspace w;
  std::string story = kCoveredHead + "[PAGECOUNT]\r\n4\r\n";
  for (int page = 1; page <= 4; ++page) {
    const std::string picture =
        c.packed ? std::string("p.") + c.extension : "p" + std::to_string(page) + "." + c.extension;
    story += "[ITEM_" + std::to_string(page) + "]\r\n" + picture + "\r\n\r\n0\r\na\r\nb\r\nc\r\n";
  }
  std::string bomb =
      crafted::HeadersOnly(c.format, c.declared.width(), c.declared.height()).toStdString();
  if (c.packed) {
    bomb.resize(kBombBytes, '\0');
    const QByteArray cover = crafted::Encoded(crafted::Sample(80, 80), "bmp");
    w.Write("bombes.zip",
            ZipArchive({{"long.KRN", story, 0, true},
                        {"cover.bmp", cover.toStdString(), 0, true},
                        {std::string("p.") + c.extension, std::move(bomb), 0, true}}));
  } else {
    w.Write("long.KRN", story);
    for (int page = 1; page <= 4; ++page) {
      const std::string picture = w.Path() + "p" + std::to_string(page) + "." + c.extension;
      w.Write("p" + std::to_string(page) + "." + c.extension, bomb);
      std::filesystem::resize_file(picture, kBombBytes);
    }
  }
  const std::string file = c.packed ? "bombes.zip/long.KRN" : "long.KRN";
  const VerifierRun run = RunVerifier(w.Path(), c.packed ? "bombes.zip" : "long.KRN", kLimitKib);
  // Errors only for pictures that are none.
  EXPECT_EQ(run.exitCode, std::string(c.code) == "K035" ? 1 : 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  // Page n's picture is named on line 11 + 7 (n - 1).
  for (int page = 1; page <= 4; ++page)
    EXPECT_TRUE(HasFinding(run.output, file + ":" + std::to_string(4 + 7 * page) + ": ", c.code))
        << "page " << page << "\n"
        << run.output;
}

const BombCase kBombs[] = {
    // A bitmap's headers give its size: what follows its pixels is never looked at.
    {"BitmapsInAFolder", "bmp", "bmp", false, QSize(640, 480), "K036"},
    {"BitmapInAPack", "bmp", "bmp", true, QSize(640, 480), "K036"},
    // Compressed data made of zeros is no picture.
    {"PngsInAFolder", "png", "png", false, QSize(800, 600), "K035"},
    {"JpegInAPack", "jpeg", "jpg", true, QSize(800, 600), "K035"},
};

INSTANTIATE_TEST_SUITE_P(Verifier, PictureBombs, testing::ValuesIn(kBombs),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
