// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/ToolkitStart.h"
#include "tests/support/ProgramRun.h"

namespace {

using Action = CommandLine::Action;
using Strings = std::vector<std::string>;

// One row of the parsing table: the arguments, without the program's name, and what
// ParseCommandLine must make of them. `voiceOff` comes last with a default, so that rows not about
// the voice can leave it out.
struct ParseCase {
  const char* name;
  Strings arguments;
  Action action;
  bool lectureContinue;
  Strings folders;
  bool voiceOff = false;
};

// GoogleTest finds this by the argument's type, so it must stay in the same namespace as
// ParseCase. Failures then show the row's name instead of its raw bytes.
void PrintTo(const ParseCase& c, std::ostream* os) {
  *os << c.name;
}

class Parse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(Parse, ReadsOptionsAndFolders) {
  const ParseCase& c = GetParam();
  const CommandLine line = ParseCommandLine(c.arguments);
  EXPECT_EQ(line.action, c.action);
  EXPECT_EQ(line.lectureContinue, c.lectureContinue);
  // Compared for every action, not just Run: for "a --help" and "a --lecture" the list is expected
  // to be empty, although a folder was given before the option.
  EXPECT_EQ(line.folders, c.folders);
  EXPECT_EQ(line.voiceOff, c.voiceOff);
  // The message and the action must agree: `wrong` holds text exactly when the action is Wrong.
  // For Run both sides are true, for Wrong both are false.
  EXPECT_EQ(line.wrong.empty(), c.action != Action::Wrong);
}

// The rows also fix what wins when arguments compete. Help is chosen even after an unknown option,
// and the first "--" is dropped while what follows it is a folder, a second "--" included. Row
// names become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Arguments, Parse,
    ::testing::Values(
        ParseCase{"Nothing", {}, Action::Run, false, {}},
        ParseCase{"Folders", {"a", "/b c"}, Action::Run, false, {"a", "/b c"}},
        ParseCase{"LectureContinue", {"a", "--lecture-continue"}, Action::Run, true, {"a"}},
        ParseCase{"SansVoix", {"--sans-voix", "a"}, Action::Run, false, {"a"}, true},
        ParseCase{"SansVoixWithLectureContinue",
                  {"--lecture-continue", "b", "--sans-voix"},
                  Action::Run,
                  true,
                  {"b"},
                  true},
        ParseCase{"SansVoixAfterDoubleDashIsAFolder",
                  {"--", "--sans-voix"},
                  Action::Run,
                  false,
                  {"--sans-voix"},
                  false},
        ParseCase{"SansVoixMisspelt", {"--sans-voie"}, Action::Wrong, false, {}},
        ParseCase{"Help", {"a", "--help"}, Action::Help, false, {}},
        ParseCase{"ShortHelp", {"-h"}, Action::Help, false, {}},
        ParseCase{"HelpWinsOverAWrongOption", {"--x", "--help"}, Action::Help, false, {}},
        ParseCase{"Version", {"--version"}, Action::Version, false, {}},
        ParseCase{"UnknownLongOption", {"a", "--lecture"}, Action::Wrong, false, {}},
        ParseCase{"UnknownShortOption", {"-x"}, Action::Wrong, false, {}},
        ParseCase{"LoneDashIsAFolder", {"-"}, Action::Run, false, {"-"}},
        ParseCase{"DoubleDashEndsOptions",
                  {"--lecture-continue", "--", "--x", "--help", "-h", "--"},
                  Action::Run,
                  true,
                  {"--x", "--help", "-h", "--"}},
        ParseCase{"OptionAfterDoubleDashIsAFolder",
                  {"--", "--lecture-continue"},
                  Action::Run,
                  false,
                  {"--lecture-continue"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WrongCommandLine, SaysSoInOneFrenchLineNamingTheOption) {
  const CommandLine line = ParseCommandLine({"--plein-ecran"});
  EXPECT_EQ(line.wrong.find('\n'), std::string::npos);
  EXPECT_NE(line.wrong.find("option inconnue « --plein-ecran »"), std::string::npos) << line.wrong;
  // rfind with position 0 can match nowhere but at the start, so this checks the prefix without
  // searching the rest.
  EXPECT_EQ(line.wrong.rfind("korinda : ", 0), 0u) << line.wrong;
}

// The toolkit's options are taken out as the toolkit itself does, whatever their form; what
// follows "--" is kept whole.
TEST(ToolkitOptions, AreTakenOutWithTheirValues) {
  bool platformNamed = false;
  // Covers the forms an option can take: the value in the next argument ("-platform offscreen"),
  // two dashes ("--style fusion"), the value after an equals sign ("-style=windows"), and no value
  // at all. "-reverse" must therefore not swallow the "--lecture-continue" behind it.
  EXPECT_EQ(WithoutToolkitOptions({"-platform", "offscreen", "a", "--style", "fusion",
                                   "-style=windows", "-reverse", "--lecture-continue", "b"},
                                  &platformNamed),
            (Strings{"a", "--lecture-continue", "b"}));
  EXPECT_TRUE(platformNamed);
  // `platformNamed` is still true from the call above, so the function has to write false itself.
  // The "-platform" here stands after "--" and does not count as naming one.
  EXPECT_EQ(WithoutToolkitOptions({"-display", ":3", "--", "-platform", "x"}, &platformNamed),
            (Strings{"--", "-platform", "x"}));
  EXPECT_FALSE(platformNamed);
  // Options the toolkit does not know are left in place, so that ParseCommandLine can report them.
  EXPECT_EQ(WithoutToolkitOptions({"--inconnue", "-", "dossier"}),
            (Strings{"--inconnue", "-", "dossier"}));
}

// A desktop session, whether the command line named a platform, and the platform expected from
// ChosenPlatform. "xcb;wayland" is Qt's notation for a list tried in order: X11 first, then
// Wayland.
struct PlatformCase {
  const char* name;
  DesktopSession session;
  bool platformNamed;
  const char* chosen;
};

void PrintTo(const PlatformCase& c, std::ostream* os) {
  *os << c.name;
}

class Platform : public ::testing::TestWithParam<PlatformCase> {};

TEST_P(Platform, IsXWaylandOnGnomeOnlyWhenNothingWasNamed) {
  EXPECT_EQ(ChosenPlatform(GetParam().session, GetParam().platformNamed), GetParam().chosen);
}

// The desktop's name is a list separated by colons, and GNOME has to be a whole entry of it:
// "ubuntu:GNOME" counts, "GNOMEISH" does not. Several rows change one thing in the GnomeWayland
// row, to show that each condition is needed.
INSTANTIATE_TEST_SUITE_P(
    Session, Platform,
    ::testing::Values(
        PlatformCase{"GnomeWayland", {"", ":0", "wayland-0", "GNOME"}, false, "xcb;wayland"},
        PlatformCase{"UbuntuGnome", {"", ":1", "wayland-0", "ubuntu:GNOME"}, false, "xcb;wayland"},
        PlatformCase{
            "GnomeClassic", {"", ":0", "wayland-0", "GNOME-Classic:GNOME"}, false, "xcb;wayland"},
        PlatformCase{"GnomeWithoutXWayland", {"", "", "wayland-0", "GNOME"}, false, ""},
        PlatformCase{"GnomeOnX11", {"", ":0", "", "GNOME"}, false, ""},
        PlatformCase{"UserChoseWayland", {"wayland", ":0", "wayland-0", "GNOME"}, false, ""},
        PlatformCase{"PlatformOnTheCommandLine", {"", ":0", "wayland-0", "GNOME"}, true, ""},
        PlatformCase{"Sway", {"", ":0", "wayland-1", "sway"}, false, ""},
        PlatformCase{"Kde", {"", ":0", "wayland-0", "KDE"}, false, ""},
        PlatformCase{"NotGnomeButNamedAlike", {"", ":0", "wayland-0", "GNOMEISH"}, false, ""}),
    [](const ::testing::TestParamInfo<PlatformCase>& info) { return info.param.name; });

// The built program with `arguments`, with no display at all and no more than 20 s;
// `environment` is given to env(1) before the program (e.g. "-u XDG_RUNTIME_DIR").
ProgramRun RunProgram(const std::string& arguments, const std::string& environment = "") {
  // `environment` has to come before timeout, since env reads its own options up to the first word
  // that is a command. The quotes keep a program path with spaces in one piece, while `arguments`
  // is left bare so that it splits into words. A run that takes too long ends with timeout's
  // status 124, which none of the tests expects.
  return RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + environment +
                    " timeout 20 '" KORINDA_PROGRAM "' " + arguments);
}

TEST(Program, HelpIsAFrenchUsageNamingTheFoldersAndOptions) {
  const ProgramRun run = RunProgram("--help");
  // RunProgram removes the display variables, so success here also shows that help needs no
  // display.
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.output.rfind("Usage : korinda ", 0), 0u) << run.output;
  for (const char* part : {"DOSSIER", "KORINDA_HISTOIRES", "Histoires Korinda",
                           "--lecture-continue", "--sans-voix", "--version", "--help"})
    EXPECT_NE(run.output.find(part), std::string::npos) << part << "\n" << run.output;
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(RunProgram("-h").output, run.output);
}

TEST(Program, VersionIsOneLine) {
  const ProgramRun run = RunProgram("--version");
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  // The whole output is compared, so this line changes along with the program's version.
  EXPECT_EQ(run.output, "korinda 4.0\n");
}

// Checked with the offscreen platform, where the program can start: a wrong option ends it
// before any window, with one line of its own on standard error (Qt may add its warnings).
TEST(Program, AnUnknownOptionEndsWithExitCodeTwo) {
  const ProgramRun run = RunProgram("-platform offscreen --plein-ecran");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.output, "");
  std::vector<std::string> own;
  // Walks the text one line at a time: `end` is set in the condition before it is used, and `at`
  // then jumps past the newline. Text after the last newline is not looked at. The 10 below is the
  // length of "korinda : ", and lines that start otherwise, such as Qt's warnings, are passed
  // over.
  for (size_t at = 0, end; (end = run.errors.find('\n', at)) != std::string::npos; at = end + 1)
    if (run.errors.compare(at, 10, "korinda : ") == 0)
      own.push_back(run.errors.substr(at, end - at));
  // Fatal, because own[0] is read next.
  ASSERT_EQ(own.size(), 1u) << run.errors;
  EXPECT_NE(own[0].find("option inconnue « --plein-ecran »"), std::string::npos) << own[0];
}

// Over ssh, in a script or in a package's check there is no display: the command line is still
// read first, and the missing display is said in one French line with a plain failure status,
// never by the toolkit's abort. The toolkit's own options are still taken out first.
struct NoDisplayCase {
  const char* name;
  const char* arguments;
  // Extra options for env(1), passed on to RunProgram.
  const char* environment;
  // 2 for a command line that is wrong, 1 for a display that is missing.
  int exitCode;
  // A piece of text the error line must contain, not the whole line.
  const char* said;
};

void PrintTo(const NoDisplayCase& c, std::ostream* os) {
  *os << c.name;
}

class WithoutDisplay : public ::testing::TestWithParam<NoDisplayCase> {};

TEST_P(WithoutDisplay, OneFrenchLineAndAPlainStatus) {
  const NoDisplayCase& c = GetParam();
  const ProgramRun run = RunProgram(c.arguments, c.environment);
  EXPECT_EQ(run.exitCode, c.exitCode) << run.errors;
  EXPECT_EQ(run.output, "");
  // Must come before the next check and be fatal: with no text at all, find gives npos and size()
  // - 1 wraps round to the same value, so the comparison would pass.
  ASSERT_FALSE(run.errors.empty());
  // The first newline is also the last character, which means exactly one line, properly ended.
  EXPECT_EQ(run.errors.find('\n'), run.errors.size() - 1) << "more than one line:\n" << run.errors;
  EXPECT_EQ(run.errors.rfind("korinda : ", 0), 0u) << run.errors;
  EXPECT_NE(run.errors.find(c.said), std::string::npos) << run.errors;
}

// Status 2 for "--inconnue" without a display shows that the arguments are judged before the
// display is needed. In the row with "-style fusion -reverse", the message has to name
// "--inconnue" and not one of the toolkit's options before it. "-platform xcb" names a platform
// that needs the X display RunProgram took away, and must still end with the program's own line.
INSTANTIATE_TEST_SUITE_P(
    Program, WithoutDisplay,
    ::testing::Values(
        NoDisplayCase{"UnknownOption", "--inconnue", "", 2, "option inconnue « --inconnue »"},
        NoDisplayCase{"NothingAsked", "", "", 1, "affichage"},
        NoDisplayCase{"AFolder", "/tmp --lecture-continue", "", 1, "affichage"},
        NoDisplayCase{"ToolkitOptionsTakenOut", "-style fusion -reverse --inconnue", "", 2,
                      "option inconnue « --inconnue »"},
        // The offscreen platform needs no display: the toolkit then starts, and still says
        // nothing before the program's own line (not even about the runtime folder).
        NoDisplayCase{"OffscreenWithoutRuntimeFolder", "-platform offscreen --inconnue",
                      "-u XDG_RUNTIME_DIR", 2, "option inconnue « --inconnue »"},
        NoDisplayCase{"NamedPlatformThatCannotStart", "-platform xcb", "", 1, "affichage"}),
    [](const ::testing::TestParamInfo<NoDisplayCase>& info) { return info.param.name; });

}  // namespace
