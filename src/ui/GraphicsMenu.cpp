/*
 * Turns clicks on the page's arrows and switches into edits of the shared
 * GraphicsSettings::current. Start subscribes the clicks, StepPart and Toggle change the options
 * in place, and a change that takes goes through Changed, which clamps, applies, saves and
 * redraws. Refresh works in both directions: it draws the options, but first copies the window's
 * real fullscreen state back into them.
 */
#include "ui/GraphicsMenu.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/GraphicsSettings.h"
#include "input/ToggleSpriteButton.h"
#include "input/VR_ButtonDecorator.h"
#include "platform/window/Screen.h"
#include "ui/ListButton.h"

namespace {
// The values a part steps through, low to high.
constexpr float kScales[] = {0.5f, 0.75f, 1.0f};
// Step finds its neighbours by index, so these tables must stay in ascending order for the right
// arrow to mean more.
constexpr int kSamples[] = {1, 2, 4};
constexpr float kDistances[] = {4000.0f, 8000.0f, 15000.0f, 30000.0f};
constexpr float kShares[] = {0.25f, 0.5f, 0.75f, 1.0f};

// The index in `steps` nearest to `value` (a hand-edited file may hold any value).
template <class T, size_t N>
int Nearest(const T (&steps)[N], T value) {
  // The strict comparison keeps the lower step on a tie: a scale of 0.625 lies equally far from
  // 0.5 and 0.75 and gives index 0.
  int best = 0;
  for (int i = 1; i < static_cast<int>(N); ++i)
    if (std::abs(static_cast<double>(steps[i] - value)) < std::abs(static_cast<double>(steps[best] - value))) best = i;
  return best;
}

// Moves `value` one step; false at either end.
template <class T, size_t N>
bool Step(const T (&steps)[N], T& value, int direction) {
  // A value between steps moves on from its nearest one: a distance of 10000 is nearest to 8000 at
  // index 1, so a step right gives 15000. A refused step leaves the value as it was, not rounded
  // to a step.
  const int next = Nearest(steps, value) + direction;
  if (next < 0 || next >= static_cast<int>(N)) return false;
  value = steps[next];
  return true;
}

std::string Percent(float share) { return std::to_string(static_cast<int>(std::lround(share * 100.0f))) + "%"; }
}  // namespace

void GraphicsMenu::Start() {
  // A selector or arrow that is not set is skipped, so the page works with some of them left out.
  for (int i = 0; i < kPartCount; ++i) {
    ListButton* list = selectors[static_cast<size_t>(i)].get();
    if (!list) continue;
    const auto part = static_cast<Part>(i);
    Ref<ListButton> self = list;
    auto bind = [this, part, self](VR_ButtonDecorator* arrow, int direction) {
      if (!arrow) return;
      arrow->ClickComplete.Subscribe(
          [this, part, self, direction] {
            if (!StepPart(part, direction))
              if (ListButton* l = self.get()) l->Shake();
          },
          this);
    };
    bind(list->leftArrowBtn.get(), -1);
    bind(list->rightArrowBtn.get(), +1);
  }
  for (ToggleSpriteButton* s : {vsyncSwitch.get(), fullscreenSwitch.get(), fpsSwitch.get()}) {
    if (!s) continue;
    Ref<ToggleSpriteButton> self = s;
    s->ClickComplete.Subscribe(
        [this, self] {
          if (ToggleSpriteButton* t = self.get()) Toggle(t);
        },
        this);
  }
  // Runs last so that the labels and switches are right before the first click.
  Refresh();
}

std::string GraphicsMenu::PartLabel(Part part) const {
  const GraphicsOptions& o = GraphicsSettings::current;
  switch (part) {
    case Part::Preset: return GraphicsPresetName(o.preset);
    case Part::Resolution: return Percent(o.renderScale);
    // One sample per pixel is no multisampling, hence Off; 4 reads "4x".
    case Part::AntiAliasing: return o.msaaSamples <= 1 ? "Off" : std::to_string(o.msaaSamples) + "x";
    case Part::DrawDistance: return std::to_string(static_cast<int>(std::lround(o.drawDistance / 1000.0f))) + " km";
    case Part::Clouds: return Percent(o.cloudDensity);
    case Part::Effects: return Percent(o.particleDensity);
    case Part::Count: break;
  }
  return "";
}

bool GraphicsMenu::StepPart(Part part, int direction) {
  GraphicsOptions& o = GraphicsSettings::current;
  bool moved = false;
  switch (part) {
    case Part::Preset: {
      // A custom mix steps from High, the preset its parts start from.
      const int at = o.preset == GraphicsPreset::Custom ? static_cast<int>(GraphicsPreset::High) : static_cast<int>(o.preset);
      const int next = at + direction;
      moved = next >= 0 && next < kGraphicsPresetCount;
      if (moved) o.SetPreset(static_cast<GraphicsPreset>(next));
      break;
    }
    // The parts below edit their own field and leave the preset alone; Changed brings its name
    // into line afterwards.
    case Part::Resolution: moved = Step(kScales, o.renderScale, direction); break;
    case Part::AntiAliasing: moved = Step(kSamples, o.msaaSamples, direction); break;
    case Part::DrawDistance: moved = Step(kDistances, o.drawDistance, direction); break;
    case Part::Clouds: moved = Step(kShares, o.cloudDensity, direction); break;
    case Part::Effects: moved = Step(kShares, o.particleDensity, direction); break;
    case Part::Count: break;
  }
  // A refused step applies and saves nothing, and the false returned here is what makes the
  // arrow's handler shake the selector.
  if (moved) Changed();
  return moved;
}

void GraphicsMenu::Toggle(ToggleSpriteButton* which) {
  // Fullscreen flips from what the window is now, not from the stored option, which can lag behind
  // when the window was switched by other means.
  GraphicsOptions& o = GraphicsSettings::current;
  if (which == vsyncSwitch.get()) o.vsync = !o.vsync;
  else if (which == fullscreenSwitch.get()) o.fullscreen = !Screen::fullScreen;
  else if (which == fpsSwitch.get()) o.showFps = !o.showFps;
  else return;
  Changed();
}

// Clamp comes first so that the values applied and saved are the corrected ones, and Refresh last
// because clamping can change the preset's label too.
void GraphicsMenu::Changed() {
  GraphicsSettings::current.Clamp();  // names the preset the parts now make, or Custom
  GraphicsSettings::Apply();
  GraphicsSettings::Save();
  Refresh();
}

void GraphicsMenu::Refresh() {
  GraphicsOptions& o = GraphicsSettings::current;
  o.fullscreen = Screen::fullScreen;
  for (int i = 0; i < kPartCount; ++i) {
    ListButton* list = selectors[static_cast<size_t>(i)].get();
    const std::string label = PartLabel(static_cast<Part>(i));
    // One step can change two labels, the part's own and the preset's; the others match shown_ and
    // are left untouched. A missing selector is not recorded as shown.
    if (!list || label == shown_[static_cast<size_t>(i)]) continue;
    shown_[static_cast<size_t>(i)] = label;
    list->SetLabel(label, false);
  }
  if (ToggleSpriteButton* s = vsyncSwitch.get()) s->SetStateSprite(o.vsync);
  if (ToggleSpriteButton* s = fullscreenSwitch.get()) s->SetStateSprite(o.fullscreen);
  if (ToggleSpriteButton* s = fpsSwitch.get()) s->SetStateSprite(o.showFps);
}
