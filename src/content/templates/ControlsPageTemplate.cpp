/*
 * Builds a remapping page for either device with the same code, in three passes. The first lays
 * out the table, one row per action, and records each row's buttons and labels in the
 * ControlsPage. The second stacks the tuning controls and notes each one's height. The last links
 * all the buttons for gamepad steps, which has to wait until both sides exist, because rows point
 * to later rows and across to the tuning. The links need at least one action, and at least one
 * slot in every row.
 */
#include "content/templates/ControlsPageTemplate.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/templates/MenuKit.h"
#include "content/templates/UiKit.h"
#include "input/ToggleSpriteButton.h"
#include "input/VR_ButtonDecorator.h"
#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/ControlsPage.h"
#include "ui/ListButton.h"

namespace {
using namespace MenuKit;
using Device = PlayerControls::Device;

const Vector2 kPageSize{1060, 540};
const Vector2 kPageOffset{0, -40};  // the title and currency are hidden in the settings
// Centre of the first row, measured from the page's centre with y upwards; row r lies at 150 - 36
// * r.
constexpr float kTableTop = 150;
constexpr float kTablePitch = 36;
// Leaves a gap of 3 between rows that are 36 apart.
constexpr float kSlotHeight = 33;
constexpr float kSlotWidth = 184;
constexpr float kCaptionX = -505;  // left edge of the action names
// Slot centres; 194 apart with a width of 184 leaves a gap of 10.
const float kSlotX[PlayerControls::kSlots] = {-150, 44};
constexpr float kRightX = 330;  // the tuning column

VR_ButtonDecorator* Slot(GameObject* page, const std::string& name, Vector2 at, float width, const Sounds& sounds) {
  VR_ButtonDecorator* b = MenuButton(page, name, "", at, sounds, width);
  // Set after MenuButton, which is given a width but no height, so that the button fits the
  // table's pitch.
  RectTransform::Of(*b->gameObject()).sizeDelta = {width, kSlotHeight};
  return b;
}

Text* SlotLabel(VR_ButtonDecorator* slot, const std::string& name) {
  Text* t = Label(slot->gameObject(), name + " Label", "", 20, TextAnchor::MiddleCenter);
  // A slot is one line high, so a long name must not break onto a second.
  t->wrap = false;
  return t;
}

Text* Caption(GameObject* page, const std::string& name, const std::string& text, Vector2 at, float width, TextAnchor align,
              int size = 20) {
  GameObject* box = Element(page, name, {0.5f, 0.5f}, {width, 30}, at);
  return Label(box, name + " Text", text, size, align, kCaption);
}

// The nearer of a column's buttons to height `y`.
VR_ButtonDecorator* Nearest(const std::vector<std::pair<float, VR_ButtonDecorator*>>& column, float y) {
  // Stays null for an empty column; on a tie the earlier entry wins, because the comparison is
  // strict.
  VR_ButtonDecorator* best = nullptr;
  float distance = 1e9f;
  for (const auto& [at, b] : column)
    if (std::fabs(at - y) < distance) {
      distance = std::fabs(at - y);
      best = b;
    }
  return best;
}
}  // namespace

ControlsPageParts BuildControlsPage(GameObject* canvasRoot, Device device, const Sounds& sounds) {
  const bool keys = device == Device::Keyboard;
  const std::string prefix = keys ? "Keyboard" : "Gamepad";
  CanvasGroup* group = Page(canvasRoot, keys ? "CG_KeyboardSettings" : "CG_GamepadSettings",
                            keys ? "MOUSE AND KEYBOARD" : "GAMEPAD", kPageSize, kPageOffset);
  GameObject* p = group->gameObject();
  auto* page = p->AddComponent<ControlsPage>();
  page->device = device;
  page->page = group;

  // The table: an action per row, its slots beside it.
  const auto& actions = PlayerControls::Actions(device);
  // From the left edge of the names to the right edge of the second slot: 44 + 92 + 505 = 641.
  const float tableWidth = kSlotX[1] + kSlotWidth / 2 - kCaptionX;
  Caption(p, prefix + " Heading Action", "Action", {kCaptionX + 110, kTableTop + 34}, 220, TextAnchor::MiddleLeft, 18);
  Caption(p, prefix + " Heading Slots", keys ? "Keys" : "Buttons and sticks", {(kSlotX[0] + kSlotX[1]) / 2, kTableTop + 34},
          2 * kSlotWidth, TextAnchor::MiddleCenter, 18);
  for (size_t r = 0; r < actions.size(); ++r) {
    const PlayerControls::Action& a = actions[r];
    const float y = kTableTop - static_cast<float>(r) * kTablePitch;
    ControlsPage::Row row;
    // The row keeps a pointer into the action list, so that list has to outlive the page.
    row.action = &a;
    Caption(p, prefix + " " + a.label, a.label, {kCaptionX + 120, y}, 240, TextAnchor::MiddleLeft);
    const size_t slots = PlayerControls::SlotCount(a);
    for (size_t s = 0; s < slots; ++s) {
      // A single slot spans both columns.
      const float x = slots == 1 ? (kSlotX[0] + kSlotX[1]) / 2 : kSlotX[s];
      // 44 + 150 + 184 = 378, from the left edge of the first slot to the right edge of the
      // second.
      const float width = slots == 1 ? kSlotX[1] - kSlotX[0] + kSlotWidth : kSlotWidth;
      const std::string name = prefix + " " + a.label + " " + std::to_string(s + 1);
      VR_ButtonDecorator* b = Slot(p, name, {x, y}, width, sounds);
      row.slots.push_back(b);
      row.labels.push_back(SlotLabel(b, name));
    }
    page->rows.push_back(std::move(row));
  }
  // Lies at 150 - 378 = -228. A tenth row at -174 stays clear of it; an eleventh at -210 would run
  // into it.
  page->hint = Caption(p, prefix + " Hint", "", {kCaptionX + tableWidth / 2, kTableTop - 10.5f * kTablePitch}, tableWidth,
                       TextAnchor::MiddleCenter);

  // The tuning column.
  std::vector<std::pair<float, VR_ButtonDecorator*>> right;
  // Runs down the column as controls are added. Each control also goes into `right` with its
  // height, from top to bottom, because the links below follow that order.
  float y = kTableTop - 4;
  page->invertY = Switch(p, prefix + " Invert", keys ? "Invert mouse Y" : "Invert stick Y", {kRightX, y}, sounds);
  right.push_back({y, page->invertY.get()});
  // Each call moves y down by 90, so the order of calls is the order on the page: the first
  // selector lies at 56, the second at -34.
  auto selector = [&](const std::string& name, const std::string& caption) {
    y -= 50;
    Caption(p, name + " Caption", caption, {kRightX, y}, 360, TextAnchor::MiddleCenter);
    y -= 40;
    ListButton* l = Selector(p, name, "", {kRightX - 48, y}, sounds);
    // Only the left arrow stands for the selector in the column; the right arrow gets its links at
    // the end.
    right.push_back({y, l->leftArrowBtn.get()});
    return l;
  };
  page->sensitivity = selector(prefix + " Sensitivity", keys ? "Mouse sensitivity" : "Stick sensitivity");
  if (!keys) page->deadZone = selector(prefix + " Dead Zone", "Stick dead zone");
  // What the mouse does is fixed; said where the pad page has its dead zone.
  if (keys)
    Binding(p, "Mouse Layout",
            {"Mouse - steer", "Left button - main weapon", "Right button - second weapon", "Escape - pause, and back"}, true,
            {kRightX + 6, y - 104}, {340, 4 * 29.0f});
  // A fixed height, so these buttons sit alike on both pages whether there are one or two
  // selectors.
  y = -150;
  page->restoreDefaults = MenuButton(p, prefix + " Restore", "Restore Defaults", {kRightX, y}, sounds, 300);
  right.push_back({y, page->restoreDefaults.get()});
  y -= kRowPitch;
  VR_ButtonDecorator* back = MenuButton(p, prefix + " Back", "Back", {kRightX, y}, sounds, 300);
  right.push_back({y, back});

  // Gamepad steps: up and down each column (wrapping), sideways between slots and across
  // to the tuning at about the same height.
  std::vector<VR_ButtonDecorator*> column;
  for (const auto& [at, b] : right) column.push_back(b);
  LinkColumn(column);
  const size_t n = page->rows.size();
  for (size_t r = 0; r < n; ++r) {
    const auto& slots = page->rows[r].slots;
    const float rowY = kTableTop - static_cast<float>(r) * kTablePitch;
    for (size_t s = 0; s < slots.size(); ++s) {
      VR_ButtonDecorator* b = slots[s].get();
      // Adding n before taking 1 away keeps the unsigned value from going below zero: with 10
      // rows, row 0 steps up to row 9.
      const auto& up = page->rows[(r + n - 1) % n].slots;
      const auto& down = page->rows[(r + 1) % n].slots;
      // Keeps to the same slot column where the next row has one; from a second slot, a
      // single-slot row gives its only button.
      b->myNav.upButton = up[std::min(s, up.size() - 1)];
      b->myNav.downButton = down[std::min(s, down.size() - 1)];
      b->myNav.leftButton = s > 0 ? slots[s - 1].get() : nullptr;
      b->myNav.rightButton = s + 1 < slots.size() ? slots[s + 1].get() : Nearest(right, rowY);
    }
  }
  for (const auto& [at, b] : right) {
    // The way back to the table, as the nearest row: a selector at 56 gives 94 / 36 = 2.6, so row
    // 3. The clamp keeps controls lower than the table on its last row.
    const float row = std::clamp(std::round((kTableTop - at) / kTablePitch), 0.0f, static_cast<float>(n - 1));
    b->myNav.leftButton = page->rows[static_cast<size_t>(row)].slots.back();
  }
  // A selector's right arrow steps up and down with its left one.
  for (ListButton* l : {page->sensitivity.get(), page->deadZone.get()}) {
    // The keyboard page has no dead zone selector.
    if (!l) continue;
    // Copied from the left arrow, so this has to come after LinkColumn.
    l->rightArrowBtn->myNav.upButton = l->leftArrowBtn->myNav.upButton;
    l->rightArrowBtn->myNav.downButton = l->leftArrowBtn->myNav.downButton;
  }
  return {page, back};
}
