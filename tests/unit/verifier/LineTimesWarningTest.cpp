// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <ostream>
#include <string>

#include "StoryWorkspace.h"
#include "VerifierRun.h"

namespace {

// A story of three pages whose reserved lines (lines 14, 22 and 30) are the given ones.
std::string Story(const std::string& reserved1, const std::string& reserved2,
                  const std::string& reserved3, const std::string& title = "La lune") {
  std::string story = "[TITLE]\r\n" + title +
                      "\r\n[COMMENT]\r\nUne description.\r\n\r\n[PICTURE]\r\ncover.bmp\r\n"
                      "[PAGECOUNT]\r\n3\r\n";
  const std::string* reserved[] = {&reserved1, &reserved2, &reserved3};
  for (int page = 1; page <= 3; ++page)
    story += "\r\n[ITEM_" + std::to_string(page) + "]\r\npage.png\r\npage.wav\r\n" +
             *reserved[page - 1] + "\r\nIl \xE9tait une fois\r\nun petit chat\r\nqui dormait.\r\n";
  return story;
}

// The end shared by the K062 messages, placed between the reason and the code.
const std::string kEffect = " ; Korinda l'ignore et ne montre pas quelle ligne la narration lit";

TEST(LineTimes, DecreasingTimesAreAWarningAtTheReservedLine) {
  StoryWorkspace w;
  w.Write("lune.KRN", Story("0", "lignes=2.4;1.0", "lignes=2.4;5.1;7.9"));

  const VerifierRun run = RunVerifier(w.Path(), "lune.KRN");
  // Line times raise only a warning, and warnings leave the exit code at 0.
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.output,
            "lune.KRN:22: avertissement: page 2 : ligne réservée « lignes=2.4;1.0 » mal écrite : "
            "la fin de la ligne 2 (1.0) vient avant celle de la ligne 1 (2.4), chaque temps doit "
            "être au moins égal au précédent" +
                kEffect +
                " [K062]\n"
                "0 erreur, 1 avertissement dans 1 histoire\n");

  const VerifierRun json = RunVerifier(w.Path(), "--format=json lune.KRN");
  EXPECT_EQ(json.exitCode, 0);
  const QJsonArray findings =
      QJsonDocument::fromJson(QByteArray::fromStdString(json.output)).array();
  // Output that is not JSON parses to an empty array, so it fails here, before the first element
  // is read.
  ASSERT_EQ(findings.size(), 1) << json.output;
  const QJsonObject finding = findings[0].toObject();
  EXPECT_EQ(finding["code"].toString(), "K062");
  EXPECT_EQ(finding["line"].toInt(), 22);
  EXPECT_EQ(finding["level"].toString(), "avertissement");
}

// What the page records have always been allowed to hold, and valid line times, are not
// reported.
TEST(LineTimes, ValidTimesAndOtherTextAreNotReported) {
  StoryWorkspace w;
  // Fewer times than text lines are allowed: "lignes=3" gives one for three lines.
  w.Write("a.KRN", Story("lignes=2.4;5.1;7.9", "lignes=3", "0"));
  // None of these starts with exactly "lignes=": one has a word before it, one a capital, one a
  // leading space. They count as other text, even though their times would be refused. The second
  // title keeps the two files from being reported as duplicates.
  w.Write("b.KRN", Story("voir lignes=2.4;1.0", "Lignes=2,4", " lignes=1;x", "Le soleil"));
  const VerifierRun run = RunVerifier(w.Path(), "-q a.KRN b.KRN");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output, "");
}

struct Malformed {
  std::string line;
  std::string reason;
};
// GoogleTest finds this through the argument's namespace and shows the reserved line when a case
// fails.
void PrintTo(const Malformed& c, std::ostream* os) {
  *os << c.line;
}

class LineTimesMalformed : public testing::TestWithParam<Malformed> {};

TEST_P(LineTimesMalformed, AreReportedWithTheirReason) {
  StoryWorkspace w;
  w.Write("lune.KRN", Story("lignes=1;2;3", "0", GetParam().line));
  const VerifierRun run = RunVerifier(w.Path(), "-q lune.KRN");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output, "lune.KRN:30: avertissement: page 3 : ligne réservée « " + GetParam().line +
                            " » mal écrite : " + GetParam().reason + kEffect + " [K062]\n");
}

// One case for each reason, apart from the blank, which is tried both between times and at the end
// of the line. Missing times are counted from 1: in "1;;3" it is the second. In "1;3;2" the 2 is
// measured against the 3 just before it, not against the first time. The reserved lines hold
// characters that test names cannot, so cases are numbered.
INSTANTIATE_TEST_SUITE_P(
    Reasons, LineTimesMalformed,
    testing::Values(
        Malformed{"lignes=", "aucun temps après « lignes= »"},
        Malformed{"lignes=2.4; 5.1",
                  "elle contient un blanc, qui n'y est pas permis, même en fin de ligne"},
        Malformed{"lignes=2.4 ",
                  "elle contient un blanc, qui n'y est pas permis, même en fin de ligne"},
        Malformed{"lignes=;2.4", "elle commence par « ; » : le temps de la ligne 1 manque"},
        Malformed{"lignes=1;;3", "deux « ; » de suite : le temps de la ligne 2 manque"},
        Malformed{"lignes=2.4;", "un « ; » termine la ligne, retirez-le"},
        Malformed{"lignes=2,4;5",
                  "« 2,4 » : écrivez les secondes avec un point, pas une virgule (2.4)"},
        Malformed{"lignes=1;deux",
                  "« deux » n'est pas un nombre de secondes : des chiffres, suivis si besoin d'un "
                  "point et de chiffres (2.4)"},
        Malformed{"lignes=1;2;3;4", "plus de trois temps, une page n'a que trois lignes de texte"},
        Malformed{"lignes=1;3;2",
                  "la fin de la ligne 3 (2) vient avant celle de la ligne 2 (3), chaque temps doit "
                  "être au moins égal au précédent"}),
    [](const auto& info) { return "case_" + std::to_string(info.index); });

}  // namespace
