// The game's command line. Every option is optional; a bad one is reported in one line and
// the run ends with exit code 2 before anything is written.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Application.h"

struct CommandLine {
  bool headless = false;         // --headless: no window or sound device, fixed frame steps
  std::string scene;             // --scene NAME: start here instead of the start-up scene
  double seconds = -1;           // --seconds S: game time to run, then quit; < 0 runs on
  std::optional<uint32_t> seed;  // --seed N
  std::string inputFile;         // --input FILE: scripted input events
  std::string recordInputFile;   // --record-input FILE: write this run's input as a script at the end
  std::string dataDir;           // --data-dir DIR: where stored preferences live
  std::vector<double> snapshotAt;  // --snapshot-at T1,T2,...
  std::string snapshotFile;        // --snapshot FILE: JSON lines, one per time
  int fps = 60;                    // --fps N: frame rate of headless steps
  bool offscreen = false;          // --offscreen: render without a window
  std::vector<double> screenshotAt;  // --screenshot-at T1,T2,...
  std::string screenshotPrefix;      // --screenshot PREFIX: PREFIX_<time>.png
  int width = 1280;                  // --width, --height: window size in pixels
  int height = 720;
  bool fullscreen = false;  // --fullscreen
  std::string audioOut;     // --audio-out FILE.wav: record the run's sound mix instead of playing it
  std::string headset;      // --headset none|sim|openxr; empty: openxr in a window, none headless
  std::optional<Application::CalendarDate> date;  // --date YYYY-MM-DD: the device's local date for the run
  bool help = false;        // --help
  bool version = false;     // --version
  std::string assetsDir;    // --assets DIR: the game's assets folder instead of the one found beside the binary
  // --battle LEVEL: start that arena's battle as the menus do; the other battle options
  // override the stored set-up and need --battle.
  std::string battle;
  std::optional<int> allies;     // --allies N: the player's side, the player included, 1..4
  std::optional<int> enemies;    // --enemies N: 1..4
  std::optional<int> goals;      // --goals N: kills to win, 1 or more
  std::optional<int> plane;      // --plane I: index of the player's plane in the catalogue
  std::optional<int> allyTeam;   // --ally-team I: index of the player's team
  std::optional<int> enemyTeam;  // --enemy-team I: index of the enemy team
  std::optional<int> race;       // --race TRACK: start the race on track 0..2 as the menus do
  // --simulate N: play N headless computer-only battles, seeds 1..N, and print their table;
  // the battle options above shape every one of them.
  std::optional<int> simulate;
  int jobs = 1;  // --jobs J: battles played at once, each in a process of its own
  // Graphics for this run, over the stored choice; stored only if the player then changes
  // something on the graphics page.
  std::string graphics;                // --graphics low|medium|high|ultra, or auto: measure as a first start does
  std::optional<float> renderScale;    // --render-scale S: 0.5..1 of the window's resolution
  std::optional<int> msaa;             // --msaa N: 1 (none), 2 or 4 samples
  std::optional<float> drawDistance;   // --draw-distance M: metres, 500..30000
  std::optional<float> clouds;         // --clouds D: share of cloud puffs drawn, 0..1
  std::optional<float> particles;      // --particles D: share of effect particles, 0..1
  std::optional<bool> vsync;           // --vsync on|off
  std::optional<bool> showFps;         // --show-fps on|off: the frame rate in a corner
  bool graphicsProbe = false;          // --graphics-probe: the first start's measuring child (not in --help)
};

// Parses argv; on failure returns nothing and sets `error` to a one-line message.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string& error);
std::string CommandLineHelp();
