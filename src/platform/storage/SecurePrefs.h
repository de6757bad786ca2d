// The tamper-verifying store, layered on PlayerPrefs. A write keeps the value under its own
// key, readable through the plain store, and next to it a verification record: an
// HMAC-SHA256 over the slot, key, type and value, keyed with the secret of one of the
// verification slots 0..4 (Settings). Editing the value, copying a record to another key or
// checking under another slot all fail verification. Reads do not check; VerifyInt does.
// Like the plain store, writes reach the disk at the next PlayerPrefs::Save.
#pragma once

#include <string>

class SecurePrefs {
 public:
  static void SetInt(const std::string& key, int value, int slot = 0);
  static void SetFloat(const std::string& key, float value, int slot = 0);
  // Unverified reads; a missing key (or one of another type) gives the default.
  static int GetInt(const std::string& key, int defaultValue = 0);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  // True when the stored integer still matches the record written with it under `slot`.
  // A missing value, a missing or damaged record, or another slot: false.
  static bool VerifyInt(const std::string& key, int slot);

  // The plain-store key that holds a key's verification record.
  static std::string RecordKey(const std::string& key);
};
