// The tamper-verifying store: values stay readable through the plain store, and any edit,
// copy or slot mix-up fails verification.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <nlohmann/json.hpp>

#include "platform/PrefsTestFolder.h"
#include "platform/core/Debug.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/SecurePrefs.h"
#include "platform/storage/Settings.h"

using nlohmann::json;

class SecurePrefsTest : public PrefsFolderTest {
 protected:
  void SetUp() override {
    PrefsFolderTest::SetUp();
    std::string error;
    ASSERT_TRUE(Settings::Load(error)) << error;
  }
  // Edits the saved file as a player with a text editor would, then restarts.
  void EditFile(const std::function<void(json&)>& edit) {
    ASSERT_TRUE(PlayerPrefs::Save());
    json doc = json::parse(Read(PlayerPrefs::kFileName));
    edit(doc);
    Write(PlayerPrefs::kFileName, doc.dump());
    PlayerPrefs::Load();
  }
};

TEST_F(SecurePrefsTest, AValueVerifiesAfterARestartAndStaysReadableInThePlainStore) {
  SecurePrefs::SetInt("CoinCount", 120, 1);
  SecurePrefs::SetInt("firstTime", 1);  // slot 0 when none is named
  SecurePrefs::SetFloat("lvl0_1", 48.5f);
  ASSERT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::Load();

  EXPECT_TRUE(SecurePrefs::VerifyInt("CoinCount", 1));
  EXPECT_TRUE(SecurePrefs::VerifyInt("firstTime", 0));
  EXPECT_EQ(SecurePrefs::GetInt("CoinCount"), 120);
  EXPECT_EQ(PlayerPrefs::GetInt("CoinCount"), 120);
  EXPECT_EQ(SecurePrefs::GetFloat("lvl0_1"), 48.5f);
  EXPECT_EQ(PlayerPrefs::GetFloat("lvl0_1"), 48.5f);
}

TEST_F(SecurePrefsTest, MissingKeysReadAsTheDefaultAndNeverVerify) {
  EXPECT_EQ(SecurePrefs::GetInt("p_7"), 0);
  EXPECT_EQ(SecurePrefs::GetInt("p_7", 4), 4);  // ownership keys read as their slot number
  EXPECT_EQ(SecurePrefs::GetFloat("lvl2_5"), 0.0f);
  EXPECT_FALSE(SecurePrefs::VerifyInt("p_7", 4));
  // A float is not an integer, whatever its record.
  SecurePrefs::SetFloat("lvl2_5", 84.0f, 3);
  EXPECT_FALSE(SecurePrefs::VerifyInt("lvl2_5", 3));
}

TEST_F(SecurePrefsTest, ARecordVerifiesUnderItsOwnSlotOnly) {
  for (int written = 0; written < Settings::kSlotCount; ++written) {
    SecurePrefs::SetInt("pj_25", 9000 + written, written);
    for (int checked = 0; checked < Settings::kSlotCount; ++checked)
      EXPECT_EQ(SecurePrefs::VerifyInt("pj_25", checked), written == checked)
          << "written under " << written << ", checked under " << checked;
  }
  // The case the game meets: an owned value written under the paint slot for a plane key.
  SecurePrefs::SetInt("p_1", 9000, 3);
  EXPECT_FALSE(SecurePrefs::VerifyInt("p_1", 4));
  EXPECT_FALSE(SecurePrefs::VerifyInt("p_1", -1));
  EXPECT_FALSE(SecurePrefs::VerifyInt("p_1", Settings::kSlotCount));
}

TEST_F(SecurePrefsTest, AValueEditedInTheFileFailsVerification) {
  SecurePrefs::SetInt("CoinCount", 120, 1);
  SecurePrefs::SetInt("MedalCount", 3, 2);
  EditFile([](json& doc) { doc["int"]["CoinCount"] = 99999; });
  EXPECT_EQ(SecurePrefs::GetInt("CoinCount"), 99999);  // unverified reads show the edit
  EXPECT_FALSE(SecurePrefs::VerifyInt("CoinCount", 1));
  EXPECT_TRUE(SecurePrefs::VerifyInt("MedalCount", 2));  // other keys are untouched

  // Rewriting through the store makes it good again.
  SecurePrefs::SetInt("CoinCount", 0, 1);
  EXPECT_TRUE(SecurePrefs::VerifyInt("CoinCount", 1));
}

TEST_F(SecurePrefsTest, ARecordCopiedToAnotherKeyFailsVerification) {
  // Two items with the same owned value: copying one's record onto the other gains nothing.
  SecurePrefs::SetInt("t_1", 9000, 3);
  SecurePrefs::SetInt("t_5", 1000, 3);
  EditFile([](json& doc) {
    doc["int"]["t_5"] = 9000;
    doc["string"][SecurePrefs::RecordKey("t_5")] = doc["string"][SecurePrefs::RecordKey("t_1")];
  });
  EXPECT_FALSE(SecurePrefs::VerifyInt("t_5", 3));
  EXPECT_TRUE(SecurePrefs::VerifyInt("t_1", 3));
}

TEST_F(SecurePrefsTest, AMissingOrDamagedRecordFailsVerification) {
  const std::string key = "d_0";
  const std::string damaged[] = {"",  "zz", std::string(64, 'g'), std::string(63, '0'), std::string(66, '0'),
                                 std::string(64, '0')};
  for (const std::string& record : damaged) {
    SecurePrefs::SetInt(key, 9000, 3);
    ASSERT_TRUE(SecurePrefs::VerifyInt(key, 3));
    PlayerPrefs::SetString(SecurePrefs::RecordKey(key), record);
    EXPECT_FALSE(SecurePrefs::VerifyInt(key, 3)) << "record '" << record << "'";
  }
  PlayerPrefs::DeleteKey(SecurePrefs::RecordKey(key));
  EXPECT_FALSE(SecurePrefs::VerifyInt(key, 3));
  // A record stored with the wrong type in the file.
  SecurePrefs::SetInt(key, 9000, 3);
  EditFile([&](json& doc) {
    doc["int"][SecurePrefs::RecordKey(key)] = 5;
    doc["string"].erase(SecurePrefs::RecordKey(key));
  });
  EXPECT_FALSE(SecurePrefs::VerifyInt(key, 3));
}

TEST_F(SecurePrefsTest, DeleteAllEmptiesBothStores) {
  SecurePrefs::SetInt("CoinCount", 120, 1);
  ASSERT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::DeleteAll();
  PlayerPrefs::Load();
  EXPECT_EQ(SecurePrefs::GetInt("CoinCount"), 0);
  EXPECT_FALSE(SecurePrefs::VerifyInt("CoinCount", 1));
}

TEST_F(SecurePrefsTest, SecretsNeverReachTheLogOrTheFile) {
  Debug::ClearMessages();
  SecurePrefs::SetInt("CoinCount", 1, 1);
  SecurePrefs::VerifyInt("CoinCount", 2);
  EditFile([](json& doc) { doc["int"]["CoinCount"] = "broken"; });
  SecurePrefs::VerifyInt("CoinCount", 1);
  char hex[2 * Settings::kSecretBytes + 1];
  for (int slot = 0; slot < Settings::kSlotCount; ++slot) {
    const Settings::Secret* secret = Settings::SlotSecret(slot);
    ASSERT_NE(secret, nullptr);
    for (size_t i = 0; i < secret->size(); ++i) std::snprintf(hex + 2 * i, 3, "%02x", (*secret)[i]);
    for (const auto& m : Debug::Messages()) EXPECT_EQ(m.text.find(hex), std::string::npos) << m.text;
    EXPECT_EQ(Read(PlayerPrefs::kFileName).find(hex), std::string::npos);
  }
}
