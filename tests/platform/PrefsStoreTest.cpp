// The plain store: values survive a restart with their types, saving is atomic with a
// backup, and no file content can crash a load or cost keys that could be read.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfloat>
#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <sstream>

#include "platform/PrefsTestFolder.h"
#include "platform/core/Debug.h"
#include "platform/storage/PlayerPrefs.h"

namespace fs = std::filesystem;

namespace {
// Matches the exact level and any substring of the text. It searches every message Debug still
// holds, so a caller runs Debug::ClearMessages() before the step under test, or an older message
// could satisfy the check.
bool Logged(LogLevel level, const std::string& part) {
  for (const auto& m : Debug::Messages())
    if (m.level == level && m.text.find(part) != std::string::npos) return true;
  return false;
}

// The store as a restarted game sees it.
void Restart() { PlayerPrefs::Load(); }

// A second folder's file, written by the store itself, for the backup to hold.
std::string SavedFileWith(const std::function<void()>& fill) {
  // The data path is shared by the whole process, so it is remembered here and put back before
  // returning, otherwise the calling test would go on in the wrong folder.
  const std::string previous = Application::persistentDataPath();
  std::string pattern = (fs::temp_directory_path() / "contrail-prefs-src-XXXXXX").string();
  // mkdtemp replaces the X's inside the string itself, which is why pattern is a modifiable
  // std::string and holds the real folder name from here on.
  mkdtemp(pattern.data());
  // Switching the path makes the store load the new, empty folder, so the file will hold only what
  // fill sets and nothing from the calling test.
  Application::SetPersistentDataPath(pattern);
  fill();
  PlayerPrefs::Save();
  std::ifstream in(fs::path(pattern) / PlayerPrefs::kFileName, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  // Going back loads the previous folder again, so values the caller had set but not saved are
  // gone after this call.
  Application::SetPersistentDataPath(previous);
  fs::remove_all(pattern);
  return ss.str();
}
}  // namespace

using PlayerPrefsTest = PrefsFolderTest;

// Uses the limits of each type and compares floats for exact equality, so the file format must
// write enough digits to give back the same bits, down to the smallest denormal.
TEST_F(PlayerPrefsTest, ValuesAndTypesSurviveARestart) {
  PlayerPrefs::SetInt("min", INT_MIN);
  PlayerPrefs::SetInt("max", INT_MAX);
  PlayerPrefs::SetFloat("tenth", 0.1f);
  PlayerPrefs::SetFloat("tiny", FLT_TRUE_MIN);
  PlayerPrefs::SetFloat("huge", -FLT_MAX);
  // A float without a fraction is the case where a number in the file could be mistaken for an
  // integer; the reads of "whole" below check that it comes back as a float only.
  PlayerPrefs::SetFloat("whole", 48.0f);
  // Covers the characters JSON has to escape, plus a two-byte UTF-8 letter that must come back
  // byte for byte.
  PlayerPrefs::SetString("text", "quote \" slash \\ newline \n tab \t h\xC3\xA9llo");
  PlayerPrefs::SetString("", "an empty key is a key");
  PlayerPrefs::SetInt("replaced", 5);
  PlayerPrefs::SetFloat("replaced", 2.5f);  // a write of another type replaces the entry
  ASSERT_TRUE(PlayerPrefs::Save());

  Restart();
  EXPECT_EQ(PlayerPrefs::GetInt("min"), INT_MIN);
  EXPECT_EQ(PlayerPrefs::GetInt("max"), INT_MAX);
  EXPECT_EQ(PlayerPrefs::GetFloat("tenth"), 0.1f);
  EXPECT_EQ(PlayerPrefs::GetFloat("tiny"), FLT_TRUE_MIN);
  EXPECT_EQ(PlayerPrefs::GetFloat("huge"), -FLT_MAX);
  EXPECT_EQ(PlayerPrefs::GetFloat("whole"), 48.0f);
  EXPECT_EQ(PlayerPrefs::GetString("text"), "quote \" slash \\ newline \n tab \t h\xC3\xA9llo");
  EXPECT_EQ(PlayerPrefs::GetString(""), "an empty key is a key");
  EXPECT_EQ(PlayerPrefs::GetFloat("replaced"), 2.5f);

  // Types are kept: a read of another type gives the default.
  EXPECT_EQ(PlayerPrefs::GetFloat("whole", -1.0f), 48.0f);
  // There is no conversion between types, even where none of the value would be lost: 48.0f read
  // as an integer gives the default -1, not 48.
  EXPECT_EQ(PlayerPrefs::GetInt("whole", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetFloat("max", -1.0f), -1.0f);
  EXPECT_EQ(PlayerPrefs::GetString("max", "none"), "none");
  EXPECT_EQ(PlayerPrefs::GetInt("replaced", -1), -1);
  EXPECT_TRUE(PlayerPrefs::HasKey("whole"));
  EXPECT_FALSE(PlayerPrefs::HasKey("missing"));
  EXPECT_EQ(PlayerPrefs::GetInt("missing", 4), 4);
}

// A restart drops everything since the last save, deletions included: "deleted" comes back as 2
// because its removal was never saved, and stays away only once a save follows the second
// DeleteKey.
TEST_F(PlayerPrefsTest, OnlySavedChangesReachTheNextRun) {
  PlayerPrefs::SetInt("kept", 1);
  PlayerPrefs::SetInt("deleted", 2);
  ASSERT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::SetInt("unsaved", 3);
  PlayerPrefs::DeleteKey("deleted");
  Restart();
  EXPECT_EQ(PlayerPrefs::GetInt("kept"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("deleted"), 2);
  EXPECT_FALSE(PlayerPrefs::HasKey("unsaved"));

  PlayerPrefs::DeleteKey("deleted");
  ASSERT_TRUE(PlayerPrefs::Save());
  Restart();
  EXPECT_FALSE(PlayerPrefs::HasKey("deleted"));
}

// There is no Restart() here on purpose: setting the path must swap the stored values by itself,
// in both directions. Each value is saved before the switch, since the switch replaces what is in
// memory.
TEST_F(PlayerPrefsTest, ChangingTheDataPathLoadsThatFolder) {
  PlayerPrefs::SetInt("here", 7);
  ASSERT_TRUE(PlayerPrefs::Save());
  const std::string first = dir_.string();
  const fs::path other = dir_ / "other";
  fs::create_directory(other);
  Application::SetPersistentDataPath(other.string());
  EXPECT_FALSE(PlayerPrefs::HasKey("here"));
  PlayerPrefs::SetInt("there", 8);
  ASSERT_TRUE(PlayerPrefs::Save());
  Application::SetPersistentDataPath(first);
  EXPECT_EQ(PlayerPrefs::GetInt("here"), 7);
  EXPECT_FALSE(PlayerPrefs::HasKey("there"));
}

TEST_F(PlayerPrefsTest, SaveKeepsThePreviousFileAsBackupAndLeavesNoTemporaryFile) {
  PlayerPrefs::SetInt("coins", 10);
  ASSERT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::SetInt("coins", 20);
  ASSERT_TRUE(PlayerPrefs::Save());

  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir_)) names.insert(e.path().filename().string());
  // Comparing the whole set of names, not just looking for the two expected ones, makes any
  // leftover temporary file fail the test.
  EXPECT_EQ(names, (std::set<std::string>{PlayerPrefs::kFileName, PlayerPrefs::kBackupName}));

  // The main file torn: the backup holds the save before it.
  Write(PlayerPrefs::kFileName, Read(PlayerPrefs::kFileName).substr(0, 10));
  // The second save moved the file with 10 into the backup, so with the main file cut to 10 bytes
  // the load must yield 10 and not 20.
  Restart();
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 10);
}

TEST_F(PlayerPrefsTest, TwoCopiesOfTheGameSavingAtOnceBothSucceed) {
  // Two runs of the game on one data folder, each saving over and over.
  auto saveMany = [](int value) {
    // Counts failures instead of using EXPECT, because a failed expectation in the forked child
    // would be recorded only in the child's copy of the test state.
    int failures = 0;
    for (int i = 0; i < 200; ++i) {
      PlayerPrefs::SetInt("coins", value + i);
      if (!PlayerPrefs::Save()) ++failures;
    }
    return failures;
  };
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  // _exit ends the child without running the fixture's teardown or the rest of the test program.
  // The exit status carries its failure count, held to 100 because a status has only eight bits.
  if (child == 0) _exit(std::min(saveMany(1000), 100));
  const int parentFailures = saveMany(5000);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // WEXITSTATUS has a meaning only after a normal exit, so a child ended by a signal must stop the
  // test here.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "saves that failed in the other copy";
  EXPECT_EQ(parentFailures, 0);
  Restart();
  const int coins = PlayerPrefs::GetInt("coins");
  // After the fork each process has its own values in memory and writes the whole store. The save
  // that lands last is the 200th of one of them: 1000 + 199 = 1199 or 5000 + 199 = 5199. Anything
  // else means a lost or mixed save.
  EXPECT_TRUE(coins == 1199 || coins == 5199) << coins << ": the last save of one of them";
}

TEST_F(PlayerPrefsTest, OpeningRemovesTheTemporaryFilesOfKilledSavesOnly) {
  // A process that has ended: its number is free until the system hands it out again.
  const pid_t gone = fork();
  ASSERT_GE(gone, 0);
  if (gone == 0) _exit(0);
  // Until it is waited for, an ended child remains as a zombie that still holds its process number
  // and could pass for a running one.
  ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
  const std::string temp = std::string(PlayerPrefs::kFileName) + ".tmp";
  const std::string dead = temp + "." + std::to_string(gone);
  const std::string living = temp + "." + std::to_string(getppid());  // the test runner's parent runs
  // Four cases: no process number, the number of an ended process, the number of a running one,
  // and a suffix that is no number. Only the first two may be removed by the load.
  for (const std::string& name : {temp, dead, living, temp + ".notanumber"}) Write(name, "{\"int\": {");
  Restart();
  EXPECT_FALSE(fs::exists(File(temp)));
  EXPECT_FALSE(fs::exists(File(dead)));
  EXPECT_TRUE(fs::exists(File(living))) << "a running copy may be saving";
  EXPECT_TRUE(fs::exists(File(temp + ".notanumber"))) << "not a name the store writes";
}

TEST_F(PlayerPrefsTest, AFolderThatRefusesSavesIsReportedOnce) {
  // A regular file where the data folder should be refuses every save, even root's.
  const fs::path blocked = dir_ / "blocked";
  Write("blocked", "x");
  Application::SetPersistentDataPath(blocked.string());
  Debug::ClearMessages();
  for (int i = 0; i < 10; ++i) {
    // A new value each round gives every Save() something to write. The last one is 2 + 9 = 11,
    // the value expected at the end.
    PlayerPrefs::SetInt("coins", 2 + i);
    EXPECT_FALSE(PlayerPrefs::Save());
  }
  int warnings = 0;
  // The comparison adds 1 for a warning and 0 for anything else. Ten failed saves must add up to a
  // single warning.
  for (const auto& m : Debug::Messages()) warnings += m.level == LogLevel::Warning;
  EXPECT_EQ(warnings, 1);
  EXPECT_TRUE(Logged(LogLevel::Warning, "not saved"));
  fs::remove(blocked);
  // The folder takes the place of the file under the same path. Setting the data path again would
  // load the empty folder and drop the values still waiting in memory.
  fs::create_directory(blocked);
  EXPECT_TRUE(PlayerPrefs::Save()) << "the values wait in memory for a folder that takes them";
  Restart();
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 11);
}

TEST_F(PlayerPrefsTest, AMissingMainFileFallsBackToTheBackup) {
  PlayerPrefs::SetInt("coins", 10);
  ASSERT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::SetInt("coins", 20);
  ASSERT_TRUE(PlayerPrefs::Save());
  fs::remove(File(PlayerPrefs::kFileName));  // as after a crash between the two renames
  Restart();
  // The 20 existed only in the removed main file, so falling back costs exactly one save.
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 10);
  // The recovered values are written back as the main file at the next save.
  ASSERT_TRUE(PlayerPrefs::Save());
  EXPECT_TRUE(fs::exists(File(PlayerPrefs::kFileName)));
}

TEST_F(PlayerPrefsTest, DeleteAllClearsTheStoreTheFileAndTheBackup) {
  PlayerPrefs::SetInt("coins", 10);
  ASSERT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::SetInt("coins", 20);
  ASSERT_TRUE(PlayerPrefs::Save());
  // Makes sure there is a backup to delete; without it the check for its absence below would prove
  // nothing.
  ASSERT_TRUE(fs::exists(File(PlayerPrefs::kBackupName)));

  PlayerPrefs::DeleteAll();
  EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
  EXPECT_FALSE(fs::exists(File(PlayerPrefs::kFileName)));
  EXPECT_FALSE(fs::exists(File(PlayerPrefs::kBackupName)));
  // Saving the emptied store and loading again shows that neither the save nor the fallback to a
  // backup brings "coins" back.
  ASSERT_TRUE(PlayerPrefs::Save());
  Restart();
  EXPECT_FALSE(PlayerPrefs::HasKey("coins"));  // nothing old comes back
}

TEST_F(PlayerPrefsTest, AFailedSaveKeepsTheValuesAndTriesAgain) {
  // A regular file where the data folder should be: nothing can be written below it.
  const fs::path blocked = dir_ / "blocked";
  Write("blocked", "x");
  Application::SetPersistentDataPath(blocked.string());
  Debug::ClearMessages();
  PlayerPrefs::SetInt("coins", 5);
  EXPECT_FALSE(PlayerPrefs::Save());
  EXPECT_TRUE(Logged(LogLevel::Warning, "not saved"));
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 5);

  fs::remove(blocked);
  fs::create_directory(blocked);
  // Nothing is set between the failed save and this one, so a failure that counted the values as
  // written would lose them at the restart.
  EXPECT_TRUE(PlayerPrefs::Save());
  Restart();
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 5);
}

TEST_F(PlayerPrefsTest, WithoutADataPathTheStoreLivesInMemory) {
  Application::SetPersistentDataPath("");
  PlayerPrefs::SetInt("coins", 5);
  EXPECT_FALSE(PlayerPrefs::Save());
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 5);
}

// --- damaged files --------------------------------------------------------------------

namespace {
// One way to ruin the main file. The name becomes part of the test's name, and apply receives the
// bytes of the last good save so that it can write a damaged variant of them.
struct Damage {
  const char* name;
  std::function<void(PrefsFolderTest&, const std::string& goodFile)> apply;
};

// GoogleTest finds this through the namespace of Damage, so it has to stay beside the struct; it
// makes a failure show the name of the case instead of raw bytes.
void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

// The same size and seed give the same bytes on every run, so a failing case can be repeated.
std::string Noise(size_t size, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(size, '\0');
  for (char& c : s) c = static_cast<char>(rng() & 0xff);
  return s;
}

// Each TEST_P below runs once for every entry of kDamage. FillOlder and FillNewer set the same
// keys to different values, so a test can tell which save was loaded.
class Damaged : public PrefsFolderTest, public ::testing::WithParamInterface<Damage> {
 protected:
  // What the last good save held.
  static void FillNewer() {
    PlayerPrefs::SetInt("coins", 20);
    PlayerPrefs::SetString("name", "newer");
  }
  static void FillOlder() {
    PlayerPrefs::SetInt("coins", 10);
    PlayerPrefs::SetString("name", "older");
  }
};

// Entries touch the main file only and leave any backup alone, since both tests share them. Each
// must make the whole file unusable; damage that costs single entries belongs in a test of its
// own.
const Damage kDamage[] = {
    {"Truncated", [](PrefsFolderTest& t, const std::string& good) {
       t.Write(PlayerPrefs::kFileName, good.substr(0, good.size() / 2));
     }},
    {"BinaryNoise", [](PrefsFolderTest& t, const std::string&) { t.Write(PlayerPrefs::kFileName, Noise(4096, 7)); }},
    {"Empty", [](PrefsFolderTest& t, const std::string&) { t.Write(PlayerPrefs::kFileName, ""); }},
    {"NotAnObject", [](PrefsFolderTest& t, const std::string&) { t.Write(PlayerPrefs::kFileName, "[1, 2, 3]"); }},
    {"TailZeroFilled", [](PrefsFolderTest& t, const std::string& good) {  // size written, data not
       // Keeps the original length: a file of 101 bytes becomes its first 50 bytes and 51 zeros,
       // so its size alone would not reveal the damage.
       t.Write(PlayerPrefs::kFileName, good.substr(0, good.size() / 2) + std::string(good.size() - good.size() / 2, '\0'));
     }},
    {"DeepNesting", [](PrefsFolderTest& t, const std::string&) {
       // A parser that calls itself for every open bracket could run out of stack here, which
       // would be a crash and not an error it can report.
       t.Write(PlayerPrefs::kFileName, std::string(100000, '['));
     }},
    // Valid JSON that no save writes: taken for an empty store, it would cost the backup.
    {"EmptyObject", [](PrefsFolderTest& t, const std::string&) { t.Write(PlayerPrefs::kFileName, "{}"); }},
    {"SectionOfTheWrongType", [](PrefsFolderTest& t, const std::string&) {
       // The "string" section is readable, yet one section of the wrong type condemns the whole
       // file; keeping "name" from it would hide the backup.
       t.Write(PlayerPrefs::kFileName, R"({"int": 5, "float": {}, "string": {"name": "x"}})");
     }},
    {"NoKnownSection", [](PrefsFolderTest& t, const std::string&) {
       t.Write(PlayerPrefs::kFileName, R"({"ints": {"coins": 3}, "floats": {}})");
     }},
    {"DirectoryInItsPlace", [](PrefsFolderTest& t, const std::string&) {
       // The file has to go first, because a directory cannot be created over it. The inner folder
       // keeps the directory from being empty, so a plain rmdir would not clear it.
       fs::remove(t.File(PlayerPrefs::kFileName));
       fs::create_directories(t.File(PlayerPrefs::kFileName) / "inside");
     }},
};
}  // namespace

TEST_P(Damaged, WithoutBackupStartsEmptyAndSetsTheFileAside) {
  // A single save leaves no backup, so the restart has nothing to fall back to.
  FillNewer();
  ASSERT_TRUE(PlayerPrefs::Save());
  GetParam().apply(*this, Read(PlayerPrefs::kFileName));
  Debug::ClearMessages();

  Restart();
  EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
  EXPECT_TRUE(Logged(LogLevel::Warning, "could not be loaded"));
  EXPECT_TRUE(fs::exists(File(std::string(PlayerPrefs::kFileName) + ".broken-1")));

  // The game goes on: the next save makes a good file again.
  PlayerPrefs::SetInt("coins", 1);
  ASSERT_TRUE(PlayerPrefs::Save());
  Restart();
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 1);
}

TEST_P(Damaged, WithBackupRecoversThePreviousSave) {
  // Two saves in this order put the older values in the backup and the newer ones in the main
  // file, which is then damaged.
  FillOlder();
  ASSERT_TRUE(PlayerPrefs::Save());
  FillNewer();
  ASSERT_TRUE(PlayerPrefs::Save());
  GetParam().apply(*this, Read(PlayerPrefs::kFileName));

  Restart();
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 10);
  EXPECT_EQ(PlayerPrefs::GetString("name"), "older");

  // Saving after the recovery writes the main file without touching the good backup.
  ASSERT_TRUE(PlayerPrefs::Save());
  Restart();
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 10);
}

// The name function gives readable test names; GoogleTest requires them to be unique and made of
// letters, digits and underscores, which holds for new Damage names too.
INSTANTIATE_TEST_SUITE_P(Files, Damaged, ::testing::ValuesIn(kDamage),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerPrefsTest, EntriesOfTheWrongTypeAreDroppedOneByOne) {
  Write(PlayerPrefs::kFileName, R"({
    "int": {"coins": 120, "text": "x", "fraction": 1.5, "tooBig": 9999999999, "tooSmall": -9999999999,
            "list": [1], "null": null, "bool": true, "edge": -2147483648},
    "float": {"time": 48.5, "wholeNumber": 57, "word": "no", "nan": null, "overflow": 1e300},
    "string": {"name": "pilot", "number": 5, "object": {}},
    "unknownSection": {"ignored": 1}
  })");
  Debug::ClearMessages();
  Restart();
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 120);
  // -2147483648 is the lowest int and must be kept, while -9999999999 lies outside the range and
  // is dropped, not clamped.
  EXPECT_EQ(PlayerPrefs::GetInt("edge"), INT_MIN);
  EXPECT_EQ(PlayerPrefs::GetFloat("time"), 48.5f);
  // A whole number is accepted in the "float" section, but 1e300 is dropped because the largest
  // float is about 3.4e38.
  EXPECT_EQ(PlayerPrefs::GetFloat("wholeNumber"), 57.0f);
  EXPECT_EQ(PlayerPrefs::GetString("name"), "pilot");
  for (const char* dropped : {"text", "fraction", "tooBig", "tooSmall", "list", "null", "bool", "word", "nan",
                              "overflow", "number", "object", "ignored"})
    EXPECT_FALSE(PlayerPrefs::HasKey(dropped)) << dropped;
  EXPECT_TRUE(Logged(LogLevel::Warning, "\"fraction\""));
  // Bad entries inside well-formed sections cost only themselves; the file is not set aside as it
  // is when a section itself has the wrong type.
  EXPECT_FALSE(fs::exists(File(std::string(PlayerPrefs::kFileName) + ".broken-1")));
}

TEST_F(PlayerPrefsTest, AFileOfTheWrongShapeIsSetAsideWithOneWarningAndTheBackupLoads) {
  PlayerPrefs::SetInt("coins", 10);
  ASSERT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::SetInt("coins", 20);
  ASSERT_TRUE(PlayerPrefs::Save());
  Write(PlayerPrefs::kFileName, R"({"int": 5, "float": [1, 2], "string": {"name": "pilot"}})");
  Debug::ClearMessages();
  Restart();
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 10);
  // The readable "name" is not merged into the values from the backup, so the store never mixes
  // two saves.
  EXPECT_FALSE(PlayerPrefs::HasKey("name"));
  int warnings = 0;
  for (const auto& m : Debug::Messages()) warnings += m.level == LogLevel::Warning;
  // The "float" section is wrong as well, but the file gets one warning in total, the one that
  // names "int".
  EXPECT_EQ(warnings, 1);
  EXPECT_TRUE(Logged(LogLevel::Warning, "\"int\" section that is not an object"));
  EXPECT_TRUE(fs::exists(File(std::string(PlayerPrefs::kFileName) + ".broken-1")));
}

TEST_F(PlayerPrefsTest, AKeyListedUnderTwoTypesKeepsOneValue) {
  Write(PlayerPrefs::kFileName, R"({"int": {"k": 1}, "float": {"k": 2.5}})");
  Restart();
  EXPECT_EQ(PlayerPrefs::GetInt("k"), 1);
  // The integer entry wins and the float one is gone altogether, so this read falls back to its
  // default.
  EXPECT_EQ(PlayerPrefs::GetFloat("k", -1.0f), -1.0f);
}

TEST_F(PlayerPrefsTest, BrokenBackupToo) {
  Write(PlayerPrefs::kFileName, "{\"int\": {\"coins\":");
  Write(PlayerPrefs::kBackupName, Noise(100, 3));
  Restart();
  EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
  // The backup is set aside under its own name too, and the store starts empty but can still save.
  EXPECT_TRUE(fs::exists(File(std::string(PlayerPrefs::kBackupName) + ".broken-1")));
  PlayerPrefs::SetInt("coins", 3);
  ASSERT_TRUE(PlayerPrefs::Save());
  Restart();
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 3);
}

// Every prefix of a good file: a load never crashes, and every key it yields holds the value
// that was saved (or the backup's); a torn file never hides the backup.
TEST_F(PlayerPrefsTest, ATornFileYieldsOnlyTrueValues) {
  const std::string older = SavedFileWith([] {
    PlayerPrefs::SetInt("coins", 10);
    PlayerPrefs::SetFloat("time", 48.0f);
  });
  const std::string good = SavedFileWith([] {
    PlayerPrefs::SetInt("coins", 20);
    PlayerPrefs::SetFloat("time", 40.5f);
    PlayerPrefs::SetString("name", "pilot");
  });
  // Stops one byte short of the full file, so every length from 0 to good.size() - 1 is tried,
  // each without and with a backup.
  for (size_t n = 0; n < good.size(); ++n) {
    for (bool withBackup : {false, true}) {
      // Each round starts from an empty folder; otherwise a backup or a file set aside by an
      // earlier round could influence this one.
      fs::remove_all(dir_);
      fs::create_directory(dir_);
      Write(PlayerPrefs::kFileName, good.substr(0, n));
      if (withBackup) Write(PlayerPrefs::kBackupName, older);
      Restart();
      const int coins = PlayerPrefs::GetInt("coins", -1);
      const float time = PlayerPrefs::GetFloat("time", -1.0f);
      // A prefix may lack only bytes that do not matter, such as trailing white space, and then
      // load in full. In that case all three values must be there, not just some.
      if (coins == 20) {
        EXPECT_EQ(time, 40.5f);
        EXPECT_EQ(PlayerPrefs::GetString("name"), "pilot");
      } else if (withBackup) {
        EXPECT_EQ(coins, 10) << "prefix of " << n << " bytes";
        EXPECT_EQ(time, 48.0f);
      } else {
        // Without a backup the only other outcome allowed is no "coins" at all, seen as the
        // default -1; a third number would be an invented value.
        EXPECT_EQ(coins, -1) << "prefix of " << n << " bytes";
      }
    }
  }
}

// Seeded noise spliced into a good file: whatever loads, the store stays usable.
TEST_F(PlayerPrefsTest, NoiseInAFileNeverBreaksTheStore) {
  const std::string good = SavedFileWith([] {
    PlayerPrefs::SetInt("coins", 20);
    PlayerPrefs::SetString("name", "pilot");
  });
  std::mt19937 rng(11);
  for (int i = 0; i < 300; ++i) {
    std::string bytes = good;
    // Replaces 1 to 8 bytes at a random place with 1 to 8 bytes of noise, so the file may shrink,
    // grow or keep its length. Near the end, replace takes only the bytes that are left.
    bytes.replace(rng() % bytes.size(), rng() % 8 + 1, Noise(rng() % 8 + 1, rng()));
    fs::remove_all(dir_);
    fs::create_directory(dir_);
    Write(PlayerPrefs::kFileName, bytes);
    Restart();
    // Only this new key is checked. The splice may leave valid JSON with a changed "coins" or
    // "name", so their values cannot be predicted.
    PlayerPrefs::SetInt("after", i);
    ASSERT_TRUE(PlayerPrefs::Save());
    Restart();
    ASSERT_EQ(PlayerPrefs::GetInt("after", -1), i);
  }
}
