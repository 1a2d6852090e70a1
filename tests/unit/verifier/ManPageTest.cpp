// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace {

const std::string kSource = std::string(KORINDA_TEST_DIR) + "/../../..";
const std::string kPage = kSource + "/packaging/man/korinda-verifier.1";

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What `command` writes on both its outputs, and whether it ended with 0.
std::pair<std::string, bool> RunCommand(const std::string& command) {
  std::string output;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return {"", false};
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  const int status = pclose(pipe);
  return {output, WIFEXITED(status) && WEXITSTATUS(status) == 0};
}

// Every finding code ("K" and three digits) that stands between `before` and `after` in `text`.
std::set<std::string> Codes(const std::string& text, const std::string& before,
                            const std::string& after) {
  std::set<std::string> codes;
  const size_t length = before.size() + 4 + after.size();
  for (size_t at = text.find(before); at != std::string::npos; at = text.find(before, at + 1)) {
    if (text.size() - at < length) break;
    const std::string code = text.substr(at + before.size(), 4);
    const bool digits = code[0] == 'K' && std::isdigit(static_cast<unsigned char>(code[1])) &&
                        std::isdigit(static_cast<unsigned char>(code[2])) &&
                        std::isdigit(static_cast<unsigned char>(code[3]));
    if (digits && text.compare(at + before.size() + 4, after.size(), after) == 0)
      codes.insert(code);
  }
  return codes;
}

TEST(ManPage, GroffRendersItWithoutWarnings) {
  const auto [output, ok] = RunCommand("groff -k -ww -man -Tutf8 -z '" + kPage + "'");
  EXPECT_TRUE(ok);
  EXPECT_EQ(output, "");
}

TEST(ManPage, ManRendersItWithoutWarnings) {
  const auto [output, ok] = RunCommand("LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l '" +
                                       kPage + "' >/dev/null");
  EXPECT_TRUE(ok);
  EXPECT_EQ(output, "");
  const auto [text, shown] =
      RunCommand("LC_ALL=C.UTF-8 MANWIDTH=80 man -E UTF-8 -l '" + kPage + "'");
  EXPECT_TRUE(shown);
  for (const char* part : {"KORINDA-VERIFIER(1)", "vérifie des histoires Korinda", "--format=json",
                           "--version", "K080"})
    EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
}

// Every code the checker can print is explained, with an example line that carries it, and
// the manual lists no code that the checker does not have.
TEST(ManPage, ListsEveryCodeWithAnExample) {
  const std::set<std::string> used = Codes(Read(kSource + "/verifier/Findings.h"), "\"", "\"");
  const std::string page = Read(kPage);
  ASSERT_FALSE(used.empty());
  EXPECT_EQ(Codes(page, "\n.B ", "\n"), used);
  EXPECT_EQ(Codes(page, "[", "]\n"), used);
}

}  // namespace
