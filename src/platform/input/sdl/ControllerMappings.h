// Extra game-controller mappings from a text file in SDL's community format
// ("gamecontrollerdb.txt" in the data folder), so that pads SDL does not know read like the
// standard layout. One mapping per line; '#' starts a comment line.
#pragma once

#include <string>

class ControllerMappings {
 public:
  static constexpr const char* kFileName = "gamecontrollerdb.txt";

  // Adds the file's mappings for this platform (lines naming another platform are skipped
  // quietly, lines naming none are taken). A missing file adds nothing and says nothing; lines
  // SDL refuses are skipped and reported together in one warning naming the first of them.
  // Returns the number of mappings taken. Needs SDL's game-controller subsystem started.
  static int LoadFile(const std::string& path);
};
