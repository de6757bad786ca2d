// The player's graphics: a preset (Low, Medium, High, Ultra) or a mix of their parts, plus
// vsync, fullscreen and the fps counter. Kept in the plain preferences under "graphics.*"
// (prefs.json in the data folder, readable by hand) and applied to the renderer's quality
// knobs and the screen.
#pragma once

#include <string>
#include <vector>

enum class GraphicsPreset { Low, Medium, High, Ultra, Custom };
constexpr int kGraphicsPresetCount = 4;  // the named ones, Custom aside

const char* GraphicsPresetName(GraphicsPreset preset);  // "Low" .. "Ultra", "Custom"
// The preset of that name, any case; false for any other text.
bool ParseGraphicsPreset(const std::string& name, GraphicsPreset& preset);

struct GraphicsOptions {
  GraphicsPreset preset = GraphicsPreset::Low;
  float renderScale = 1.0f;      // scene resolution over the window's: 0.5, 0.75 or 1
  int msaaSamples = 1;           // 1 (none), 2 or 4
  float drawDistance = 4000.0f;  // metres
  float cloudDensity = 0.5f;     // share of cloud puffs drawn, 0..1
  float particleDensity = 0.5f;  // share of effect particles born, 0..1
  bool vsync = true;
  bool fullscreen = false;
  bool showFps = false;  // frames per second in the top right corner

  // The quality parts of `preset` (Custom gives High's); vsync, fullscreen and the counter
  // are the player's own and are not part of a preset.
  static GraphicsOptions ForPreset(GraphicsPreset preset);
  // The named preset whose parts these are, else Custom.
  GraphicsPreset MatchingPreset() const;
  // Sets the preset's quality parts, keeping vsync, fullscreen and the counter.
  void SetPreset(GraphicsPreset p);
  // Brings every part into its range (values from a hand-edited file or the command line).
  void Clamp();
  bool operator==(const GraphicsOptions&) const = default;
};

class GraphicsSettings {
 public:
  static GraphicsOptions current;

  // Reads the stored choice into `current`; false (and `current` untouched) when nothing
  // is stored: a first start.
  static bool Load();
  // Writes `current` to the preferences and saves them.
  static bool Save();
  // Pushes `current` to the renderer's quality knobs and the screen (vsync, fullscreen).
  static void Apply();

  // Climbing from Low, the last preset whose median frame leaves room to spare under 1/60 s
  // before one that does not; Low when none does. `framesSeconds[p]` holds preset p's frame
  // times in seconds; an empty list counts as not measured and is stepped over.
  static GraphicsPreset ChoosePreset(const std::vector<std::vector<double>>& framesSeconds);
  // Whether frames of these durations (seconds) hold 60 fps with room to spare: their median
  // uses at most kHeadroom of the budget. None measured holds nothing.
  static bool Holds(const std::vector<double>& framesSeconds);
  static constexpr double kFrameBudgetSeconds = 1.0 / 60.0;
  static constexpr double kHeadroom = 0.8;  // a chosen preset's median uses at most this share of the budget
};
