// The batch simulation as a player would run it, through the game binary: the same battles
// whatever the number of processes, and a table whose totals add up.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
// The exit code stays -1 when the pipe can't be opened or the process did not exit normally, so a
// caller that asserts 0 catches both.
struct BatchRun {
  int exitCode = -1;
  std::string out;
};

// The batch keeps its generated assets beside the player's saves: here, in `home`.
BatchRun Simulate(const std::string& options, const fs::path& home) {
  BatchRun r;
  // The shell applies the XDG_DATA_HOME assignment to this one command and splits `options` into
  // separate arguments. Nothing is quoted, so `home` must hold no spaces or shell characters.
  const std::string command =
      "XDG_DATA_HOME=" + home.string() + " " + std::string(CONTRAIL_BINARY) + " " + options + " 2>/dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return r;
  char buffer[4096];
  // Reads to the end of the pipe before closing it; closing early could cut the game off while it
  // is still writing.
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) r.out.append(buffer, n);
  const int status = ::pclose(pipe);
  // pclose returns a wait status, not an exit code, so the code has to be taken out of it.
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The columns of the table section that starts with the header `title`: name -> numbers.
std::map<std::string, std::vector<double>> Section(const std::vector<std::string>& lines, const std::string& title) {
  std::map<std::string, std::vector<double>> rows;
  // A name, two counts and a percentage, then an optional count and decimal. "  enemies   2   1
  // 50.0 %   3   1.5" gives "enemies" -> {2, 1, 50, 3, 1.5}; the test reads index 0 as battles, 1
  // as wins and 3 as kills, and index 3 exists only where the optional pair was printed.
  const std::regex row(R"(^  (.+?)\s+(\d+)\s+(\d+)\s+([\d.]+) %(?:\s+(\d+)\s+([\d.]+))?$)");
  bool in = false;
  for (const std::string& line : lines) {
    if (line.rfind("  " + title + " ", 0) == 0) {
      in = true;
      continue;
    }
    std::smatch m;
    if (!in) continue;
    if (!std::regex_match(line, m, row)) break;
    std::vector<double> numbers;
    for (size_t i = 2; i < m.size(); ++i)
      if (m[i].matched) numbers.push_back(std::stod(m[i].str()));
    rows[m[1].str()] = numbers;
  }
  return rows;
}

TEST(BatchSimulationTest, SmallBatchIsTheSameOnAnyNumberOfJobsAndItsTotalsAddUp) {
  const std::string battle = "--simulate 2 --allies 2 --enemies 2 --goals 2 --seconds 300";
  std::string pattern = (fs::temp_directory_path() / "contrail-batch-XXXXXX").string();
  // mkdtemp replaces the X's inside `pattern` itself, so `home` may be copied from it only
  // afterwards.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path home = pattern;
  const BatchRun two = Simulate(battle + " --jobs 2", home);
  const BatchRun one = Simulate(battle + " --jobs 1", home);  // with the assets the first batch kept
  std::error_code ec;
  EXPECT_FALSE(fs::is_empty(home, ec)) << "the batch kept its assets";
  // Cleaned up before the exit codes are asserted, since a failed ASSERT leaves the test at once.
  fs::remove_all(home, ec);
  ASSERT_EQ(two.exitCode, 0) << two.out;
  ASSERT_EQ(one.exitCode, 0) << one.out;

  // Everything but the wall-clock line is decided by the seeds alone.
  auto withoutWallTime = [](const std::string& out) {
    std::string kept;
    for (const std::string& line : Lines(out))
      if (line.find("wall") == std::string::npos) kept += line + "\n";
    return kept;
  };
  EXPECT_EQ(withoutWallTime(one.out), withoutWallTime(two.out));

  const std::vector<std::string> lines = Lines(two.out);
  // Matches a line such as "battle 1: allies won 2-1 in 84.5 s (A v B)": number, outcome, ally
  // kills, enemy kills, seconds.
  const std::regex battleLine(R"(^battle (\d+): (allies won|enemies won|undecided) (\d+)-(\d+) in ([\d.]+) s \(.+ v .+\)$)");
  int battles = 0, allyWins = 0, enemyWins = 0, allyKills = 0, enemyKills = 0;
  double length = 0;
  for (const std::string& line : lines) {
    std::smatch m;
    if (!std::regex_match(line, m, battleLine)) continue;
    ++battles;
    EXPECT_EQ(std::stoi(m[1].str()), battles) << "battles listed by seed, 1 first";
    const int a = std::stoi(m[3].str()), e = std::stoi(m[4].str());
    allyKills += a, enemyKills += e;
    length += std::stod(m[5].str());
    const bool alliesWon = m[2].str() == "allies won", enemiesWon = m[2].str() == "enemies won";
    allyWins += alliesWon, enemyWins += enemiesWon;
    // The 2 is the --goals value: a side has won exactly when it has two kills. 2-1 must read
    // "allies won", and 1-1 must be undecided.
    EXPECT_EQ(a == 2, alliesWon) << line;
    EXPECT_EQ(e == 2, enemiesWon) << line;
    EXPECT_GT(std::stod(m[5].str()), 0.0);
  }
  ASSERT_EQ(battles, 2) << two.out;
  EXPECT_NE(two.out.find("2 battles, 2 jobs"), std::string::npos);
  EXPECT_NE(two.out.find("battles per wall second"), std::string::npos);
  char mean[64];
  // Rebuilt with one decimal from the listed lengths: 80.0 and 91.0 must appear as "mean battle
  // length 85.5 s". The assertion on `battles` above rules out dividing by zero.
  std::snprintf(mean, sizeof mean, "mean battle length %.1f s", length / battles);
  EXPECT_NE(two.out.find(mean), std::string::npos) << mean << "\n" << two.out;

  const auto sides = Section(lines, "side");
  ASSERT_EQ(sides.size(), 2u) << two.out;
  const std::vector<double>& allies = sides.at("allies (player's side)");
  const std::vector<double>& enemies = sides.at("enemies");
  EXPECT_EQ(allies[0], battles);
  EXPECT_EQ(allies[1], allyWins);
  EXPECT_EQ(enemies[1], enemyWins);
  EXPECT_EQ(allies[3], allyKills);
  EXPECT_EQ(enemies[3], enemyKills);

  double teamSides = 0, teamWins = 0;
  for (const auto& [name, row] : Section(lines, "team")) teamSides += row[0], teamWins += row[1];
  EXPECT_EQ(teamSides, 2 * battles) << "each battle has two sides";
  // An undecided battle adds to the sides flown but to no team's wins.
  EXPECT_EQ(teamWins, allyWins + enemyWins);

  double flights = 0, planeKills = 0;
  for (const auto& [name, row] : Section(lines, "plane")) {
    flights += row[0], planeKills += row[3];
    EXPECT_LE(row[1], row[0]) << name;
  }
  // Two battles of 2 v 2 make 8 flights.
  EXPECT_EQ(flights, 4 * battles) << "two planes a side";
  EXPECT_EQ(planeKills, allyKills + enemyKills) << "every kill is a plane's";
}
}  // namespace
