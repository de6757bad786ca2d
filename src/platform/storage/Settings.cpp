/*
 * Reads a JSON settings file into one process-wide value and hands out its web address and slot
 * keys. LoadFile takes in the whole file, Parse checks it into a local Loaded, and only a complete
 * result replaces the one behind Current(). A failed load therefore leaves the earlier settings in
 * force, and the accessors give an empty string or null until a load has succeeded.
 */
#include "platform/storage/Settings.h"

#include <sodium.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "platform/core/Application.h"
#include "platform/core/JsonFields.h"
#include "platform/storage/AssetFolder.h"

using nlohmann::json;

namespace {
struct Loaded {
  std::string studioUrl;
  std::array<Settings::Secret, Settings::kSlotCount> secrets{};
};

std::optional<Loaded>& Current() {
  static std::optional<Loaded> current;
  return current;
}

// With an end pointer passed, sodium_hex2bin reports success even when it stops at a character
// that is not a hex digit. The length and end checks are what reject such text: 64 characters must
// yield exactly 32 bytes.
bool DecodeSecret(const std::string& hex, Settings::Secret& out) {
  if (hex.size() != 2 * Settings::kSecretBytes) return false;
  size_t length = 0;
  const char* end = nullptr;
  return sodium_hex2bin(out.data(), out.size(), hex.data(), hex.size(), nullptr, &length, &end) == 0 &&
         length == out.size() && end == hex.data() + hex.size();
}

// On failure `out` may be half filled, so the caller has to discard it.
bool Parse(const std::string& text, const std::string& path, Loaded& out, std::string& error) {
  try {
    const json doc = JsonFields::ParseObject(text, path, "is not a JSON object");
    const JsonFields fields(doc, path);
    out.studioUrl = fields.Str("studioUrl");
    // rfind with position 0 tests the prefix only, without searching the rest of the address.
    if (out.studioUrl.rfind("https://", 0) != 0 || !Application::IsWebAddress(out.studioUrl))
      fields.Fail("studioUrl", "must be an https address");
    const json& secrets = fields.Array("slotSecrets");
    if (secrets.size() != Settings::kSlotCount)
      fields.Fail("slotSecrets", "must be a list of " + std::to_string(Settings::kSlotCount) +
                                     " strings of 64 hex digits");
    for (int slot = 0; slot < Settings::kSlotCount; ++slot) {
      const json& s = secrets[static_cast<size_t>(slot)];
      // The value itself is never echoed: it is a secret.
      if (!s.is_string() || !DecodeSecret(s.get<std::string>(), out.secrets[static_cast<size_t>(slot)]))
        fields.Fail("slotSecrets", "entry " + std::to_string(slot) + " must be a string of 64 hex digits");
    }
  } catch (const JsonFields::Error& e) {
    error = e.what();
    return false;
  }
  return true;
}
}  // namespace

bool Settings::Load(std::string& error) { return LoadFile(AssetFolder::File("settings.json"), error); }

bool Settings::LoadFile(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be read";
    return false;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  Loaded loaded;
  if (!Parse(ss.str(), path, loaded, error)) return false;
  Current() = std::move(loaded);
  return true;
}

bool Settings::IsLoaded() { return Current().has_value(); }

const std::string& Settings::studioUrl() {
  static const std::string none;
  return Current() ? Current()->studioUrl : none;
}

// Points into the current settings, not at a copy: a later successful load changes the bytes
// behind it.
const Settings::Secret* Settings::SlotSecret(int slot) {
  if (!Current() || slot < 0 || slot >= kSlotCount) return nullptr;
  return &Current()->secrets[static_cast<size_t>(slot)];
}
