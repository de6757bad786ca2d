// The game's settings, read from settings.json in the assets folder at start:
//   "studioUrl"    the studio's web page that the game manager can open; an https address
//   "slotSecrets"  a list of five strings of 64 hex digits: the keys of verification slots
//                  0..4 of the tamper-verifying store (SecurePrefs). They live only in this
//                  file, never in code, and are never logged.
// Without them stored progress cannot be verified, so a missing or malformed file is an
// error for the caller to act on.
#pragma once

#include <array>
#include <cstddef>
#include <string>

class Settings {
 public:
  static constexpr int kSlotCount = 5;
  static constexpr size_t kSecretBytes = 32;  // one HMAC-SHA256 key
  using Secret = std::array<unsigned char, kSecretBytes>;

  // Loads settings.json from the assets folder (AssetFolder). On failure returns false, sets `error` to one
  // line naming the file and the key, and keeps what was loaded before.
  static bool Load(std::string& error);
  static bool LoadFile(const std::string& path, std::string& error);
  static bool IsLoaded();

  static const std::string& studioUrl();
  // The secret of a verification slot; null before a successful load or for a slot outside 0..4.
  static const Secret* SlotSecret(int slot);
};
