#include "contrail/CommandLine.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>

namespace {
bool ParseDouble(const std::string& s, double& out) {
  if (s.empty()) return false;
  const char* end = s.data() + s.size();
  auto [ptr, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && ptr == end && std::isfinite(out);
}

bool ParseInt(const std::string& s, long long& out) {
  if (s.empty()) return false;
  const char* end = s.data() + s.size();
  auto [ptr, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && ptr == end;
}

bool ParseTimes(const std::string& s, std::vector<double>& out) {
  out.clear();
  size_t start = 0;
  while (start <= s.size()) {
    size_t comma = s.find(',', start);
    std::string part = s.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    double t = 0;
    if (!ParseDouble(part, t) || t < 0) return false;
    out.push_back(t);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return !out.empty();
}

// YYYY-MM-DD, a real calendar day.
bool ParseDate(const std::string& s, Application::CalendarDate& out) {
  if (s.size() != 10 || s[4] != '-' || s[7] != '-') return false;
  long long y = 0, m = 0, d = 0;
  if (!ParseInt(s.substr(0, 4), y) || !ParseInt(s.substr(5, 2), m) || !ParseInt(s.substr(8, 2), d)) return false;
  out = {static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)};
  return Application::IsValidDate(out);
}

bool SameFile(const std::string& a, const std::string& b) {
  if (b.empty()) return false;
  std::error_code ea, eb;
  auto pa = std::filesystem::weakly_canonical(std::filesystem::absolute(a, ea), ea);
  auto pb = std::filesystem::weakly_canonical(std::filesystem::absolute(b, eb), eb);
  return !ea && !eb && pa == pb;
}

struct Option {
  bool takesValue;
  std::function<bool(CommandLine&, const std::string&, std::string&)> apply;
};

bool IntRange(const std::string& v, long long lo, long long hi, int& out) {
  long long n = 0;
  if (!ParseInt(v, n) || n < lo || n > hi) return false;
  out = static_cast<int>(n);
  return true;
}

bool IntOption(const std::string& v, long long lo, long long hi, std::optional<int>& out, const char* what,
               std::string& error) {
  int n = 0;
  if (IntRange(v, lo, hi, n)) {
    out = n;
    return true;
  }
  error = std::string(what) + " (got '" + v + "')";
  return false;
}

const std::map<std::string, Option>& Options() {
  static const std::map<std::string, Option> options = {
      {"--headless", {false, [](CommandLine& c, const std::string&, std::string&) { return c.headless = true; }}},
      {"--offscreen", {false, [](CommandLine& c, const std::string&, std::string&) { return c.offscreen = true; }}},
      {"--fullscreen", {false, [](CommandLine& c, const std::string&, std::string&) { return c.fullscreen = true; }}},
      {"--help", {false, [](CommandLine& c, const std::string&, std::string&) { return c.help = true; }}},
      {"--scene", {true, [](CommandLine& c, const std::string& v, std::string& e) {
                     c.scene = v;
                     if (v.empty()) e = "--scene needs a scene name";
                     return !v.empty();
                   }}},
      {"--seconds", {true, [](CommandLine& c, const std::string& v, std::string& e) {
                       if (ParseDouble(v, c.seconds) && c.seconds >= 0) return true;
                       e = "--seconds needs a number of seconds, 0 or more (got '" + v + "')";
                       return false;
                     }}},
      {"--seed", {true, [](CommandLine& c, const std::string& v, std::string& e) {
                    long long n = 0;
                    if (ParseInt(v, n) && n >= 0 && n <= 0xffffffffLL) {
                      c.seed = static_cast<uint32_t>(n);
                      return true;
                    }
                    e = "--seed needs a whole number from 0 to 4294967295 (got '" + v + "')";
                    return false;
                  }}},
      {"--audio-out", {true, [](CommandLine& c, const std::string& v, std::string&) { return !(c.audioOut = v).empty(); }}},
      {"--input", {true, [](CommandLine& c, const std::string& v, std::string&) { return !(c.inputFile = v).empty(); }}},
      {"--record-input", {true, [](CommandLine& c, const std::string& v, std::string&) {
                            return !(c.recordInputFile = v).empty();
                          }}},
      {"--data-dir", {true, [](CommandLine& c, const std::string& v, std::string&) { return !(c.dataDir = v).empty(); }}},
      {"--snapshot", {true, [](CommandLine& c, const std::string& v, std::string&) { return !(c.snapshotFile = v).empty(); }}},
      {"--snapshot-at", {true, [](CommandLine& c, const std::string& v, std::string& e) {
                           if (ParseTimes(v, c.snapshotAt)) return true;
                           e = "--snapshot-at needs times in seconds separated by commas (got '" + v + "')";
                           return false;
                         }}},
      {"--screenshot", {true, [](CommandLine& c, const std::string& v, std::string&) {
                          return !(c.screenshotPrefix = v).empty();
                        }}},
      {"--screenshot-at", {true, [](CommandLine& c, const std::string& v, std::string& e) {
                             if (ParseTimes(v, c.screenshotAt)) return true;
                             e = "--screenshot-at needs times in seconds separated by commas (got '" + v + "')";
                             return false;
                           }}},
      {"--headset", {true, [](CommandLine& c, const std::string& v, std::string& e) {
                       c.headset = v;
                       if (v == "none" || v == "sim" || v == "openxr") return true;
                       e = "--headset needs none, sim or openxr (got '" + v + "')";
                       return false;
                     }}},
      {"--date", {true, [](CommandLine& c, const std::string& v, std::string& e) {
                    Application::CalendarDate d;
                    if (ParseDate(v, d)) {
                      c.date = d;
                      return true;
                    }
                    e = "--date needs a calendar day as YYYY-MM-DD (got '" + v + "')";
                    return false;
                  }}},
      {"--battle", {true, [](CommandLine& c, const std::string& v, std::string& e) {
                      c.battle = v;
                      if (v.empty()) e = "--battle needs an arena scene name";
                      return !v.empty();
                    }}},
      {"--allies", {true, [](CommandLine& c, const std::string& v, std::string& e) {
                      return IntOption(v, 1, 4, c.allies, "--allies needs a side size from 1 to 4", e);
                    }}},
      {"--enemies", {true, [](CommandLine& c, const std::string& v, std::string& e) {
                       return IntOption(v, 1, 4, c.enemies, "--enemies needs a side size from 1 to 4", e);
                     }}},
      {"--goals", {true, [](CommandLine& c, const std::string& v, std::string& e) {
                     return IntOption(v, 1, 1000, c.goals, "--goals needs a number of kills from 1 to 1000", e);
                   }}},
      {"--plane", {true, [](CommandLine& c, const std::string& v, std::string& e) {
                     return IntOption(v, 0, 1000, c.plane, "--plane needs a catalogue plane index, 0 or more", e);
                   }}},
      {"--ally-team", {true, [](CommandLine& c, const std::string& v, std::string& e) {
                         return IntOption(v, 0, 1000, c.allyTeam, "--ally-team needs a catalogue team index, 0 or more", e);
                       }}},
      {"--enemy-team", {true, [](CommandLine& c, const std::string& v, std::string& e) {
                          return IntOption(v, 0, 1000, c.enemyTeam, "--enemy-team needs a catalogue team index, 0 or more",
                                           e);
                        }}},
      {"--race", {true, [](CommandLine& c, const std::string& v, std::string& e) {
                    // The track number or its scene name.
                    const std::string n = v.rfind("Race_", 0) == 0 ? v.substr(5) : v;
                    return IntOption(n, 0, 2, c.race, "--race needs a track: 0, 1, 2 or Race_0, Race_1, Race_2", e);
                  }}},
      {"--fps", {true, [](CommandLine& c, const std::string& v, std::string& e) {
                   if (IntRange(v, 1, 1000, c.fps)) return true;
                   e = "--fps needs a whole number from 1 to 1000 (got '" + v + "')";
                   return false;
                 }}},
      {"--width", {true, [](CommandLine& c, const std::string& v, std::string& e) {
                     if (IntRange(v, 64, 16384, c.width)) return true;
                     e = "--width needs a whole number of pixels from 64 to 16384 (got '" + v + "')";
                     return false;
                   }}},
      {"--height", {true, [](CommandLine& c, const std::string& v, std::string& e) {
                      if (IntRange(v, 64, 16384, c.height)) return true;
                      e = "--height needs a whole number of pixels from 64 to 16384 (got '" + v + "')";
                      return false;
                    }}},
  };
  return options;
}
}  // namespace

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
  CommandLine cl;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& name = args[i];
    auto it = Options().find(name);
    if (it == Options().end()) {
      error = "unknown option '" + name + "' (see --help)";
      return std::nullopt;
    }
    std::string value;
    if (it->second.takesValue) {
      if (i + 1 >= args.size()) {
        error = name + " needs a value";
        return std::nullopt;
      }
      value = args[++i];
    }
    std::string why;
    if (!it->second.apply(cl, value, why)) {
      error = why.empty() ? name + " needs a value" : why;
      return std::nullopt;
    }
  }
  if (!cl.snapshotAt.empty() && cl.snapshotFile.empty()) {
    error = "--snapshot-at needs --snapshot FILE";
    return std::nullopt;
  }
  if (cl.snapshotAt.empty() && !cl.snapshotFile.empty()) {
    error = "--snapshot needs --snapshot-at T1,T2,...";
    return std::nullopt;
  }
  if (!cl.screenshotAt.empty() && cl.screenshotPrefix.empty()) {
    error = "--screenshot-at needs --screenshot FILE_PREFIX";
    return std::nullopt;
  }
  if (cl.screenshotAt.empty() && !cl.screenshotPrefix.empty()) {
    error = "--screenshot needs --screenshot-at T1,T2,...";
    return std::nullopt;
  }
  if (!cl.recordInputFile.empty() && SameFile(cl.recordInputFile, cl.inputFile)) {
    error = "--record-input would overwrite the --input file '" + cl.inputFile + "'";
    return std::nullopt;
  }
  const bool battleOptions = cl.allies || cl.enemies || cl.goals || cl.plane || cl.allyTeam || cl.enemyTeam;
  if (battleOptions && cl.battle.empty()) {
    error = "--allies, --enemies, --goals, --plane, --ally-team and --enemy-team need --battle LEVEL";
    return std::nullopt;
  }
  if (cl.race && (!cl.battle.empty() || !cl.scene.empty())) {
    error = "--race starts from the start-up scene: it does not go with --battle or --scene";
    return std::nullopt;
  }
  if (!cl.battle.empty() && !cl.scene.empty()) {
    error = "--battle starts from the start-up scene: it does not go with --scene";
    return std::nullopt;
  }
  if (cl.headless && cl.offscreen) {
    error = "--headless and --offscreen do not go together: headless runs draw nothing";
    return std::nullopt;
  }
  if (cl.headless && !cl.screenshotAt.empty()) {
    error = "--headless runs draw nothing: use --offscreen for screenshots";
    return std::nullopt;
  }
  return cl;
}

std::string CommandLineHelp() {
  return "usage: contrail [options]\n"
         "  --headless            no window or sound; frames stepped at a fixed duration\n"
         "  --scene NAME          start in this scene\n"
         "  --seconds S           run S seconds of game time, then quit\n"
         "  --seed N              seed the random numbers\n"
         "  --input FILE          play a JSON script of timed input events\n"
         "  --record-input FILE   write this run's input to FILE as such a script\n"
         "  --data-dir DIR        where stored preferences live (default: the per-user data folder)\n"
         "  --snapshot-at T1,...  write a JSON snapshot at these game times\n"
         "  --snapshot FILE       ... to this file, one line per time\n"
         "  --fps N               headless frame rate (default 60)\n"
         "  --date YYYY-MM-DD     take this day as the device's local date\n"
         "  --offscreen           render without a window\n"
         "  --screenshot-at T1,.. write PNGs of the frame at these game times\n"
         "  --screenshot PREFIX   ... named PREFIX_<time>.png\n"
         "  --width W --height H  window size\n"
         "  --fullscreen          start in fullscreen (F11 or Alt+Enter toggles)\n"
         "  --audio-out FILE.wav  record the sound of the run (48 kHz stereo) instead of playing it\n"
         "  --headset KIND        none, sim (simulated, mouse turns the head) or openxr;\n"
         "                        default openxr in a window, none when headless\n"
         "  --battle LEVEL        start the battle in arena LEVEL (altitude, island) as the menus do;\n"
         "                        unset choices come from the stored battle set-up:\n"
         "    --allies N          the player's side, the player included (1..4)\n"
         "    --enemies N         the enemy side (1..4)\n"
         "    --goals N           kills a side needs to win\n"
         "    --plane I           the player's plane, by catalogue index\n"
         "    --ally-team I       the player's team, by catalogue index\n"
         "    --enemy-team I      the enemy team, by catalogue index\n"
         "  --race TRACK          start the race on track TRACK (0, 1, 2 or Race_0 .. Race_2) as the menus do\n";
}
