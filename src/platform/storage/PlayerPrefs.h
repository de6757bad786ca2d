// The plain stored preferences: typed key-value pairs kept in memory and written to
// "prefs.json" in the data folder (Application::persistentDataPath()) by Save.
//
// Saving is atomic: the new contents go to a temporary file that is flushed to disk and then
// renamed over the old one, whose last good version is kept as "prefs.json.bak". The file is
// something the player or the system can damage, so loading never fails: a file that cannot
// be read or parsed, or that has none of the store's sections or one that is not an object, is moved aside
// ("prefs.json.broken-N") with a warning and the backup is loaded instead (or nothing, as on
// a first run), and single entries of the wrong type are dropped with a warning while every
// other key is kept. Opening the store removes the temporary files of saves whose process
// was killed; a folder that cannot be written is reported once per run, not at every save.
//
// The store loads on first use, or on Load(); a change of the data path loads again from the
// new folder (unsaved changes belong to the old one and are dropped). With no data path set
// the store lives in memory only. Types are kept: GetFloat of an int key returns the
// default, as does GetInt of a float key. Strings are UTF-8; invalid bytes are saved as U+FFFD.
#pragma once

#include <string>

class PlayerPrefs {
 public:
  static void SetInt(const std::string& key, int value);
  static int GetInt(const std::string& key, int defaultValue = 0);
  static void SetFloat(const std::string& key, float value);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static void SetString(const std::string& key, const std::string& value);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  // Removes every key, in memory and on disk, backup included.
  static void DeleteAll();

  // Writes the store to disk if it changed since it was last loaded or saved. False when
  // nothing could be written (no data path, or a file system error, logged as a warning);
  // the changes stay in memory and the next Save tries again.
  static bool Save();
  // Drops what is in memory and reads the data folder again.
  static void Load();

  // File names inside the data folder.
  static constexpr const char* kFileName = "prefs.json";
  static constexpr const char* kBackupName = "prefs.json.bak";
};
