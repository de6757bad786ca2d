/*
 * Reads a text file of controller mappings and hands its lines to SDL one at a time. Blank lines,
 * comments and lines for another platform are passed over. A line SDL refuses does not stop the
 * rest: refusals are counted and reported in a single warning at the end.
 */
#include "platform/input/sdl/ControllerMappings.h"

#include <SDL.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "platform/core/Debug.h"

namespace {
// The community file is well under a megabyte; anything far larger is not one.
constexpr std::uintmax_t kMaxFileBytes = 8u << 20;
constexpr std::string_view kPlatformField = "platform:";

// The file is opened in binary mode, so a line with Windows line endings still carries its '\r',
// which is cut from the end here.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Ignores case. The casts matter because std::tolower is undefined for negative char values.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// True when the line names no platform or names this one.
bool ForThisPlatform(std::string_view line) {
  // The name runs from the field to the next comma, or to the end of the line if there is none:
  // "platform:Linux," gives "Linux".
  const size_t at = line.find(kPlatformField);
  if (at == std::string_view::npos) return true;
  std::string_view rest = line.substr(at + kPlatformField.size());
  return SameName(Trim(rest.substr(0, rest.find(','))), SDL_GetPlatform());
}
}  // namespace

// Returns how many lines SDL accepted. A file that does not exist gives 0 without a warning, so
// having one is optional.
int ControllerMappings::LoadFile(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return 0;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  std::ifstream in(path, std::ios::binary);
  if (ec || size > kMaxFileBytes || !in) {
    Debug::LogWarning("Controller mappings '" + path + "': " + (ec || !in ? "cannot be read" : "is too large") +
                      "; using the built-in mappings only");
    return 0;
  }
  int added = 0, refused = 0, lineNumber = 0;
  std::string firstRefused;
  std::string line;
  while (std::getline(in, line)) {
    ++lineNumber;
    std::string_view text = Trim(line);
    if (text.empty() || text.front() == '#' || !ForThisPlatform(text)) continue;
    // SDL needs a null-terminated string, and the trimmed view may end before its line does.
    const std::string mapping(text);
    // SDL returns 1 for a new mapping, 0 for an updated one and -1 on failure, so updates count as
    // added.
    if (SDL_GameControllerAddMapping(mapping.c_str()) >= 0) {
      ++added;
      continue;
    }
    // The error text is taken at once, before a later SDL call can replace it. Line numbers
    // include the skipped lines, so they match the file in an editor.
    if (refused++ == 0) firstRefused = "line " + std::to_string(lineNumber) + " (" + SDL_GetError() + ")";
  }
  if (refused > 0)
    Debug::LogWarning("Controller mappings '" + path + "': skipped " + std::to_string(refused) +
                      (refused == 1 ? " line SDL refuses, " : " lines SDL refuses, the first ") + firstRefused +
                      "; took the other " + std::to_string(added));
  return added;
}
