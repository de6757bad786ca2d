// The settings file: the shipped one is complete, and a damaged one is one clear line that
// names the file and the key, never the secret.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "platform/core/Application.h"
#include "platform/storage/Settings.h"

namespace fs = std::filesystem;

namespace {
// Loads the real settings, then feeds Settings::LoadFile a series of broken files and checks the
// message each one gives. Secrets and File build the JSON text, so a case can spoil one part and
// leave the rest valid. The loaded settings are shared static state: the second test copies some
// of them first and compares at the end, to show that a failed load replaces nothing.
const std::string kSecret(64, 'a');
// Gives a JSON list of count quoted secrets in which the entry at index 2 is `third`; with a count
// below 3, `third` is not used.
std::string Secrets(int count, const std::string& third = kSecret) {
  std::string s = "[";
  for (int i = 0; i < count; ++i) s += std::string(i ? ", " : "") + "\"" + (i == 2 ? third : kSecret) + "\"";
  return s + "]";
}
// url goes in as raw JSON, so the caller adds the quotes; that lets a case pass the bare number 5.
std::string File(const std::string& url, const std::string& secrets) {
  return "{\"studioUrl\": " + url + ", \"slotSecrets\": " + secrets + "}";
}

struct BadFile {
  const char* name;
  std::string text;  // nothing: no file at all
  const char* key;   // what the message must name
};
}  // namespace

TEST(Settings, TheShippedFileHasAnHttpsStudioAddressAndFiveDistinctSecrets) {
  std::string error;
  ASSERT_TRUE(Settings::Load(error)) << error;
  EXPECT_EQ(Settings::studioUrl().rfind("https://", 0), 0u);
  EXPECT_TRUE(Application::IsWebAddress(Settings::studioUrl()));
  std::set<Settings::Secret> secrets;
  for (int slot = 0; slot < Settings::kSlotCount; ++slot) {
    ASSERT_NE(Settings::SlotSecret(slot), nullptr);
    secrets.insert(*Settings::SlotSecret(slot));
  }
  // A set drops duplicates, so the sizes match only when no two slots share a secret.
  EXPECT_EQ(secrets.size(), static_cast<size_t>(Settings::kSlotCount));
  EXPECT_EQ(Settings::SlotSecret(-1), nullptr);
  EXPECT_EQ(Settings::SlotSecret(Settings::kSlotCount), nullptr);
}

TEST(Settings, ADamagedFileIsOneLineNamingFileAndKeyAndKeepsWhatWasLoaded) {
  std::string error;
  ASSERT_TRUE(Settings::Load(error)) << error;
  const std::string url = Settings::studioUrl();
  const Settings::Secret slot2 = *Settings::SlotSecret(2);

  // One is a character short; the other has the full 64 characters but ends in two that are not
  // hex digits, so each breaks a single rule.
  const std::string secret63(63, 'b'), notHex = std::string(62, 'c') + "zz";
  const BadFile cases[] = {
      {"missing", "", "cannot be read"},
      {"not JSON", "{\"studioUrl\": ", "JSON"},
      {"a list", "[1, 2]", "JSON"},
      {"no address", "{\"slotSecrets\": " + Secrets(5) + "}", "\"studioUrl\""},
      {"plain http", File("\"http://korvel.example/\"", Secrets(5)), "\"studioUrl\""},
      {"address with a space", File("\"https://korvel.example/a b\"", Secrets(5)), "\"studioUrl\""},
      {"address not a string", File("5", Secrets(5)), "\"studioUrl\""},
      {"no secrets", "{\"studioUrl\": \"https://korvel.example/\"}", "\"slotSecrets\""},
      {"four secrets", File("\"https://korvel.example/\"", Secrets(4)), "\"slotSecrets\""},
      {"six secrets", File("\"https://korvel.example/\"", Secrets(6)), "\"slotSecrets\""},
      {"short secret", File("\"https://korvel.example/\"", Secrets(5, secret63)), "entry 2"},
      {"not hex", File("\"https://korvel.example/\"", Secrets(5, notHex)), "entry 2"},
      {"secret a number", File("\"https://korvel.example/\"", "[1, 2, 3, 4, 5]"), "entry 0"},
  };
  std::string pattern = (fs::temp_directory_path() / "contrail-settings-XXXXXX").string();
  // mkdtemp replaces the X's in place, so dir must be taken from pattern after this call.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;
  for (const auto& c : cases) {
    const fs::path path = dir / "settings.json";
    fs::remove(path);
    // The temporary stream is closed at the end of this statement, so the text is flushed to the
    // file before LoadFile reads it.
    if (!c.text.empty()) std::ofstream(path) << c.text;
    std::string why;
    EXPECT_FALSE(Settings::LoadFile(path.string(), why)) << c.name;
    EXPECT_NE(why.find(path.string()), std::string::npos) << c.name << ": " << why;
    EXPECT_NE(why.find(c.key), std::string::npos) << c.name << ": " << why;
    EXPECT_EQ(why.find('\n'), std::string::npos) << c.name;
    EXPECT_EQ(why.find(secret63), std::string::npos) << c.name << ": the message shows a secret";
    EXPECT_EQ(why.find(notHex), std::string::npos) << c.name << ": the message shows a secret";
  }
  fs::remove_all(dir);
  EXPECT_TRUE(Settings::IsLoaded());
  EXPECT_EQ(Settings::studioUrl(), url);
  EXPECT_EQ(*Settings::SlotSecret(2), slot2);
}
