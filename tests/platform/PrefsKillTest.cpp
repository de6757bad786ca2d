// A saving game killed at any moment: a child process saves in a loop and is killed with
// SIGKILL at random moments, a few hundred times. After every kill the store loads, every
// verified key verifies, and no value a save reported as written goes back.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/PrefsTestFolder.h"
#include "platform/core/Debug.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/SecurePrefs.h"
#include "platform/storage/Settings.h"

namespace fs = std::filesystem;

namespace {
constexpr int kSlot = 1;
constexpr int kKills = 300;
// Keys that each save rewrites with the counter, so that a torn file would show as a mix.
const char* const kKeys[] = {"CoinCount", "MedalCount", "p_owned"};

// The child: counts on from the stored value, saving after each step, and reports every
// save that returned true through the pipe. Never returns.
[[noreturn]] void SaveForever(int report) {
  PlayerPrefs::Load();
  for (int n = PlayerPrefs::GetInt("counter", 0) + 1;; ++n) {
    SecurePrefs::SetInt("counter", n, kSlot);
    for (const char* key : kKeys) SecurePrefs::SetInt(key, n, kSlot);
    PlayerPrefs::SetString("padding", std::string(static_cast<size_t>(n % 4096), 'x'));  // files of varied size
    if (PlayerPrefs::Save() && write(report, &n, sizeof n) != sizeof n) _exit(3);
  }
}
}  // namespace

class PrefsKillTest : public PrefsFolderTest {
 protected:
  void SetUp() override {
    PrefsFolderTest::SetUp();
    std::string error;
    ASSERT_TRUE(Settings::Load(error)) << error;
  }
};

TEST_F(PrefsKillTest, NoKillLosesACommittedValueOrLeavesAFileThatDoesNotVerify) {
  std::mt19937 rng(21);
  int committed = 0, losses = 0, torn = 0;
  for (int round = 0; round < kKills; ++round) {
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeEnds[0]);
      SaveForever(pipeEnds[1]);
    }
    close(pipeEnds[1]);
    // Let it save a few times first, then kill it somewhere inside the next save.
    int n = 0, reports = 0;
    const int wanted = 1 + static_cast<int>(rng() % 3);
    while (reports < wanted && read(pipeEnds[0], &n, sizeof n) == sizeof n) {
      committed = n;
      ++reports;
    }
    usleep(static_cast<useconds_t>(rng() % 3000));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself: status " << status;
    while (read(pipeEnds[0], &n, sizeof n) == sizeof n) committed = n;
    close(pipeEnds[0]);

    Debug::ClearMessages();
    PlayerPrefs::Load();
    const int stored = PlayerPrefs::GetInt("counter", -1);
    // The save in flight at the kill may or may not have landed; nothing older may return.
    if (stored < committed || stored > committed + 1) ++losses;
    EXPECT_GE(stored, committed) << "kill " << round << ": a committed value went back";
    EXPECT_LE(stored, committed + 1) << "kill " << round;
    bool verifies = SecurePrefs::VerifyInt("counter", kSlot);
    for (const char* key : kKeys)
      verifies = verifies && SecurePrefs::VerifyInt(key, kSlot) && PlayerPrefs::GetInt(key) == stored;
    if (!verifies) ++torn;
    EXPECT_TRUE(verifies) << "kill " << round << ": a key does not verify or belongs to another save";
    for (const auto& m : Debug::Messages())
      EXPECT_NE(m.level, LogLevel::Warning) << "kill " << round << ": " << m.text;
    committed = stored;  // the next child counts on from what is stored
    if (HasFailure()) break;
  }
  // Every kill left a temporary file behind; opening the store cleared them.
  for (const auto& entry : fs::directory_iterator(dir_))
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
  RecordProperty("kills", kKills);
  RecordProperty("losses", losses);
  RecordProperty("torn", torn);
  std::printf("kill-during-save: %d kills, %d losses, %d stores that did not verify, last value %d\n", kKills, losses,
              torn, committed);
}
