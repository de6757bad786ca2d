// Fuzzes the stored preferences loader with a save and reload round trip: any file loads
// without a crash, and what it yields saves and reloads to exactly the same store.
#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "FuzzFolder.h"
#include "platform/core/Application.h"
#include "platform/storage/PlayerPrefs.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string dir = FuzzFolder("prefs");
  for (const auto& entry : fs::directory_iterator(dir)) fs::remove_all(entry.path());
  WriteBytes(dir + "/" + PlayerPrefs::kFileName, data, size);
  Application::SetPersistentDataPath(dir);
  PlayerPrefs::Load();

  // A change of its own so that the save writes, then the same again after a reload.
  PlayerPrefs::SetInt("#fuzz", 1);
  if (!PlayerPrefs::Save()) std::abort();
  const std::string first = ReadBytes(dir + "/" + PlayerPrefs::kFileName);
  PlayerPrefs::Load();
  if (PlayerPrefs::GetInt("#fuzz") != 1) std::abort();
  PlayerPrefs::SetInt("#fuzz", 2);
  PlayerPrefs::SetInt("#fuzz", 1);
  if (!PlayerPrefs::Save()) std::abort();
  const std::string second = ReadBytes(dir + "/" + PlayerPrefs::kFileName);
  if (first != second) {
    std::fprintf(stderr, "the round trip changed the store:\n%s\n---\n%s\n", first.c_str(), second.c_str());
    std::abort();
  }
  return 0;
}
