// Where the game's shipped data (settings, bindings, mixer, catalogue, music) is read from.
// Found from the running binary, so an installed game starts from any working folder.
#pragma once

#include <string>

class AssetFolder {
 public:
  // Picks the folder: `given` when not empty (--assets), else <binary>/../share/contrail,
  // else, for a binary run from its build folder, the assets of the source tree it was
  // configured from. False with a one-line `error` naming where it looked.
  static bool Locate(const std::string& given, std::string& error);
  // The folder picked last; picked without an override on first use if Locate was not called
  // (empty when none was found).
  static const std::string& Path();
  // `relative` inside Path().
  static std::string File(const std::string& relative);
};
