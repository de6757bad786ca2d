#include "platform/storage/SecurePrefs.h"

#include <sodium.h>

#include <cassert>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/Settings.h"

namespace {
using Mac = std::array<unsigned char, crypto_auth_hmacsha256_BYTES>;
static_assert(Settings::kSecretBytes == crypto_auth_hmacsha256_KEYBYTES);

enum class Kind : unsigned char { Int = 'i', Float = 'f' };

// The slot's secret, loading the settings on first need (tests and tools that never ran a
// session still get the shipped secrets). Null, reported once, when there are none.
const Settings::Secret* SecretFor(int slot) {
  static bool ready = false, reported = false;
  if (!ready) {
    if (sodium_init() < 0) {
      if (!reported) Debug::LogError("SecurePrefs: libsodium could not start; no value can be verified");
      reported = true;
      return nullptr;
    }
    std::string error;
    if (!Settings::IsLoaded() && !Settings::Load(error)) {
      if (!reported) Debug::LogError("SecurePrefs: " + error + "; no value can be verified");
      reported = true;
      return nullptr;
    }
    ready = true;
  }
  return Settings::SlotSecret(slot);
}

// Length-prefixed so that no two (slot, key, kind, value) tuples share a message.
Mac Compute(const Settings::Secret& secret, int slot, const std::string& key, Kind kind, uint32_t bits) {
  std::vector<unsigned char> message;
  message.reserve(16 + key.size());
  static const char kDomain[] = "contrail-prefs";
  message.insert(message.end(), kDomain, kDomain + sizeof kDomain);
  message.push_back(static_cast<unsigned char>(slot));
  uint32_t length = static_cast<uint32_t>(key.size());
  for (int i = 0; i < 4; ++i) message.push_back(static_cast<unsigned char>(length >> (8 * i)));
  message.insert(message.end(), key.begin(), key.end());
  message.push_back(static_cast<unsigned char>(kind));
  for (int i = 0; i < 4; ++i) message.push_back(static_cast<unsigned char>(bits >> (8 * i)));
  Mac mac{};
  crypto_auth_hmacsha256(mac.data(), message.data(), message.size(), secret.data());
  return mac;
}

void Write(const std::string& key, Kind kind, uint32_t bits, int slot) {
  const bool validSlot = slot >= 0 && slot < Settings::kSlotCount;
  assert(validSlot && "verification slots are 0..4");
  if (!validSlot)
    Debug::LogError("SecurePrefs: " + std::to_string(slot) + " is not a verification slot (0..4); '" + key +
                    "' is stored without a record");
  const Settings::Secret* secret = validSlot ? SecretFor(slot) : nullptr;
  if (!secret) {
    // No record can be made: drop any old one so the new value does not pass for verified.
    PlayerPrefs::DeleteKey(SecurePrefs::RecordKey(key));
    return;
  }
  Mac mac = Compute(*secret, slot, key, kind, bits);
  char hex[2 * crypto_auth_hmacsha256_BYTES + 1];
  sodium_bin2hex(hex, sizeof hex, mac.data(), mac.size());
  PlayerPrefs::SetString(SecurePrefs::RecordKey(key), hex);
}

uint32_t Bits(int value) { return static_cast<uint32_t>(value); }
uint32_t Bits(float value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}
}  // namespace

std::string SecurePrefs::RecordKey(const std::string& key) { return "#hmac/" + key; }

void SecurePrefs::SetInt(const std::string& key, int value, int slot) {
  PlayerPrefs::SetInt(key, value);
  Write(key, Kind::Int, Bits(value), slot);
}

void SecurePrefs::SetFloat(const std::string& key, float value, int slot) {
  PlayerPrefs::SetFloat(key, value);
  Write(key, Kind::Float, Bits(value), slot);
}

int SecurePrefs::GetInt(const std::string& key, int defaultValue) { return PlayerPrefs::GetInt(key, defaultValue); }

float SecurePrefs::GetFloat(const std::string& key, float defaultValue) {
  return PlayerPrefs::GetFloat(key, defaultValue);
}

bool SecurePrefs::VerifyInt(const std::string& key, int slot) {
  if (slot < 0 || slot >= Settings::kSlotCount) return false;
  // GetInt gives its default for a missing key or one of another type, so two different
  // defaults tell those apart from a stored integer.
  const int sentinel = PlayerPrefs::GetInt(key, 0);
  if (PlayerPrefs::GetInt(key, 1) != sentinel) return false;
  const std::string hex = PlayerPrefs::GetString(RecordKey(key));
  Mac stored{};
  size_t length = 0;
  const char* end = nullptr;
  if (hex.size() != 2 * stored.size() ||
      sodium_hex2bin(stored.data(), stored.size(), hex.data(), hex.size(), nullptr, &length, &end) != 0 ||
      length != stored.size() || end != hex.data() + hex.size())
    return false;
  const Settings::Secret* secret = SecretFor(slot);
  if (!secret) return false;
  Mac expected = Compute(*secret, slot, key, Kind::Int, Bits(sentinel));
  return sodium_memcmp(stored.data(), expected.data(), stored.size()) == 0;
}
