/*
 * Holds the preset table and moves graphics options between the preferences, the shared `current`
 * value and the renderer and screen settings. Load and Save exchange `current` with the stored
 * keys, and Apply copies it to the quality, screen and fps counter settings. The steps are
 * separate: Load does not apply and Apply does not save, so a changed `current` needs both Apply
 * and Save to take effect and to last. ChoosePreset only judges measured frame times and leaves
 * `current` alone.
 */
#include "game/GraphicsSettings.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/render/QualitySettings.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/window/Screen.h"
#include "ui/FpsCounter.h"

GraphicsOptions GraphicsSettings::current;

namespace {
// The rows of kPresets fill these fields by position, so reordering the fields means reordering
// every row.
struct PresetParts {
  float renderScale;
  int msaaSamples;
  float drawDistance;
  float cloudDensity;
  float particleDensity;
};
// Low is what a software renderer starts at.
constexpr PresetParts kPresets[kGraphicsPresetCount] = {
    {1.0f, 1, 4000.0f, 0.5f, 0.5f},    // Low
    {1.0f, 1, 8000.0f, 0.75f, 0.75f},  // Medium
    {1.0f, 2, 15000.0f, 1.0f, 1.0f},   // High
    {1.0f, 4, 30000.0f, 1.0f, 1.0f},   // Ultra: the battle camera's whole reach
};
// Indexed by the enum's value, with Custom last at index kGraphicsPresetCount. Save stores these
// texts, so after changing one, names stored earlier no longer parse.
constexpr const char* kNames[] = {"Low", "Medium", "High", "Ultra", "Custom"};

// Also the sign that anything is stored at all: Load gives up when this key is missing.
constexpr const char* kPresetKey = "graphics.preset";
constexpr const char* kScaleKey = "graphics.renderScale";
constexpr const char* kMsaaKey = "graphics.msaa";
constexpr const char* kDistanceKey = "graphics.drawDistance";
constexpr const char* kCloudsKey = "graphics.clouds";
constexpr const char* kParticlesKey = "graphics.particles";
constexpr const char* kVsyncKey = "graphics.vsync";
constexpr const char* kFullscreenKey = "graphics.fullscreen";
constexpr const char* kFpsKey = "graphics.showFps";

// The tolerance is a thousandth of `b`, but at least 0.001: a draw distance of 4000 matches within
// 4, a density of 0.75 within 0.001.
bool Same(float a, float b) { return std::abs(a - b) < 1e-3f * std::max(1.0f, std::abs(b)); }

// Taken by value so that sorting leaves the caller's list in order. An even count averages the
// middle two: 3, 1, 2, 10 gives 2.5. The list must not be empty; Holds checks that first.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}
}  // namespace

const char* GraphicsPresetName(GraphicsPreset preset) {
  const int i = static_cast<int>(preset);
  // The upper bound is inclusive because kNames has one entry more than the named presets.
  return i >= 0 && i <= kGraphicsPresetCount ? kNames[i] : "Custom";
}

bool ParseGraphicsPreset(const std::string& name, GraphicsPreset& preset) {
  std::string lower = name;
  // The parameter is unsigned char because tolower is undefined for negative values, which a plain
  // char can hold.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  for (int i = 0; i <= kGraphicsPresetCount; ++i) {
    std::string n = kNames[i];
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return std::tolower(c); });
    if (n == lower) {
      preset = static_cast<GraphicsPreset>(i);
      return true;
    }
  }
  // `preset` is left as it was, so the caller's own default survives an unknown name.
  return false;
}

GraphicsOptions GraphicsOptions::ForPreset(GraphicsPreset preset) {
  GraphicsOptions o;
  o.SetPreset(preset);
  return o;
}

void GraphicsOptions::SetPreset(GraphicsPreset p) {
  // Custom has no row in kPresets, so its index would run past the end. The preset recorded is
  // then High as well.
  if (p == GraphicsPreset::Custom) p = GraphicsPreset::High;
  const PresetParts& parts = kPresets[static_cast<int>(p)];
  preset = p;
  renderScale = parts.renderScale;
  msaaSamples = parts.msaaSamples;
  drawDistance = parts.drawDistance;
  cloudDensity = parts.cloudDensity;
  particleDensity = parts.particleDensity;
}

// Searches upwards from Low, so if two rows ever had equal parts the lower preset would be
// reported.
GraphicsPreset GraphicsOptions::MatchingPreset() const {
  for (int i = 0; i < kGraphicsPresetCount; ++i) {
    const PresetParts& p = kPresets[i];
    if (Same(renderScale, p.renderScale) && msaaSamples == p.msaaSamples && Same(drawDistance, p.drawDistance) &&
        Same(cloudDensity, p.cloudDensity) && Same(particleDensity, p.particleDensity))
      return static_cast<GraphicsPreset>(i);
  }
  return GraphicsPreset::Custom;
}

void GraphicsOptions::Clamp() {
  renderScale = std::clamp(renderScale, 0.5f, 1.0f);
  // Rounds down to a supported count: 3 becomes 2, 8 becomes 4, and 0 or less becomes 1.
  msaaSamples = msaaSamples >= 4 ? 4 : msaaSamples >= 2 ? 2 : 1;
  drawDistance = std::clamp(drawDistance, 500.0f, 30000.0f);
  cloudDensity = std::clamp(cloudDensity, 0.0f, 1.0f);
  particleDensity = std::clamp(particleDensity, 0.0f, 1.0f);
  // Must come last, since it compares the clamped values. The label follows the parts: High with
  // its samples changed to 4 becomes Custom.
  preset = MatchingPreset();
}

bool GraphicsSettings::Load() {
  if (!PlayerPrefs::HasKey(kPresetKey)) return false;
  // Works on a copy, so `current` changes in one step at the end, and a setting with no stored key
  // keeps its present value.
  GraphicsOptions o = current;
  GraphicsPreset named = GraphicsPreset::Custom;
  // A named preset gives its parts; stored parts (a custom mix, or hand edits) go over them.
  if (ParseGraphicsPreset(PlayerPrefs::GetString(kPresetKey), named)) o.SetPreset(named);
  // The fallback is the value already in `o`, so a part without a key of its own keeps what the
  // named preset gave.
  o.renderScale = PlayerPrefs::GetFloat(kScaleKey, o.renderScale);
  o.msaaSamples = PlayerPrefs::GetInt(kMsaaKey, o.msaaSamples);
  o.drawDistance = PlayerPrefs::GetFloat(kDistanceKey, o.drawDistance);
  o.cloudDensity = PlayerPrefs::GetFloat(kCloudsKey, o.cloudDensity);
  o.particleDensity = PlayerPrefs::GetFloat(kParticlesKey, o.particleDensity);
  o.vsync = PlayerPrefs::GetInt(kVsyncKey, o.vsync ? 1 : 0) != 0;
  o.fullscreen = PlayerPrefs::GetInt(kFullscreenKey, o.fullscreen ? 1 : 0) != 0;
  o.showFps = PlayerPrefs::GetInt(kFpsKey, o.showFps ? 1 : 0) != 0;
  // Also corrects a stored name that disagrees with its parts: "Low" stored with 4 samples loads
  // as Custom.
  o.Clamp();
  current = o;
  return true;
}

bool GraphicsSettings::Save() {
  const GraphicsOptions& o = current;
  PlayerPrefs::SetString(kPresetKey, GraphicsPresetName(o.preset));
  PlayerPrefs::SetFloat(kScaleKey, o.renderScale);
  PlayerPrefs::SetInt(kMsaaKey, o.msaaSamples);
  PlayerPrefs::SetFloat(kDistanceKey, o.drawDistance);
  PlayerPrefs::SetFloat(kCloudsKey, o.cloudDensity);
  PlayerPrefs::SetFloat(kParticlesKey, o.particleDensity);
  PlayerPrefs::SetInt(kVsyncKey, o.vsync ? 1 : 0);
  PlayerPrefs::SetInt(kFullscreenKey, o.fullscreen ? 1 : 0);
  PlayerPrefs::SetInt(kFpsKey, o.showFps ? 1 : 0);
  // The setters above come first so that this one call saves them all; its result is the caller's
  // only sign of failure.
  return PlayerPrefs::Save();
}

void GraphicsSettings::Apply() {
  const GraphicsOptions& o = current;
  QualitySettings::renderScale = o.renderScale;
  QualitySettings::msaaSamples = o.msaaSamples;
  QualitySettings::drawDistance = o.drawDistance;
  QualitySettings::cloudDensity = o.cloudDensity;
  QualitySettings::particleDensity = o.particleDensity;
  Screen::vsync = o.vsync;
  Screen::fullScreen = o.fullscreen;
  FpsCounter::SetShown(o.showFps);
}

GraphicsPreset GraphicsSettings::ChoosePreset(const std::vector<std::vector<double>>& framesSeconds) {
  GraphicsPreset best = GraphicsPreset::Low;
  // Lists beyond the fourth are ignored, which keeps every index a valid preset.
  const size_t n = std::min(framesSeconds.size(), static_cast<size_t>(kGraphicsPresetCount));
  for (size_t i = 0; i < n; ++i) {
    // With medians of 12 ms, none, 13 ms and 20 ms, Low holds, Medium is stepped over, High holds
    // and Ultra ends the climb, so High is chosen.
    if (framesSeconds[i].empty()) continue;
    // A preset that misses ends the climb: one above it passing would be noise.
    if (!Holds(framesSeconds[i])) break;
    best = static_cast<GraphicsPreset>(i);
  }
  return best;
}

bool GraphicsSettings::Holds(const std::vector<double>& framesSeconds) {
  // The limit is 16.67 ms times 0.8, about 13.3 ms. A median lets a single hitch pass: 10, 10 and
  // 50 ms count as 10.
  return !framesSeconds.empty() && Median(framesSeconds) <= kFrameBudgetSeconds * kHeadroom;
}
