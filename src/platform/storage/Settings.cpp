#include "platform/storage/Settings.h"

#include <sodium.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "platform/core/Application.h"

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

bool DecodeSecret(const std::string& hex, Settings::Secret& out) {
  if (hex.size() != 2 * Settings::kSecretBytes) return false;
  size_t length = 0;
  const char* end = nullptr;
  return sodium_hex2bin(out.data(), out.size(), hex.data(), hex.size(), nullptr, &length, &end) == 0 &&
         length == out.size() && end == hex.data() + hex.size();
}

bool Parse(const std::string& text, const std::string& path, Loaded& out, std::string& error) {
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = path + ": is not a JSON object";
    return false;
  }
  auto url = doc.find("studioUrl");
  if (url == doc.end() || !url->is_string() || url->get_ref<const std::string&>().rfind("https://", 0) != 0 ||
      !Application::IsWebAddress(url->get<std::string>())) {
    error = path + ": \"studioUrl\" must be an https address";
    return false;
  }
  out.studioUrl = url->get<std::string>();

  auto secrets = doc.find("slotSecrets");
  if (secrets == doc.end() || !secrets->is_array() || secrets->size() != Settings::kSlotCount) {
    error = path + ": \"slotSecrets\" must be a list of " + std::to_string(Settings::kSlotCount) +
            " strings of 64 hex digits";
    return false;
  }
  for (int slot = 0; slot < Settings::kSlotCount; ++slot) {
    const json& s = (*secrets)[static_cast<size_t>(slot)];
    // The value itself is never echoed: it is a secret.
    if (!s.is_string() || !DecodeSecret(s.get<std::string>(), out.secrets[static_cast<size_t>(slot)])) {
      error = path + ": \"slotSecrets\" entry " + std::to_string(slot) + " must be a string of 64 hex digits";
      return false;
    }
  }
  return true;
}
}  // namespace

bool Settings::Load(std::string& error) { return LoadFile(CONTRAIL_ASSET_DIR "/settings.json", error); }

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

const Settings::Secret* Settings::SlotSecret(int slot) {
  if (!Current() || slot < 0 || slot >= kSlotCount) return nullptr;
  return &Current()->secrets[static_cast<size_t>(slot)];
}
