/*
 * Lays out the graphics settings panel and wires its focus links by hand. Rows are created from
 * the top down, because each selector is linked to the one before it. The switches and Back come
 * next, and the last links close the column into a ring. The controls are also stored in the
 * GraphicsMenu, which is returned with its selectors, switches and Back button set.
 */
#include "content/templates/GraphicsPage.h"

#include "content/templates/MenuKit.h"
#include "input/ToggleSpriteButton.h"
#include "input/VR_ButtonDecorator.h"
#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "ui/GraphicsMenu.h"
#include "ui/ListButton.h"

namespace {
using namespace MenuKit;

constexpr float kSelectorTop = 178;  // the first row just under the title
// Six selectors run from 178 down to 178 - 5 * 58 = -112. The switch rows follow at -176 and -234,
// worked out from a literal 6 that has to match the number of selectors.
constexpr float kSelectorPitch = 58;
constexpr float kSwitchColumn = 186;  // half the distance between the two columns' centres

// Sets both directions at once and overwrites whatever link was there before.
void LinkDown(VR_ButtonDecorator* from, VR_ButtonDecorator* to) {
  from->myNav.downButton = to;
  to->myNav.upButton = from;
}

// Left and right both lead to the other control, so a two-button row wraps either way.
void LinkAcross(VR_ButtonDecorator* a, VR_ButtonDecorator* b) {
  a->myNav.rightButton = a->myNav.leftButton = b;
  b->myNav.rightButton = b->myNav.leftButton = a;
}
}  // namespace

GraphicsMenu* BuildGraphicsPage(GameObject* canvasRoot, const std::shared_ptr<const ButtonSoundConfig>& sounds) {
  CanvasGroup* group = Page(canvasRoot, "CG_GraphicsSettings", "GRAPHICS", {760, 560}, {0, -70});
  GameObject* g = group->gameObject();
  auto* menu = g->AddComponent<GraphicsMenu>();
  menu->page = group;
  struct Row {
    GraphicsMenu::Part part;
    const char* name;
    const char* caption;
  };
  const Row rows[] = {
      {GraphicsMenu::Part::Preset, "Graphics Preset", "Preset"},
      {GraphicsMenu::Part::Resolution, "Resolution Scale", "Resolution"},
      {GraphicsMenu::Part::AntiAliasing, "Anti-aliasing", "Anti-aliasing"},
      {GraphicsMenu::Part::DrawDistance, "Draw Distance", "Draw distance"},
      {GraphicsMenu::Part::Clouds, "Cloud Density", "Clouds"},
      {GraphicsMenu::Part::Effects, "Effect Density", "Effects"},
  };
  ListButton* previous = nullptr;
  ListButton* first = nullptr;
  // The table is read by position up to kPartCount, so a new part needs a row here too.
  for (int i = 0; i < GraphicsMenu::kPartCount; ++i) {
    const Row& r = rows[i];
    ListButton* list =
        Selector(g, r.name, r.caption, {0, kSelectorTop - static_cast<float>(i) * kSelectorPitch}, sounds);
    // Stored by part and not by row, so reordering the table moves a selector on screen without
    // changing its setting.
    menu->selectors[static_cast<size_t>(r.part)] = list;
    if (previous) {
      LinkDown(previous->leftArrowBtn.get(), list->leftArrowBtn.get());
      LinkDown(previous->rightArrowBtn.get(), list->rightArrowBtn.get());
    } else {
      first = list;
    }
    previous = list;
  }

  // Two columns below: vsync and fullscreen, then the counter and Back.
  const float switchRow = kSelectorTop - 6 * kSelectorPitch - 6, lastRow = switchRow - 58;
  ToggleSpriteButton* vsync = Switch(g, "VSync", "V-Sync", {-kSwitchColumn, switchRow}, sounds);
  ToggleSpriteButton* fullscreen = Switch(g, "Fullscreen", "Fullscreen", {kSwitchColumn, switchRow}, sounds);
  ToggleSpriteButton* fps = Switch(g, "FPS Counter", "FPS Counter", {-kSwitchColumn, lastRow}, sounds);
  VR_ButtonDecorator* back = MenuButton(g, "Graphics Back", "Back", {kSwitchColumn, lastRow}, sounds, 360);
  menu->vsyncSwitch = vsync;
  menu->fullscreenSwitch = fullscreen;
  menu->fpsSwitch = fps;
  menu->backButton = back;

  // The two arrow columns carry on into the two switch columns: left arrows above V-Sync, right
  // arrows above Fullscreen.
  LinkDown(previous->leftArrowBtn.get(), vsync);
  LinkDown(previous->rightArrowBtn.get(), fullscreen);
  LinkAcross(vsync, fullscreen);
  LinkAcross(fps, back);
  LinkDown(vsync, fps);
  LinkDown(fullscreen, back);
  // From the bottom round to the top, as a column wraps.
  fps->myNav.downButton = first->leftArrowBtn;
  back->myNav.downButton = first->rightArrowBtn;
  first->leftArrowBtn->myNav.upButton = fps;
  first->rightArrowBtn->myNav.upButton = back;
  return menu;
}
