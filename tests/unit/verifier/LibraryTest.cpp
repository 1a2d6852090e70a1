// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>

#include "StoryWorkspace.h"
#include "VerifierRun.h"

namespace {

// Runs the checker on several stories at once, where the outcome for one file depends on the
// others. Most tests fill a StoryWorkspace and compare the whole output, so the order of files and
// the exact French wording count as much as the codes. The expected texts follow two rules: the
// last story found with a title wins, and a file that cannot be read, or a summary that fails to
// load, cuts off later stories.
bool HasErrors(const std::string& output) {
  return output.find(": erreur: ") != std::string::npos;
}

TEST(Library, ShippedSampleStoriesHaveNoError) {
  // The run starts three levels above the test folder, so the argument names the sample stories
  // relative to there.
  const VerifierRun run = RunVerifier(std::string(KORINDA_TEST_DIR) + "/../../..", "stories");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_FALSE(HasErrors(run.output)) << run.output;
  // Without the count, a run that found fewer stories would still pass. Adding a sample story
  // means changing this number.
  EXPECT_NE(run.output.find(" dans 3 histoires\n"), std::string::npos) << run.output;
}

// Files of a folder come in case-blind name order, before its sub-folders.
TEST(Library, FolderRunListsProblemsInSearchOrder) {
  StoryWorkspace w;
  // The files are created in another order than they are reported. In plain byte order B.krn would
  // come before a.KRN, and notes.txt shows that a good story without the extension is not even
  // counted.
  w.AddFixture("lf-only-line-ends.krn", "sub/a.KRN");
  w.AddFixture("no-title.krn", "B.krn");
  w.AddFixture("page-count-zero.krn", "a.KRN");
  w.AddFixture("good-story.krn", "notes.txt");
  const VerifierRun run = RunVerifier(w.Path(), ".");
  EXPECT_EQ(run.output,
            "./a.KRN:9: erreur: nombre de pages 0 : une histoire a au moins une page ; l'enfant "
            "ne verra que la page 1, sans pouvoir tourner les pages [K027]\n"
            "./B.krn: erreur: aucune section [TITLE] : l'histoire n'apparaît pas dans la liste "
            "[K011]\n"
            "./sub/a.KRN: erreur: fins de ligne LF seul (format Linux) : Korinda lit le fichier "
            "comme une seule ligne et n'y reconnaît aucune section, l'histoire n'apparaît pas "
            "dans la liste ; enregistrez-le en CR LF [K004]\n"
            "3 erreurs, 0 avertissement dans 3 histoires\n");
  EXPECT_EQ(run.exitCode, 1);
}

// Both titles are named by their line: the one to change and the one that wins.
TEST(Library, DuplicateTitleNamesTheStoryThePlayerOpens) {
  StoryWorkspace w;
  w.AddFixture("good-story.krn", "a.KRN");
  w.Write("b.KRN",
          "Une remarque\r\n\r\n[TITLE]\r\nUne histoire\r\n[COMMENT]\r\nAutre.\r\n\r\n"
          "[PICTURE]\r\ncover.bmp\r\n[PAGECOUNT]\r\n1\r\n[ITEM_1]\r\npage.png\r\n"
          "page.wav\r\n0\r\nUn\r\nDeux\r\nTrois\r\n");
  const VerifierRun run = RunVerifier(w.Path(), "-q .");
  EXPECT_EQ(run.output,
            "./a.KRN:2: erreur: le titre « Une histoire » est aussi celui de ./b.KRN:4 : choisir "
            "ce titre ouvre toujours celle-là, la dernière trouvée [K072]\n");
}

// The same files given one by one make a library in the order given.
TEST(Library, FilesGivenOneByOneAreALibraryInThatOrder) {
  StoryWorkspace w;
  w.AddFixture("good-story.krn", "a.KRN");
  w.AddFixture("good-story.krn", "b.KRN");
  // The order is the reverse of the names, so a.KRN, given last, wins and b.KRN gets the error.
  // The paths are printed as typed, without the "./" of a folder run.
  const VerifierRun run = RunVerifier(w.Path(), "-q b.KRN a.KRN");
  EXPECT_EQ(run.output,
            "b.KRN:2: erreur: le titre « Une histoire » est aussi celui de a.KRN:2 : choisir ce "
            "titre ouvre toujours celle-là, la dernière trouvée [K072]\n");
}

TEST(Library, UnreadableFileHidesTheStoriesAfterIt) {
  StoryWorkspace w;
  // A pipe exists and has the right extension but is no regular file. A plain open for reading
  // would wait for a writer that never comes, so a checker that tried it would hang here. Path()
  // ends with a slash, hence the bare file name.
  ASSERT_EQ(mkfifo((w.Path() + "a.KRN").c_str(), 0644), 0);
  w.AddFixture("good-story.krn", "b.KRN");
  const VerifierRun run = RunVerifier(w.Path(), "-q .");
  EXPECT_EQ(run.output,
            "./a.KRN: erreur: le fichier ne peut pas être ouvert (ce n'est pas un fichier "
            "ordinaire, mais un tube ou un périphérique) : Korinda arrête ici la recherche des "
            "histoires ; "
            "celle-ci et celles qu'il trouve après elle manquent dans la liste [K002]\n"
            "./b.KRN: erreur: l'histoire n'apparaît pas dans la liste : Korinda arrête la "
            "recherche des titres avant elle, sur ./a.KRN qui ne peut pas être lu [K070]\n");
  EXPECT_EQ(run.errors, "");
}

TEST(Library, FailingSummaryStopsTheSelectionOfLaterStories) {
  StoryWorkspace w;
  // Both fixtures carry the title « Une histoire ». The search for it meets a.KRN first and stops
  // on its missing cover, so b.KRN is out of reach although nothing is wrong in it.
  w.AddFixture("missing-cover.krn", "a.KRN");
  w.AddFixture("good-story.krn", "b.KRN");
  const VerifierRun run = RunVerifier(w.Path(), "-q .");
  EXPECT_EQ(run.output,
            "./a.KRN:7: erreur: couverture « absente.bmp » introuvable : l'histoire ne pourra "
            "pas être choisie [K030]\n"
            "./b.KRN:2: erreur: l'histoire ne peut pas être choisie : en cherchant le titre « Une "
            "histoire », Korinda s'arrête avant elle, sur ./a.KRN dont le résumé ne se charge "
            "pas ; choisir ce titre laisse affichée l'histoire choisie avant [K071]\n");
}

// A fixture copied into the workspace as `as`, its title "Une histoire" replaced by `title`.
void AddRetitled(const StoryWorkspace& w, const std::string& fixture, const std::string& as,
                 const std::string& title) {
  w.AddFixture(fixture, as);
  std::stringstream text;
  // Binary mode keeps the CR LF line ends. The temporary stream lives until the end of the
  // statement, long enough for its buffer to be copied.
  text << std::ifstream(w.Path() + as, std::ios::binary).rdbuf();
  std::string bytes = text.str();
  // 12 is the length of "Une histoire", and only its first occurrence is replaced. If a fixture
  // lacks it, find gives npos and replace throws, which fails the test.
  bytes.replace(bytes.find("Une histoire"), 12, title);
  w.Write(as, bytes);
}

// Each title's selection goes its own way: a failing summary stops only the passes looking
// for its title, and each title ends on its own last story.
TEST(Library, EachTitleIsSelectedOnItsOwn) {
  // « Le chat » is in a and c, and b between them has another title, so its bad cover does not
  // matter: c wins and a gets K072. « Le loup » is in b and d, and the search stops on b, so d
  // gets K071. « Le renard » is only in e, which has no finding.
  StoryWorkspace w;
  AddRetitled(w, "good-story.krn", "a.KRN", "Le chat");
  AddRetitled(w, "missing-cover.krn", "b.KRN", "Le loup");
  AddRetitled(w, "good-story.krn", "c.KRN", "Le chat");
  AddRetitled(w, "good-story.krn", "d.KRN", "Le loup");
  AddRetitled(w, "good-story.krn", "e.KRN", "Le renard");
  const VerifierRun run = RunVerifier(w.Path(), "-q .");
  EXPECT_EQ(run.output,
            "./a.KRN:2: erreur: le titre « Le chat » est aussi celui de ./c.KRN:2 : choisir ce "
            "titre ouvre toujours celle-là, la dernière trouvée [K072]\n"
            "./b.KRN:7: erreur: couverture « absente.bmp » introuvable : l'histoire ne pourra "
            "pas être choisie [K030]\n"
            "./d.KRN:2: erreur: l'histoire ne peut pas être choisie : en cherchant le titre « Le "
            "loup », Korinda s'arrête avant elle, sur ./b.KRN dont le résumé ne se charge pas ; "
            "choisir ce titre laisse affichée l'histoire choisie avant [K071]\n");
}

}  // namespace
