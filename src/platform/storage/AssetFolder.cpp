#include "platform/storage/AssetFolder.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

namespace fs = std::filesystem;

namespace {
// What every asset folder holds; a folder missing one is not the game's.
constexpr const char* kContents[] = {"settings.json", "input.json", "mixer.json", "catalogue", "music"};

std::optional<std::string>& Picked() {
  static std::optional<std::string> picked;
  return picked;
}

// The first of kContents the folder lacks, or nothing.
const char* MissingPart(const fs::path& folder) {
  std::error_code ec;
  for (const char* part : kContents)
    if (!fs::exists(folder / part, ec)) return part;
  return nullptr;
}

// A build folder holds CMakeCache.txt, which names the source tree it was configured from.
std::optional<fs::path> SourceTreeOfBuild(const fs::path& buildFolder) {
  std::ifstream cache(buildFolder / "CMakeCache.txt");
  const std::string key = "CMAKE_HOME_DIRECTORY:INTERNAL=";
  for (std::string line; std::getline(cache, line);)
    if (line.rfind(key, 0) == 0) return fs::path(line.substr(key.size()));
  return std::nullopt;
}

// Where to look, in order: beside an installed binary, then the source tree of the build
// folder the binary (or a test or fuzz binary below it) was built in.
std::vector<fs::path> Candidates() {
  std::error_code ec;
  const fs::path binary = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  const fs::path folder = binary.parent_path();
  std::vector<fs::path> found = {(folder / ".." / "share" / "contrail").lexically_normal()};
  for (fs::path build = folder; !build.empty(); build = build.parent_path()) {
    if (auto source = SourceTreeOfBuild(build)) {
      found.push_back(*source / "assets");
      break;
    }
    if (build == build.root_path()) break;
  }
  return found;
}
}  // namespace

bool AssetFolder::Locate(const std::string& given, std::string& error) {
  if (!given.empty()) {
    std::error_code ec;
    if (!fs::is_directory(given, ec)) {
      error = "--assets: the folder '" + given + "' does not exist";
      return false;
    }
    if (const char* missing = MissingPart(given)) {
      error = "--assets: '" + given + "' is not the game's assets folder (it has no " + missing + ")";
      return false;
    }
    Picked() = fs::absolute(given, ec).lexically_normal().string();
    return true;
  }
  std::string looked;
  for (const fs::path& candidate : Candidates()) {
    if (!MissingPart(candidate)) {
      Picked() = candidate.string();
      return true;
    }
    looked += (looked.empty() ? "" : ", ") + candidate.string();
  }
  Picked() = std::string();
  error = "cannot find the game's assets (looked in " + (looked.empty() ? "no folder" : looked) +
          "); name the folder with --assets DIR";
  return false;
}

const std::string& AssetFolder::Path() {
  if (!Picked()) {
    std::string unused;
    Locate("", unused);
  }
  return *Picked();
}

std::string AssetFolder::File(const std::string& relative) { return (fs::path(Path()) / relative).string(); }
