// The settings' two remapping pages, "MOUSE AND KEYBOARD" and "GAMEPAD": the table of actions
// and their slots on the left, the tuning, restore defaults and back on the right, and a hint
// line under the table. Built hidden-to-be like every page; the main menu shows them.
#pragma once

#include <memory>

#include "input/PlayerControls.h"

class ButtonSoundConfig;
class ControlsPage;
class GameObject;
class VR_ButtonDecorator;

struct ControlsPageParts {
  ControlsPage* page = nullptr;  // on the page's panel
  VR_ButtonDecorator* back = nullptr;  // for the menu to bind
};

ControlsPageParts BuildControlsPage(GameObject* canvasRoot, PlayerControls::Device device,
                                    const std::shared_ptr<const ButtonSoundConfig>& sounds);
