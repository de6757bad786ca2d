/*
 * Plays a batch of battles, one forked process each, and prints one table of results.
 * RunBatchSimulation checks the command line, loads the catalogue and keeps up to cl.jobs children
 * running; Launch forks a child, which plays its seed through BattleFor and PlayBattle and writes
 * one line of text to a pipe. Collect reaps whichever child ends next and decodes its line, so
 * Encode and Decode must agree field by field. The catalogue is loaded before the first fork, so
 * the children inherit it. Results are sorted by seed before BatchTable turns them into text,
 * since battles end in any order.
 */
#include "contrail/BatchSimulation.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>

#include "content/scenes/ArenaScenes.h"
#include "contrail/Harness.h"
#include "contrail/Session.h"
#include "game/GameManager.h"
#include "plane/PlaneManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/storage/AssetCache.h"
#include "platform/storage/DataPath.h"
#include "progression/Catalogue.h"

namespace fs = std::filesystem;

namespace {
// Applies while run.seconds is negative; --seconds 0 or more replaces it.
constexpr double kDefaultCap = 900;  // seconds of game time a battle may take without --seconds

// Compares pointers, not contents, and gives -1 for a plane that is not in the list; NameOf later
// prints that as #-1.
int IndexOf(const std::vector<PlaneConfig*>& planes, const PlaneConfig* p) {
  const auto it = std::find(planes.begin(), planes.end(), p);
  return it == planes.end() ? -1 : static_cast<int>(it - planes.begin());
}

// The set-up of battle `seed`: the given choices, else every pairing of teams in turn, and
// the player's slot flying the team's fourth plane so both sides field a whole team.
CommandLine BattleFor(const CommandLine& base, unsigned seed, const CatalogueArrays& catalogue) {
  CommandLine one = base;
  one.simulate.reset();
  one.jobs = 1;
  one.headless = true;
  one.seed = seed;
  const int teams = static_cast<int>(catalogue.teams.size());
  // With 3 teams, seeds 1, 2, 3 give ally teams 0, 1, 2 against enemy team 0; seed 4 (turn 3)
  // gives ally 0 against enemy 1, and seed 10 starts the round again. Seeds start at 1, so turn is
  // never negative. A team given on the command line stays fixed while the other still follows
  // this pattern.
  const int turn = static_cast<int>(seed - 1);
  if (!one.allyTeam) one.allyTeam = turn % teams;
  if (!one.enemyTeam) one.enemyTeam = turn / teams % teams;
  if (!one.allies) one.allies = 4;
  if (!one.enemies) one.enemies = 4;
  if (!one.plane) {
    const TeamConfig* t = catalogue.teams[static_cast<size_t>(*one.allyTeam)];
    // A team without a fourth plane lends its first. If the catalogue does not list that plane
    // either, one.plane stays unset.
    const int four = IndexOf(catalogue.planes, t->planeFour ? t->planeFour : t->planeOne);
    if (four >= 0) one.plane = four;
  }
  return one;
}

// One battle in this process, from a fresh data folder; false if it could not start.
bool PlayBattle(const CommandLine& one, SimulatedBattle& out) {
  std::error_code ec;
  // mkdtemp writes the real name over the X's in this string, so folder holds the created path
  // afterwards.
  std::string folder = (fs::temp_directory_path(ec) / "contrail-sim-XXXXXX").string();
  if (!::mkdtemp(folder.data())) {
    std::fprintf(stderr, "contrail: cannot make a data folder for battle %u\n", *one.seed);
    return false;
  }
  CommandLine run = one;
  run.dataDir = folder;
  // This flag and the OnKill handler are process-wide statics. They are set in the forked child
  // alone, so no battle inherits them from another.
  GameManager::computerFliesPlayer = true;
  // Kills are counted by pilot object, since two slots may fly the same plane configuration. The
  // list is declared outside the session's block because the handler writes to it by reference.
  std::vector<std::pair<const PlaneManager*, int>> kills;
  GameManager::OnKill.Subscribe([&kills](PlaneManager* killer) {
    if (!killer) return;
    auto it = std::find_if(kills.begin(), kills.end(), [killer](const auto& k) { return k.first == killer; });
    if (it == kills.end()) kills.emplace_back(killer, 1);
    else ++it->second;
  });
  bool started = false;
  {
    // The session ends with this block, before its data folder is removed below.
    Session session(run);
    started = session.Begin() && StartError().empty();
    GameManager* gm = GameManager::gm_instance;
    started = started && gm;
    if (started) {
      const float frame = 1.0f / static_cast<float>(run.fps);
      // The cap is compared with Time::timeAsDouble, while the length reported in out.seconds is
      // GameManager::globalTime.
      const double cap = run.seconds >= 0 ? run.seconds : kDefaultCap;
      const int goals = gm->currentBattleSetup.goalsToWin;
      bool seen = false;  // the battle has been set up in the arena
      while (Time::timeAsDouble < cap && !session.engine().quitRequested()) {
        session.engine().Step(frame);
        // Scores count only once battleOn has been seen true. It is remembered, so a later drop of
        // battleOn does not stop the check for a winner.
        seen = seen || gm->battleOn;
        if (seen && (gm->allyTeam.currentScore >= goals || gm->enemyTeam.currentScore >= goals)) break;
      }
      out.seed = *run.seed;
      out.seconds = GameManager::globalTime;
      out.allyScore = gm->allyTeam.currentScore;
      out.enemyScore = gm->enemyTeam.currentScore;
      // The allies are tested first, so if both sides reach the goal in the same frame the win
      // goes to side 1. Leaving the loop by the cap or a quit request with both scores short gives
      // 0.
      out.winner = out.allyScore >= goals ? 1 : out.enemyScore >= goals ? 2 : 0;
      out.allyTeam = gm->currentBattleSetup.allyTeamIndex;
      out.enemyTeam = gm->currentBattleSetup.enemyTeamIndex;
      for (int side = 1; side <= 2; ++side)
        for (const Ref<PlaneManager>& p : side == 1 ? gm->allyTeam.planes : gm->enemyTeam.planes) {
          // Matching by pointer needs the planes alive, so the slots are filled before the session
          // closes. Empty references are skipped, and a pilot without a kill gets 0.
          const PlaneManager* plane = p.get();
          if (!plane) continue;
          auto k = std::find_if(kills.begin(), kills.end(), [plane](const auto& e) { return e.first == plane; });
          out.slots.push_back({side, IndexOf(gm->planeInventory, plane->planeConfig), k == kills.end() ? 0 : k->second});
        }
    }
  }
  fs::remove_all(folder, ec);
  return started;
}

// One line: eight fields, the last being the slot count, then three numbers a slot. A battle of
// seed 3 won 10-7 by the allies in 212.5 s, team 0 against team 1, begins "3 1 212.5 0 1 10 7" and
// goes on with the count. The stream's default precision keeps six significant digits of the
// seconds.
std::string Encode(const SimulatedBattle& b) {
  std::ostringstream s;
  s << b.seed << ' ' << b.winner << ' ' << b.seconds << ' ' << b.allyTeam << ' ' << b.enemyTeam << ' ' << b.allyScore
    << ' ' << b.enemyScore << ' ' << b.slots.size();
  for (const auto& slot : b.slots) s << ' ' << slot.side << ' ' << slot.plane << ' ' << slot.kills;
  s << '\n';
  return s.str();
}

// The slot count is bounded before the resize, so a garbled line cannot ask for a huge vector. On
// false, b may be half filled and must be dropped, as Collect does.
bool Decode(const std::string& line, SimulatedBattle& b) {
  std::istringstream s(line);
  size_t n = 0;
  if (!(s >> b.seed >> b.winner >> b.seconds >> b.allyTeam >> b.enemyTeam >> b.allyScore >> b.enemyScore >> n) || n > 64)
    return false;
  b.slots.resize(n);
  for (auto& slot : b.slots)
    if (!(s >> slot.side >> slot.plane >> slot.kills)) return false;
  return true;
}

// The parent's record of one child. It owns the read end of the pipe until Collect closes it.
struct Worker {
  pid_t pid = -1;
  int fd = -1;
  unsigned seed = 0;
};

// Forks a process that plays battle `seed` and writes its line to a pipe.
bool Launch(const CommandLine& base, unsigned seed, const CatalogueArrays& catalogue, Worker& w) {
  int fds[2];
  if (::pipe(fds) != 0) return false;
  std::fflush(nullptr);  // the child must not write out the parent's buffered output again
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return false;
  }
  if (pid == 0) {
    ::close(fds[0]);
    SimulatedBattle result;
    int code = 1;
    if (PlayBattle(BattleFor(base, seed, catalogue), result)) {
      const std::string line = Encode(result);
      // Exit code 0 promises the parent a whole line; a short or failed write ends in 1 and the
      // battle counts as failed.
      code = ::write(fds[1], line.data(), line.size()) == static_cast<ssize_t>(line.size()) ? 0 : 1;
    }
    // _exit skips the exit handlers and static destructors copied from the parent, and with them
    // the flushing of stdio, so that is done by hand.
    std::fflush(nullptr);
    ::_exit(code);
  }
  ::close(fds[1]);
  // The parent has closed its write end by now. Otherwise the read in Collect would never meet end
  // of file, and children forked later would hold the pipe open too.
  w = {pid, fds[0], seed};
  return true;
}

// Waits for any worker, reads its line; false (with a message) when its battle failed.
bool Collect(std::vector<Worker>& running, std::vector<SimulatedBattle>& done) {
  int status = 0;
  pid_t pid = -1;
  // Waiting before reading works because a result line is far smaller than a pipe's buffer: the
  // child can write it and exit with nobody reading. A much longer line could block the child in
  // write and the parent here.
  do pid = ::wait(&status);
  while (pid < 0 && errno == EINTR);
  if (pid < 0) {
    // No child left to wait for: the battles still listed can give no result.
    for (const Worker& w : running) {
      ::close(w.fd);
      std::fprintf(stderr, "contrail: battle %u of the simulation was lost\n", w.seed);
    }
    running.clear();
    return false;
  }
  auto it = std::find_if(running.begin(), running.end(), [pid](const Worker& w) { return w.pid == pid; });
  // A child that is not one of the workers is no failure; the caller simply waits again.
  if (it == running.end()) return true;
  std::string line;
  char buffer[4096];
  for (ssize_t n; (n = ::read(it->fd, buffer, sizeof buffer)) > 0;) line.append(buffer, static_cast<size_t>(n));
  ::close(it->fd);
  // Copied first, because erase invalidates the iterator and the message below needs the seed.
  const unsigned seed = it->seed;
  running.erase(it);
  SimulatedBattle b;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !Decode(line, b)) {
    std::fprintf(stderr, "contrail: battle %u of the simulation failed\n", seed);
    return false;
  }
  done.push_back(std::move(b));
  return true;
}

// Counts for one row. A battle adds one to each side, one to each side's team and one to the plane
// of each slot.
struct Tally {
  int battles = 0, wins = 0, kills = 0;
};

// An empty group shows 0.0 % instead of dividing by zero. The 100.0 comes first so that the
// division is not done in integers: 1 of 3 gives 33.3 %.
std::string Percent(int part, int whole) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f %%", whole > 0 ? 100.0 * part / whole : 0.0);
  return text;
}

// The column widths match the heading lines in BatchTable; change both together.
void Row(std::ostringstream& s, const std::string& name, const Tally& t, bool withKills) {
  char text[160];
  std::snprintf(text, sizeof text, "  %-22s %8d %6d %9s", name.c_str(), t.battles, t.wins, Percent(t.wins, t.battles).c_str());
  s << text;
  if (withKills) {
    std::snprintf(text, sizeof text, " %7d %9.2f", t.kills, t.battles > 0 ? static_cast<double>(t.kills) / t.battles : 0.0);
    s << text;
  }
  s << '\n';
}

std::string NameOf(const std::vector<std::string>& names, int i) {
  if (i >= 0 && static_cast<size_t>(i) < names.size()) return names[static_cast<size_t>(i)];
  char text[24];
  std::snprintf(text, sizeof text, "#%d", i);
  return text;
}
}  // namespace

std::string BatchTable(const std::vector<SimulatedBattle>& battles, double wallSeconds, int jobs,
                       const std::vector<std::string>& teamNames, const std::vector<std::string>& planeNames) {
  std::ostringstream s;
  char text[200];
  Tally sides[2];
  // Keyed by catalogue index, so rows come out in catalogue order and teams or planes that took no
  // part have none.
  std::map<int, Tally> teams, planes;
  double length = 0;
  int undecided = 0;
  for (const SimulatedBattle& b : battles) {
    std::snprintf(text, sizeof text, "battle %u: %s %d-%d in %.1f s (%s v %s)\n", b.seed,
                  b.winner == 1 ? "allies won" : b.winner == 2 ? "enemies won" : "undecided", b.allyScore, b.enemyScore,
                  b.seconds, NameOf(teamNames, b.allyTeam).c_str(), NameOf(teamNames, b.enemyTeam).c_str());
    s << text;
    length += b.seconds;
    if (b.winner == 0) ++undecided;
    for (int side = 1; side <= 2; ++side) {
      const bool won = b.winner == side;
      Tally& t = sides[side - 1];
      // An undecided battle raises battles for both sides and wins for neither, which lowers both
      // win rates. A side's kills are its score, not the sum of its slots.
      ++t.battles, t.wins += won, t.kills += side == 1 ? b.allyScore : b.enemyScore;
      // When a team meets itself, both passes reach the same entry: two sides played and one win,
      // so a decided mirror battle counts as 50 %.
      Tally& team = teams[side == 1 ? b.allyTeam : b.enemyTeam];
      ++team.battles, team.wins += won;
    }
    for (const auto& slot : b.slots) {
      Tally& p = planes[slot.plane];
      ++p.battles, p.wins += b.winner == slot.side, p.kills += slot.kills;
    }
  }
  const int n = static_cast<int>(battles.size());
  s << '\n';
  std::snprintf(text, sizeof text, "%d battles, %d jobs: %.2f s of wall time, %.2f battles per wall second\n", n, jobs,
                wallSeconds, wallSeconds > 0 ? n / wallSeconds : 0.0);
  s << text;
  std::snprintf(text, sizeof text, "mean battle length %.1f s of match time; %d undecided at the time cap\n",
                n > 0 ? length / n : 0.0, undecided);
  s << text;
  std::snprintf(text, sizeof text, "  %-22s %8s %6s %9s %7s %9s\n", "side", "battles", "wins", "win rate", "kills",
                "per battle");
  s << text;
  Row(s, "allies (player's side)", sides[0], true);
  Row(s, "enemies", sides[1], true);
  std::snprintf(text, sizeof text, "  %-22s %8s %6s %9s\n", "team", "sides", "wins", "win rate");
  s << text;
  for (const auto& [i, t] : teams) Row(s, NameOf(teamNames, i), t, false);
  std::snprintf(text, sizeof text, "  %-22s %8s %6s %9s %7s %9s\n", "plane", "flights", "wins", "win rate", "kills",
                "per flight");
  s << text;
  for (const auto& [i, t] : planes) Row(s, NameOf(planeNames, i), t, true);
  return s.str();
}

// Returns 2 when the batch cannot begin, 1 when any battle failed or could not be launched, and 0
// otherwise.
int RunBatchSimulation(const CommandLine& cl) {
  CommandLine base = cl;
  if (base.battle.empty()) base.battle = ArenaSceneNames().front();
  std::string error;
  if (!ValidateRun(base, error)) {
    std::fprintf(stderr, "contrail: %s\n", error.c_str());
    return 2;
  }
  CatalogueArrays catalogue;
  // An empty team list is refused here because BattleFor divides by the number of teams.
  if (!Catalogue::Load(Catalogue::Root(), nullptr, catalogue, error) || catalogue.teams.empty()) {
    std::fprintf(stderr, "contrail: %s\n", error.empty() ? "the catalogue has no teams" : error.c_str());
    return 2;
  }
  std::vector<std::string> teamNames, planeNames;
  for (const TeamConfig* t : catalogue.teams) teamNames.push_back(t->displayName);
  for (const PlaneConfig* p : catalogue.planes) planeNames.push_back(p->displayName);

  // The battles share the generated pictures and sounds kept beside the player's saves.
  if (std::string why, data = Application::DefaultDataPath(why); !data.empty()) AssetCache::SetFolder(data + "/cache", true);
  const auto start = std::chrono::steady_clock::now();
  const unsigned count = static_cast<unsigned>(*cl.simulate);
  std::vector<Worker> running;
  std::vector<SimulatedBattle> done;
  bool failed = false;
  // Launching goes first while there is room, then one child is collected. With 3 battles and 2
  // jobs: start 1 and 2, collect one, start 3, collect the other two. The loop ends only when
  // every seed is launched and no child is left.
  for (unsigned seed = 1; seed <= count || !running.empty();) {
    if (seed <= count && static_cast<int>(running.size()) < cl.jobs) {
      Worker w;
      if (!Launch(base, seed, catalogue, w)) {
        std::fprintf(stderr, "contrail: cannot start a process for battle %u\n", seed);
        failed = true;
        // Battles already running are not abandoned: the loop below collects them, and their
        // results still reach the table.
        break;
      }
      running.push_back(w);
      ++seed;
      continue;
    }
    failed = !Collect(running, done) || failed;
  }
  while (!running.empty()) failed = !Collect(running, done) || failed;
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::sort(done.begin(), done.end(), [](const auto& a, const auto& b) { return a.seed < b.seed; });
  std::fputs(BatchTable(done, wall, cl.jobs, teamNames, planeNames).c_str(), stdout);
  return failed ? 1 : 0;
}
