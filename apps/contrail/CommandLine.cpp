// The game's command line: one table of options read by CLI11, then the checks between options.
// To add an option: a field in CommandLine and one row in Options().
#include "contrail/CommandLine.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <functional>

namespace {
// Accepts the text only if all of it is a finite number: "1.5x" stops before the end, and "inf"
// and "nan" are read by from_chars but turned down by isfinite. from_chars ignores the locale and
// takes neither leading spaces nor a plus sign. out may have been written even when the answer is
// false, as 5 for "5x".
bool ParseDouble(const std::string& s, double& out) {
  if (s.empty()) return false;
  const char* end = s.data() + s.size();
  auto [ptr, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && ptr == end && std::isfinite(out);
}

// Decimal only, with an optional minus sign. A number too large for long long comes back as an
// error code, so it is refused rather than wrapped.
bool ParseInt(const std::string& s, long long& out) {
  if (s.empty()) return false;
  const char* end = s.data() + s.size();
  auto [ptr, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// Reads times separated by commas, keeping their order and any duplicates. "1,2.5" gives 1 and
// 2.5. Every part must be a number of 0 or more, so an empty text, "1,,2" and a trailing comma are
// all refused.
bool ParseTimes(const std::string& s, std::vector<double>& out) {
  out.clear();
  size_t start = 0;
  // The comparison includes s.size() so that the empty part after a last comma is still looked at:
  // for "1," start becomes 2, the size, the part is empty and ParseDouble refuses it.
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
  // The length and the dashes are checked first, so the substr calls below can use fixed
  // positions; 2024-3-5 is refused for its missing zeros.
  if (s.size() != 10 || s[4] != '-' || s[7] != '-') return false;
  long long y = 0, m = 0, d = 0;
  if (!ParseInt(s.substr(0, 4), y) || !ParseInt(s.substr(5, 2), m) || !ParseInt(s.substr(8, 2), d)) return false;
  out = {static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)};
  return Application::IsValidDate(out);
}

// Compares the resolved paths, so "a.json" and "./x/../a.json" count as one file. The weak form of
// canonical allows for a file that does not exist yet, as an output file often does not. An empty
// b, or a path that cannot be resolved, counts as different.
bool SameFile(const std::string& a, const std::string& b) {
  if (b.empty()) return false;
  std::error_code ea, eb;
  auto pa = std::filesystem::weakly_canonical(std::filesystem::absolute(a, ea), ea);
  auto pb = std::filesystem::weakly_canonical(std::filesystem::absolute(b, eb), eb);
  return !ea && !eb && pa == pb;
}

// Stores one option's value; returns why the value was refused, or nothing.
using Apply = std::function<std::string(CommandLine&, const std::string&)>;

// One option. Either on or apply is set, never both: AddOptions and IsSwitch take a row with on
// for a switch and any other for an option with a value.
struct OptionRow {
  const char* names;     // "--fps", or "-h,--help" with a short alias
  const char* value;     // what the value is in --help ("N"); nullptr: a switch that takes none
  const char* group;     // heading the option is listed under in --help
  const char* help;      // one line for --help
  Apply apply;           // for options with a value
  bool CommandLine::*on = nullptr;  // for switches
};

// Leaves value and apply empty; AddOptions reads neither for a switch.
OptionRow Switch(const char* names, const char* group, bool CommandLine::*on, const char* help) {
  return {names, nullptr, group, help, nullptr, on};
}

// Leaves on at its null default, which is what marks the row as taking a value.
OptionRow Valued(const char* name, const char* value, const char* group, const char* help, Apply apply) {
  return {name, value, group, help, std::move(apply)};
}

// A name or path; an empty one is refused with `refusal`.
Apply Text(std::string CommandLine::*field, std::string refusal) {
  // The field is assigned first and tested afterwards, so a refused empty value has already
  // replaced the old one. That does no harm, as a refusal ends the parse and the whole CommandLine
  // is dropped.
  return [field, refusal](CommandLine& c, const std::string& v) { return (c.*field = v).empty() ? refusal : ""; };
}

// A whole number in [lo, hi]; a value outside it is refused as "<refusal> (got '<value>')".
template <class V = int, class Field>
Apply Whole(Field CommandLine::*field, long long lo, long long hi, std::string refusal) {
  // Everything is captured by value, because the returned function lives on in the static table
  // long after this call.
  return [field, lo, hi, refusal](CommandLine& c, const std::string& v) -> std::string {
    long long n = 0;
    // The range is checked in long long, before the cast, so a number too big for V is refused and
    // not cut down. Both ends are allowed: --fps takes 1 and 1000, but not 0 or 1001.
    if (!ParseInt(v, n) || n < lo || n > hi) return refusal + " (got '" + v + "')";
    // V is the number's own type and Field may be an optional of it. --seed names uint32_t because
    // its upper limit, 4294967295, does not fit the default int.
    c.*field = static_cast<V>(n);
    return "";
  };
}

// ParseTimes empties the list before filling it, so a repeated option replaces the earlier times
// instead of adding to them.
Apply Times(std::vector<double> CommandLine::*field, std::string refusal) {
  return [field, refusal](CommandLine& c, const std::string& v) -> std::string {
    return ParseTimes(v, c.*field) ? "" : refusal + " (got '" + v + "')";
  };
}

// A number in [lo, hi]; a value outside it is refused as "<refusal> (got '<value>')".
Apply Number(std::optional<float> CommandLine::*field, double lo, double hi, std::string refusal) {
  // Both limits are allowed and are compared as double, before the value is narrowed to float. The
  // field is an optional, so an option left out stays distinct from one given as 0.
  return [field, lo, hi, refusal](CommandLine& c, const std::string& v) -> std::string {
    double x = 0;
    if (!ParseDouble(v, x) || x < lo || x > hi) return refusal + " (got '" + v + "')";
    c.*field = static_cast<float>(x);
    return "";
  };
}

// on or off.
Apply OnOff(std::optional<bool> CommandLine::*field, std::string refusal) {
  // Exactly these two lower-case words; "On" or "1" is refused. An unset field means the option
  // was not given, which differs from off.
  return [field, refusal](CommandLine& c, const std::string& v) -> std::string {
    if (v != "on" && v != "off") return refusal + " (got '" + v + "')";
    c.*field = v == "on";
    return "";
  };
}

const char* const kRun = "Run";
const char* const kOutput = "Output";
const char* const kWindow = "Window and devices";
const char* const kBatch = "Batch simulation (balance)";
const char* const kGraphics = "Graphics (over the stored choice, for this run)";
const char* const kHidden = "";  // CLI11 leaves an option of no group out of --help
const char* const kMatch = "Battle and race (as the menus start them; unset choices come from the stored set-up)";

// The single table behind parsing, --help and IsSwitch, so a new row reaches all three. It is
// built on the first call and the same rows are returned from then on.
const std::vector<OptionRow>& Options() {
  static const std::vector<OptionRow> rows = {
      Switch("-h,--help", kRun, &CommandLine::help, "print this help and quit"),
      Switch("--version", kRun, &CommandLine::version, "print the version and quit"),
      Switch("--headless", kRun, &CommandLine::headless, "no window or sound; frames stepped at a fixed duration"),
      Valued("--scene", "NAME", kRun, "start in this scene", Text(&CommandLine::scene, "--scene needs a scene name")),
      Valued("--seconds", "S", kRun, "run S seconds of game time, then quit",
             [](CommandLine& c, const std::string& v) -> std::string {
               // Zero is a valid length. The number goes straight into c.seconds, so a negative
               // one is stored before it is refused.
               if (ParseDouble(v, c.seconds) && c.seconds >= 0) return "";
               return "--seconds needs a number of seconds, 0 or more (got '" + v + "')";
             }),
      Valued("--seed", "N", kRun, "seed the random numbers (0 to 4294967295)",
             Whole<uint32_t>(&CommandLine::seed, 0, 0xffffffffLL, "--seed needs a whole number from 0 to 4294967295")),
      Valued("--fps", "N", kRun, "headless frame rate, 1 to 1000 (default 60)",
             Whole(&CommandLine::fps, 1, 1000, "--fps needs a whole number from 1 to 1000")),
      Valued("--input", "FILE", kRun, "play a JSON script of timed input events",
             Text(&CommandLine::inputFile, "--input needs a value")),
      Valued("--data-dir", "DIR", kRun, "where stored preferences live (default: the per-user data folder)",
             Text(&CommandLine::dataDir, "--data-dir needs a value")),
      Valued("--assets", "DIR", kRun, "read the game's assets from DIR (default: ../share/contrail beside the binary)",
             Text(&CommandLine::assetsDir, "--assets needs a value")),
      Valued("--date", "YYYY-MM-DD", kRun, "take this day as the device's local date",
             [](CommandLine& c, const std::string& v) -> std::string {
               // Parsed into a local first, so c.date is set only to a day that passed the check.
               Application::CalendarDate d;
               if (!ParseDate(v, d)) return "--date needs a calendar day as YYYY-MM-DD (got '" + v + "')";
               c.date = d;
               return "";
             }),

      Valued("--record-input", "FILE", kOutput, "write this run's input to FILE as such a script",
             Text(&CommandLine::recordInputFile, "--record-input needs a value")),
      Valued("--snapshot-at", "T1,T2,..", kOutput, "write a JSON snapshot at these game times",
             Times(&CommandLine::snapshotAt, "--snapshot-at needs times in seconds separated by commas")),
      Valued("--snapshot", "FILE", kOutput, "... to this file, one line per time",
             Text(&CommandLine::snapshotFile, "--snapshot needs a value")),
      Valued("--screenshot-at", "T1,T2,..", kOutput, "write PNGs of the frame at these game times",
             Times(&CommandLine::screenshotAt, "--screenshot-at needs times in seconds separated by commas")),
      Valued("--screenshot", "PREFIX", kOutput, "... named PREFIX_<time>.png",
             Text(&CommandLine::screenshotPrefix, "--screenshot needs a value")),
      Valued("--audio-out", "FILE.wav", kOutput, "record the sound of the run (48 kHz stereo) instead of playing it",
             Text(&CommandLine::audioOut, "--audio-out needs a value")),

      Switch("--offscreen", kWindow, &CommandLine::offscreen, "render without a window"),
      Valued("--width", "W", kWindow, "window width in pixels, 64 to 16384 (default 1280)",
             Whole(&CommandLine::width, 64, 16384, "--width needs a whole number of pixels from 64 to 16384")),
      Valued("--height", "H", kWindow, "window height in pixels, 64 to 16384 (default 720)",
             Whole(&CommandLine::height, 64, 16384, "--height needs a whole number of pixels from 64 to 16384")),
      Switch("--fullscreen", kWindow, &CommandLine::fullscreen, "start in fullscreen (F11 or Alt+Enter toggles)"),
      Valued("--headset", "KIND", kWindow,
             "none, sim (simulated, the mouse turns the head) or openxr; default openxr in a window, none headless",
             [](CommandLine& c, const std::string& v) -> std::string {
               // Stored before it is checked, as in --graphics below; a refused value is lost
               // along with the whole CommandLine.
               c.headset = v;
               if (v == "none" || v == "sim" || v == "openxr") return "";
               return "--headset needs none, sim or openxr (got '" + v + "')";
             }),

      Valued("--battle", "LEVEL", kMatch, "start the battle in this arena (altitude, island)",
             Text(&CommandLine::battle, "--battle needs an arena scene name")),
      Valued("--allies", "N", kMatch, "the player's side, the player included (1 to 4)",
             Whole(&CommandLine::allies, 1, 4, "--allies needs a side size from 1 to 4")),
      Valued("--enemies", "N", kMatch, "the enemy side (1 to 4)",
             Whole(&CommandLine::enemies, 1, 4, "--enemies needs a side size from 1 to 4")),
      Valued("--goals", "N", kMatch, "kills a side needs to win (1 to 1000)",
             Whole(&CommandLine::goals, 1, 1000, "--goals needs a number of kills from 1 to 1000")),
      Valued("--plane", "I", kMatch, "the player's plane, by catalogue index",
             Whole(&CommandLine::plane, 0, 1000, "--plane needs a catalogue plane index, 0 or more")),
      Valued("--ally-team", "I", kMatch, "the player's team, by catalogue index",
             Whole(&CommandLine::allyTeam, 0, 1000, "--ally-team needs a catalogue team index, 0 or more")),
      Valued("--enemy-team", "I", kMatch, "the enemy team, by catalogue index",
             Whole(&CommandLine::enemyTeam, 0, 1000, "--enemy-team needs a catalogue team index, 0 or more")),
      Valued("--race", "TRACK", kMatch, "start the race on this track: 0, 1, 2 or Race_0 .. Race_2",
             [](CommandLine& c, const std::string& v) {
               // The track number or its scene name.
               const std::string n = v.rfind("Race_", 0) == 0 ? v.substr(5) : v;
               // Race_1 becomes "1" and goes through the same check as a bare number, while
               // "Race_" leaves an empty text, which ParseInt refuses. The message quotes the text
               // without its prefix, so Race_7 is reported as 7.
               return Whole(&CommandLine::race, 0, 2, "--race needs a track: 0, 1, 2 or Race_0, Race_1, Race_2")(c, n);
             }),

      Valued("--simulate", "N", kBatch,
             "play N computer-only battles with seeds 1..N and print win rates and kills (1 to 100000)",
             Whole(&CommandLine::simulate, 1, 100000, "--simulate needs a number of battles from 1 to 100000")),
      Valued("--jobs", "J", kBatch, "battles played at once, one process each (1 to 256, default 1)",
             Whole(&CommandLine::jobs, 1, 256, "--jobs needs a number of processes from 1 to 256")),
      Valued("--graphics", "PRESET", kGraphics, "low, medium, high or ultra; auto measures as a first start does",
             [](CommandLine& c, const std::string& v) -> std::string {
               c.graphics = v;
               // Only these exact words pass; the comparison is case-sensitive.
               for (const char* ok : {"low", "medium", "high", "ultra", "auto"})
                 if (v == ok) return "";
               return "--graphics needs low, medium, high, ultra or auto (got '" + v + "')";
             }),
      Valued("--render-scale", "S", kGraphics, "draw the scene at S of the window's resolution, 0.5 to 1",
             Number(&CommandLine::renderScale, 0.5, 1, "--render-scale needs a number from 0.5 to 1")),
      Valued("--msaa", "N", kGraphics, "multisampling: 1 (none), 2 or 4 samples",
             [](CommandLine& c, const std::string& v) -> std::string {
               // The three texts are compared whole, so v is one digit here and v[0] - '0' is its
               // value: '4' - '0' gives 4. A range check would let 3 through.
               if (v == "1" || v == "2" || v == "4") {
                 c.msaa = v[0] - '0';
                 return "";
               }
               return "--msaa needs 1, 2 or 4 samples (got '" + v + "')";
             }),
      Valued("--draw-distance", "M", kGraphics, "metres past which small things are not drawn, 500 to 30000",
             Number(&CommandLine::drawDistance, 500, 30000, "--draw-distance needs metres from 500 to 30000")),
      Valued("--clouds", "D", kGraphics, "share of cloud puffs drawn, 0 to 1",
             Number(&CommandLine::clouds, 0, 1, "--clouds needs a share from 0 to 1")),
      Valued("--particles", "D", kGraphics, "share of effect particles, 0 to 1",
             Number(&CommandLine::particles, 0, 1, "--particles needs a share from 0 to 1")),
      Valued("--vsync", "on|off", kGraphics, "wait for the display at each frame",
             OnOff(&CommandLine::vsync, "--vsync needs on or off")),
      Valued("--show-fps", "on|off", kGraphics, "frames per second in the top right corner",
             OnOff(&CommandLine::showFps, "--show-fps needs on or off")),
      Switch("--graphics-probe", kHidden, &CommandLine::graphicsProbe, "measure the presets for a first start"),
  };
  return rows;
}

// Every row as a CLI11 option writing into `cl`. Options are applied in the order given, so
// the first bad one is the one reported and a repeated option keeps its last value.
void AddOptions(CLI::App& app, CommandLine& cl) {
  app.set_help_flag();  // --help is a row of its own: the caller decides what to print
  app.allow_extras();   // unknown words are reported in our own words below
  app.get_formatter()->column_width(28);
  for (const OptionRow& row : Options()) {
    CLI::Option* option = nullptr;
    if (row.on) {
      // The member pointer is copied into the callback, but cl is held by reference, so it must
      // outlive the parse. The count CLI11 passes is ignored: giving a switch twice is the same as
      // giving it once.
      option = app.add_flag_function(row.names, [&cl, on = row.on](int64_t) { cl.*on = true; }, row.help);
      // Makes CLI11 throw ArgumentMismatch for --headless=false, which would otherwise count as an
      // ordinary flag value; MismatchError then words the message.
      option->disable_flag_override();
    } else {
      option = app.add_option(
          row.names,
          [&cl, apply = row.apply](const CLI::results_t& values) {
            // The last value is the one that counts. Apply reports a refusal as text, and CLI11
            // learns of it only by an exception: ValidationError is a ParseError, so
            // ParseCommandLine catches it and passes the text on.
            if (std::string why = apply(cl, values.back()); !why.empty()) throw CLI::ValidationError(why);
            return true;
          },
          row.help);
      option->type_name(row.value);
    }
    // Running each callback as its option is read is what keeps the order of the command line.
    // TakeLast is needed for repeats, since CLI11 by default refuses an option of one value given
    // twice.
    option->group(row.group)->trigger_on_parse()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  }
}

bool IsSwitch(const std::string& name) {
  // The commas on both sides make this a match of whole names. Without them "-h" would be found
  // inside "--headless"; with them it matches only as an alias in ",-h,--help,".
  for (const OptionRow& row : Options())
    if (row.on && ("," + std::string(row.names) + ",").find("," + name + ",") != std::string::npos) return true;
  return false;
}

// CLI11 refuses a switch given a value other than "true", and an option whose value is
// missing. An option with a value takes the next word whatever it is, so a value can only be
// missing after the last word.
std::string MismatchError(const std::vector<std::string>& args) {
  // Looks for a switch with a value first: "--headless=yes" gives "--headless takes no value (got
  // '--headless=yes')". If there is none, the mismatch must be a missing value.
  for (const std::string& word : args) {
    const size_t equals = word.find('=');
    if (equals != std::string::npos && IsSwitch(word.substr(0, equals)))
      return word.substr(0, equals) + " takes no value (got '" + word + "')";
  }
  // args cannot be empty here, because CLI11 reports a mismatch only for a word it has read.
  // Cutting at '=' leaves just the option's name; a word without one is kept whole.
  const std::string& last = args.back();
  return last.substr(0, last.find('=')) + " needs a value";
}

// The rules between options, once each has its value.
std::string CrossCheck(const CommandLine& cl) {
  // Times and target are useless without each other, so each pair is checked both ways. Later
  // rules lean on this and test only one of the two.
  if (!cl.snapshotAt.empty() && cl.snapshotFile.empty()) return "--snapshot-at needs --snapshot FILE";
  if (cl.snapshotAt.empty() && !cl.snapshotFile.empty()) return "--snapshot needs --snapshot-at T1,T2,...";
  if (!cl.screenshotAt.empty() && cl.screenshotPrefix.empty()) return "--screenshot-at needs --screenshot FILE_PREFIX";
  if (cl.screenshotAt.empty() && !cl.screenshotPrefix.empty()) return "--screenshot needs --screenshot-at T1,T2,...";
  // Compared as resolved paths, so another spelling of the same file is caught as well. Without
  // --input the second path is empty and SameFile answers false.
  if (!cl.recordInputFile.empty() && SameFile(cl.recordInputFile, cl.inputFile))
    return "--record-input would overwrite the --input file '" + cl.inputFile + "'";
  // These are optionals, so the test is whether the option was given, not its value: --plane 0
  // counts as a battle option.
  const bool battleOptions = cl.allies || cl.enemies || cl.goals || cl.plane || cl.allyTeam || cl.enemyTeam;
  // A given --jobs 1 looks the same as the default, so it passes without --simulate.
  if (cl.jobs != 1 && !cl.simulate) return "--jobs needs --simulate N";
  // --battle is left out of this list because a batch may choose its arena. --seed is refused even
  // as 0, since each battle gets its own seed from 1 to N. --data-dir is refused because every
  // battle makes a temporary folder of its own.
  if (cl.simulate && (!cl.scene.empty() || cl.race || cl.offscreen || !cl.inputFile.empty() ||
                      !cl.recordInputFile.empty() || !cl.snapshotFile.empty() || !cl.screenshotAt.empty() ||
                      !cl.audioOut.empty() || !cl.dataDir.empty() || cl.seed))
    return "--simulate plays its own headless battles: it goes only with the battle options, --seconds and --fps";
  // A batch may leave out --battle, as RunBatchSimulation then takes the first arena.
  if (battleOptions && cl.battle.empty() && !cl.simulate)
    return "--allies, --enemies, --goals, --plane, --ally-team and --enemy-team need --battle LEVEL";
  if (cl.race && (!cl.battle.empty() || !cl.scene.empty()))
    return "--race starts from the start-up scene: it does not go with --battle or --scene";
  if (!cl.battle.empty() && !cl.scene.empty())
    return "--battle starts from the start-up scene: it does not go with --scene";
  if (cl.headless && cl.offscreen) return "--headless and --offscreen do not go together: headless runs draw nothing";
  if (cl.headless && !cl.screenshotAt.empty()) return "--headless runs draw nothing: use --offscreen for screenshots";
  // An empty text means that no rule was broken; otherwise the first broken rule, in the order
  // above, is the one reported.
  return "";
}
}  // namespace

// Returns the filled CommandLine, or nothing with the reason in error; on success error is left as
// it was. The steps run in order: CLI11 applies the options, words it did not know are reported,
// then the rules between options are checked. --help and --version only set their fields here, and
// acting on them is left to the caller.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
  CommandLine cl;
  CLI::App app("Contrail, an arcade flying game", "contrail");
  AddOptions(app, cl);
  try {
    // CLI11 takes the words last first.
    app.parse(std::vector<std::string>(args.rbegin(), args.rend()));
  } catch (const CLI::ArgumentMismatch&) {
    // This handler has to stand before the one for ParseError, its base class, which would
    // otherwise catch the mismatch and show CLI11's own wording.
    error = MismatchError(args);
    return std::nullopt;
  } catch (const CLI::ParseError& e) {
    // Refusals from the Apply functions arrive here with their text unchanged.
    error = e.what();
    return std::nullopt;
  }
  // allow_extras keeps unknown words from failing the parse, so they must be looked for here or a
  // mistyped option would be dropped in silence. Only the first is named.
  if (const auto extra = app.remaining(); !extra.empty()) {
    error = "unknown option '" + extra.front() + "' (see --help)";
    return std::nullopt;
  }
  if (std::string why = CrossCheck(cl); !why.empty()) {
    error = why;
    return std::nullopt;
  }
  return cl;
}

// Builds the same options as a real parse, so the help cannot drift from what is accepted. The
// callbacks need a CommandLine to refer to, but nothing is parsed and it stays untouched.
std::string CommandLineHelp() {
  CommandLine unused;
  CLI::App app("Contrail, an arcade flying game", "contrail");
  AddOptions(app, unused);
  return app.help();
}
