// Where the player's stored data lives when the command line names no folder.
#pragma once

#include <string>

namespace Application {
// SDL's per-user folder for the game ("~/.local/share/Korvel/Contrail/" on Linux), created
// if missing. Empty, with `error` set, when the system offers none.
std::string DefaultDataPath(std::string& error);
// Creates `path` and its parents if missing; false with `error` naming the folder.
bool CreateDataFolder(const std::string& path, std::string& error);
}  // namespace Application
