/*
 * Turns the program's arguments into one run and its exit code. RunContrail parses them, answers
 * the modes that end early, and has ValidateRun check names and files before a headless or
 * windowed run starts. The headless path steps a session's engine by a fixed frame and lets a
 * snapshot writer look at the state after every step. Checks report failure as false plus a
 * message in `error`, which Fail prints to stderr and turns into exit code 2.
 */
#include "contrail/Harness.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "content/Content.h"
#include "content/scenes/ArenaScenes.h"
#include "contrail/BatchSimulation.h"
#include "contrail/GraphicsProbe.h"
#include "contrail/Session.h"
#include "contrail/SnapshotWriter.h"
#include "game/GameManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/input/ScriptedInput.h"
#include "platform/storage/AssetFolder.h"
#include "progression/Catalogue.h"

namespace fs = std::filesystem;

namespace {
int Fail(const std::string& message) {
  std::fprintf(stderr, "contrail: %s\n", message.c_str());
  return 2;
}

int RunHeadless(const CommandLine& cl) {
  Session session(cl);
  if (!session.Begin()) return 2;
  // Begin can succeed while the game manager still holds a start error, so it is asked for
  // separately before any step.
  if (std::string why = StartError(); !why.empty()) return Fail(why);

  SnapshotWriter snapshots;
  if (std::string why; !snapshots.Open(cl.snapshotFile, cl.snapshotAt, why)) return Fail(why);

  const float frame = 1.0f / static_cast<float>(cl.fps);
  // Only a negative --seconds counts as not given; the run then lasts until the last snapshot
  // time.
  const double end = cl.seconds >= 0 ? cl.seconds : snapshots.lastTime();
  constexpr double kSlack = 1e-6;
  // A snapshot at 0 is the first frame's: a run that asks for one steps at least that frame.
  bool stepped = false;
  // Summed frames can land just short of the end: at 1.9999999 of 2 s the slack stops the loop,
  // where a bare comparison would step once more. A quit request ends the run even before its
  // first frame.
  while ((Time::timeAsDouble + kSlack < end || (!stepped && snapshots.asked())) && !session.engine().quitRequested()) {
    session.engine().Step(frame);
    stepped = true;
    snapshots.WriteDue();
  }
  // A quit request or a short --seconds can end the loop before every snapshot time was reached;
  // that makes the run a failure.
  if (std::string why = snapshots.Shortfall(); !why.empty()) return Fail(why);
  std::string audioWhy;
  if (AudioSystem* audio = AudioSystem::Current(); audio && !audio->FinishRecording(audioWhy)) return Fail(audioWhy);
  return 0;
}

// The file can be made where it is named: its folder exists and takes files. Checked before
// the run begins, so that a typo costs nothing of the data folder or the first-run save.
bool CanWrite(const std::string& file, const char* option, std::string& error) {
  const fs::path path(file);
  // A bare name such as "out.json" has no parent path, so the current folder is checked for it.
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    error = std::string(option) + ": the folder '" + folder.string() + "' does not exist";
    return false;
  }
  // An existing file must itself be writable, as well as its folder, and a folder of that name is
  // refused.
  if (fs::is_directory(path, ec) || ::access(folder.c_str(), W_OK) != 0 ||
      (fs::exists(path, ec) && ::access(path.c_str(), W_OK) != 0)) {
    error = std::string(option) + ": cannot write '" + file + "'";
    return false;
  }
  return true;
}

// The catalogue indexes given for a battle name records that exist; the catalogue is read
// without asking the store about ownership, so nothing is loaded or written yet.
bool CheckBattleChoices(const CommandLine& cl, std::string& error) {
  CatalogueArrays catalogue;
  if (!Catalogue::Load(Catalogue::Root(), nullptr, catalogue, error)) return false;
  auto check = [&error](const std::optional<int>& given, size_t count, const char* what) {
    // An option not given passes. With 5 records, 0 to 4 pass and 5 is refused.
    if (!given || (*given >= 0 && static_cast<size_t>(*given) < count)) return true;
    error = std::string(what) + " " + std::to_string(*given) + " is not in the catalogue (0.." +
            std::to_string(count - 1) + ")";
    return false;
  };
  return check(cl.plane, catalogue.planes.size(), "--plane") &&
         check(cl.allyTeam, catalogue.teams.size(), "--ally-team") &&
         check(cl.enemyTeam, catalogue.teams.size(), "--enemy-team");
}
}  // namespace

std::string StartError() {
  // Without a game manager the result is empty, which callers read as no error.
  GameManager* gm = GameManager::gm_instance;
  return gm ? gm->startError : std::string();
}

bool ValidateRun(const CommandLine& cl, std::string& error) {
  if (!AssetFolder::Locate(cl.assetsDir, error)) return false;
  RegisterContent();
  if (!cl.scene.empty() && !SceneManager::Exists(cl.scene)) {
    std::string known;
    for (const auto& n : SceneManager::Names()) known += (known.empty() ? "" : ", ") + n;
    error = "unknown scene '" + cl.scene + "' (scenes: " + known + ")";
    return false;
  }
  if (!cl.battle.empty()) {
    const auto& arenas = ArenaSceneNames();
    // The name must be both a listed arena and a registered scene; an ordinary scene is refused
    // here.
    if (std::find(arenas.begin(), arenas.end(), cl.battle) == arenas.end() || !SceneManager::Exists(cl.battle)) {
      std::string known;
      for (const auto& n : arenas) known += (known.empty() ? "" : ", ") + n;
      error = "unknown arena '" + cl.battle + "' for --battle (arenas: " + known + ")";
      return false;
    }
    if (!CheckBattleChoices(cl, error)) return false;
  }
  // Screenshots are named from a prefix, so "shot" is checked as "shot_0.png". An empty prefix
  // stays empty, or the loop would check "_0.png" for a run that wants no screenshots.
  for (const auto& [option, file] : {std::pair<const char*, std::string>{"--snapshot", cl.snapshotFile},
                                     {"--audio-out", cl.audioOut},
                                     {"--record-input", cl.recordInputFile},
                                     {"--screenshot", cl.screenshotPrefix.empty() ? cl.screenshotPrefix
                                                                                  : cl.screenshotPrefix + "_0.png"}})
    if (!file.empty() && !CanWrite(file, option, error)) return false;
  if (!cl.inputFile.empty()) {
    std::string why;
    if (!ScriptedInput::Load(cl.inputFile, why)) {
      error = "input file '" + cl.inputFile + "' " + why;
      return false;
    }
  }
  return true;
}

int RunContrail(const std::vector<std::string>& args) {
  std::string error;
  auto cl = ParseCommandLine(args, error);
  if (!cl) return Fail(error);
  if (cl->help) {
    std::cout << CommandLineHelp();
    return 0;
  }
  if (cl->version) {
    std::cout << "contrail " << CONTRAIL_VERSION << "\n";
    return 0;
  }
  if (cl->graphicsProbe) return RunGraphicsProbe(*cl);
  // Set before the simulation and the game runs branch off, so that both start with the date
  // already in place.
  Application::SetLocalDate(cl->date);
  if (cl->simulate) return RunBatchSimulation(*cl);
  if (!ValidateRun(*cl, error)) return Fail(error);
  return cl->headless ? RunHeadless(*cl) : RunWindowed(*cl);
}
