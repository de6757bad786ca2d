/*
 * Resolves SDL's per-user folder and creates it, returning a path only once the directory exists.
 */
#include "platform/storage/DataPath.h"

#include <SDL.h>

#include <filesystem>

namespace Application {
std::string DefaultDataPath(std::string& error) {
  char* path = SDL_GetPrefPath("Korvel", "Contrail");
  if (!path) {
    error = std::string("no per-user data folder is available (") + SDL_GetError() + ")";
    return {};
  }
  std::string result(path);
  // SDL allocated the string, so it is copied before SDL_free.
  SDL_free(path);
  return CreateDataFolder(result, error) ? result : std::string();
}

bool CreateDataFolder(const std::string& path, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  // create_directories returns false for a folder that already exists, so `ec` and is_directory
  // decide instead.
  if (!ec && std::filesystem::is_directory(path, ec)) return true;
  error = "cannot create the data folder '" + path + "'" + (ec ? " (" + ec.message() + ")" : std::string());
  return false;
}
}  // namespace Application
