// The bindings file: the shipped one, field defaults, and every way a broken one falls back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/core/Debug.h"
#include "platform/input/InputBindings.h"

namespace {
// Per process: CTest runs the cases side by side.
std::string TempPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() / ("contrail_" + std::to_string(getpid()) + "_" + name)).string();
}

// Each comparison adds 0 or 1 to the count. The message list is shared by the whole process, so a
// test clears it before the load whose errors it counts.
int ErrorCount() {
  int n = 0;
  for (const auto& m : Debug::Messages()) n += m.level == LogLevel::Error;
  return n;
}
}  // namespace

TEST(InputBindings, ShippedFileHoldsTheBuiltInDefaults) {
  Debug::ClearMessages();
  InputBindings::Table shipped = InputBindings::Load(CONTRAIL_ASSET_DIR "/input.json");
  // Load answers a broken file with the defaults, so the comparison below would pass even if the
  // shipped file failed to load. The error count rules that out.
  EXPECT_EQ(ErrorCount(), 0);
  EXPECT_TRUE(shipped == InputBindings::Defaults()) << "assets/input.json and InputBindings::Defaults() disagree";
  std::vector<std::string> names;
  for (const auto& a : shipped.axes) names.push_back(a.name);
  for (const auto& b : shipped.buttons) names.push_back(b.name);
  // The vectors compare element by element, so this fixes the order as well as the names: the axes
  // as the table lists them, then the buttons.
  EXPECT_EQ(names, (std::vector<std::string>{"Horizontal", "Vertical", "Mouse X", "Mouse Y", "RightTrigger",
                                             "LeftTrigger", "Fire1", "Fire2", "Fire3", "Start", "Cancel", "CycleTarget"}));
}

TEST(InputBindings, LeftOutFieldsTakeTheirDefaults) {
  std::string error;
  // The text names one axis and one button, and the sizes checked below show that Parse returns
  // just those. The built-in bindings are not merged into a file that leaves them out.
  auto t = InputBindings::Parse(R"({"axes": {"Roll": {"controller": "right x"}}, "buttons": {"Boost": {"keys": ["space"]}}})", error);
  ASSERT_TRUE(t) << error;
  ASSERT_EQ(t->axes.size(), 1u);
  // A default-constructed binding supplies the expected value of each field the text leaves out,
  // so this test needs no change when a default does.
  InputBindings::AxisBinding expected;
  expected.name = "Roll";
  expected.controller = PadAxis::RightX;
  EXPECT_TRUE(t->axes[0] == expected);
  ASSERT_EQ(t->buttons.size(), 1u);
  EXPECT_EQ(t->buttons[0].keys, std::vector<KeyCode>{KeyCode::Space});
  EXPECT_TRUE(t->buttons[0].mouse.empty());
}

// A broken file: one error naming the file and the key, and the game plays on the defaults.
TEST(InputBindings, MalformedFileFallsBackToTheDefaultsWithOneMessage) {
  // One broken file. The text is the whole file as written to disk, and a match on part of the
  // message is enough.
  struct Case {
    const char* text;
    const char* key;  // what the message must name
  };
  // Each row breaks one rule, so the message can be tied to a single cause. List positions in
  // messages count from 0: in ["d", "nokey"] the bad name is positive[1]. Dead zones of 1.5 and
  // -0.1 try both ends of the allowed range.
  const Case cases[] = {
      {R"({"axes": {"Horizontal": )", "is not valid JSON"},
      {R"([1, 2])", "must be an object"},
      {R"({"axis": {}})", "axis is not a section"},
      {R"({"axes": []})", "axes must be an object"},
      {R"({"axes": {"Horizontal": {"dead": 1.5}}})", "axes.Horizontal.dead must be a number from 0"},
      {R"({"axes": {"Horizontal": {"dead": -0.1}}})", "axes.Horizontal.dead"},
      {R"({"axes": {"Horizontal": {"sensitivity": "fast"}}})", "axes.Horizontal.sensitivity must be a number, 0 or more"},
      {R"({"axes": {"Horizontal": {"gravity": -3}}})", "axes.Horizontal.gravity"},
      {R"({"axes": {"Horizontal": {"sensitivty": 3}}})", "axes.Horizontal.sensitivty is not an axis field"},
      {R"({"axes": {"Horizontal": {"positive": ["d", "nokey"]}}})", "axes.Horizontal.positive[1] names no key (\"nokey\")"},
      {R"({"axes": {"Horizontal": {"negative": "a"}}})", "axes.Horizontal.negative must be a list of key names"},
      {R"({"axes": {"Mouse X": {"mouse": "z"}}})", "axes.Mouse X.mouse must be \"x\" or \"y\""},
      {R"({"axes": {"Horizontal": {"controller": "left z"}}})", "axes.Horizontal.controller must name a controller axis"},
      {R"({"axes": {"Horizontal": {"snap": 1}}})", "axes.Horizontal.snap must be true or false"},
      {R"({"buttons": {"Fire1": {"mouse": [0, 3]}}})", "buttons.Fire1.mouse[1] must be 0, 1 or 2"},
      {R"({"buttons": {"Fire1": {"controller": ["a", "z"]}}})", "buttons.Fire1.controller[1] must name a controller button"},
      {R"({"buttons": {"Fire1": {"key": ["space"]}}})", "buttons.Fire1.key is not a button field"},
      {R"({"buttons": {"Fire1": 3}})", "buttons.Fire1 must be an object"},
  };
  const std::string path = TempPath("input.json");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before Load opens the file. A named stream could still be holding it in its buffer.
    std::ofstream(path, std::ios::trunc) << c.text;
    Debug::ClearMessages();
    InputBindings::Table t = InputBindings::Load(path);
    EXPECT_TRUE(t == InputBindings::Defaults());
    // Counts messages of every level, so a stray warning fails the case too. It is an ASSERT
    // because the next line reads element 0, which an empty list does not have.
    ASSERT_EQ(Debug::Messages().size(), 1u);
    const LogMessage& m = Debug::Messages()[0];
    EXPECT_EQ(m.level, LogLevel::Error);
    EXPECT_NE(m.text.find(path), std::string::npos) << m.text;
    EXPECT_NE(m.text.find(c.key), std::string::npos) << m.text;
    EXPECT_EQ(m.text.find('\n'), std::string::npos);
  }
  std::filesystem::remove(path);
}

TEST(InputBindings, MissingFileFallsBackWithAMessage) {
  Debug::ClearMessages();
  const std::string path = "/nonexistent/contrail/input.json";
  EXPECT_TRUE(InputBindings::Load(path) == InputBindings::Defaults());
  ASSERT_EQ(ErrorCount(), 1);
  EXPECT_NE(Debug::Messages().back().text.find(path + "': cannot be read"), std::string::npos);
}

// One binder polling states whose lists hold the same names in other places (a second
// device state, entries made by others first) still writes each binding into its own entry.
TEST(InputBindings, PollingFindsEachEntryByNameWhateverStateItIsGiven) {
  // W drives Pitch up and A drives Roll down, so a value written into the wrong entry shows up as
  // a wrong number or a wrong sign.
  InputBindings::Table table;
  table.axes.push_back({.name = "Pitch", .positive = {KeyCode::W}, .gravity = 0});
  table.axes.push_back({.name = "Roll", .negative = {KeyCode::A}, .gravity = 0});
  table.buttons.push_back({.name = "Fire", .keys = {KeyCode::Space}});
  InputBindings bindings(table);

  InputState first;
  InputState second;
  // Makes entries in the second state before the binder sees it, in an order unlike the table's:
  // Roll comes ahead of Pitch, and Other ahead of Fire.
  second.AxisNamed("Roll");
  second.ButtonNamed("Other");
  second.AxisNamed("Axis 3");
  // Switching between the states twice catches a binder that remembers where an entry stood in one
  // state and uses that place in the other. A single pass over each could miss it.
  for (InputState* state : {&first, &second, &first, &second}) {
    state->keys[static_cast<size_t>(KeyCode::W)] = state == &first;
    state->keys[static_cast<size_t>(KeyCode::A)] = state == &second;
    state->keys[static_cast<size_t>(KeyCode::Space)] = state == &second;
    // The array counts from 0 and the axis names from 1, so element 2 is read back below as "Axis
    // 3".
    state->joystickAxes[2] = state == &first ? 0.25f : -0.5f;
    bindings.Poll(*state);
  }
  EXPECT_EQ(first.FindAxis("Pitch")->raw, 1.0f);
  EXPECT_EQ(first.FindAxis("Roll")->raw, 0.0f);
  EXPECT_FALSE(first.FindButton("Fire")->down);
  EXPECT_EQ(first.FindAxis("Axis 3")->raw, 0.25f);
  EXPECT_EQ(second.FindAxis("Pitch")->raw, 0.0f);
  EXPECT_EQ(second.FindAxis("Roll")->raw, -1.0f);
  EXPECT_TRUE(second.FindButton("Fire")->down);
  // No binding has this name, so polling must leave the entry as it was.
  EXPECT_FALSE(second.FindButton("Other")->down);
  EXPECT_EQ(second.FindAxis("Axis 3")->raw, -0.5f);
}
