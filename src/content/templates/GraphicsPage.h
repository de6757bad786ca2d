// The main menu's graphics page, built into the menu's canvas: six selectors (the preset and
// its parts), the vsync, fullscreen and fps counter switches, and Back, linked for a gamepad.
#pragma once

#include <memory>

class ButtonSoundConfig;
class GameObject;
class GraphicsMenu;

// The page's panel (GraphicsMenu::page, "CG_GraphicsSettings") is built shown; the main menu
// hides it at start.
GraphicsMenu* BuildGraphicsPage(GameObject* canvasRoot, const std::shared_ptr<const ButtonSoundConfig>& sounds);
