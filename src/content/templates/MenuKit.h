// The pieces every menu page is built from: a rimmed page with a title, menu buttons with
// their gaze bar and sounds, on/off switches, control layouts, reward lines, left/right
// selectors, and the colours they share. The pause menu, the main menu and the hangar use
// the same kit so a page looks and behaves alike wherever it is.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "content/templates/UiStyle.h"
#include "platform/math/Maths.h"

class ButtonSoundConfig;
class CanvasGroup;
class GameObject;
class ListButton;
class RewardItem;
class ToggleSpriteButton;
class UnlockableListButton;
class VR_ButtonDecorator;

namespace MenuKit {
using Sounds = std::shared_ptr<const ButtonSoundConfig>;

using UiStyle::kButton, UiStyle::kButtonHover, UiStyle::kCaption, UiStyle::kDisabled, UiStyle::kFlash,
    UiStyle::kGaze, UiStyle::kLocked, UiStyle::kPanel, UiStyle::kRim;
constexpr float kRowPitch = 64;

// Registers the kit's pictures ("pause/switch_on", "pause/switch_off", "pause/coin",
// "pause/medal", "menu/arrow_left", "menu/arrow_right", "menu/lock").
void RegisterPictures();

// A page: a panel with a light rim and a title, hidden until a menu shows it.
CanvasGroup* Page(GameObject* root, const std::string& name, const std::string& title, Vector2 size,
                  Vector2 offset = {0, 0});
// Row `i` of a page's buttons, from `top` down.
Vector2 Row(int i, float top);
// A menu button: a plate with a label, a gaze bar along its bottom edge, the gaze item and the
// decorator with the shared sounds.
VR_ButtonDecorator* MenuButton(GameObject* page, const std::string& name, const std::string& text, Vector2 offset,
                           const Sounds& sounds, float width = 300);
// A switch: a button whose picture is the on/off track at its right end, label on the left.
ToggleSpriteButton* Switch(GameObject* page, const std::string& name, const std::string& text, Vector2 offset,
                           const Sounds& sounds);
// Links a column's buttons up and down, wrapping at both ends.
void LinkColumn(const std::vector<VR_ButtonDecorator*>& column);
// A picture of one control layout: lines of "control - action".
CanvasGroup* Binding(GameObject* page, const std::string& name, const std::vector<std::string>& lines, bool shown,
                     Vector2 offset = {0, -60}, Vector2 size = {460, 150});
// A reward line: an icon and "<n> Coins".
RewardItem* Reward(GameObject* parent, const std::string& name, const char* picture, float y);

// A selector row: a caption on the left, then a left arrow, the label (over an optional
// picture) and a right arrow. The arrows link to each other sideways.
ListButton* Selector(GameObject* page, const std::string& name, const std::string& caption, Vector2 offset,
                     const Sounds& sounds, bool withPicture = false);
// The same with an unlock button (a padlock) after the right arrow.
UnlockableListButton* UnlockableSelector(GameObject* page, const std::string& name, const std::string& caption,
                                         Vector2 offset, const Sounds& sounds, bool withPicture = true);
}  // namespace MenuKit
