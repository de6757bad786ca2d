// The colours the game's menus, HUD and test pages are drawn in, in one table so that a page
// built anywhere matches the rest and a change of look is made once.
#pragma once

#include "platform/math/Maths.h"

namespace UiStyle {
// Menu pages.
inline constexpr Color kPanel{0.04f, 0.06f, 0.11f, 0.92f};
inline constexpr Color kRim{1, 1, 1, 0.25f};
inline constexpr Color kButton{0.17f, 0.22f, 0.33f, 1};
inline constexpr Color kButtonHover{0.3f, 0.5f, 0.82f, 1};  // the selected button must stand out for a gamepad
inline constexpr Color kDisabled{0.3f, 0.32f, 0.38f, 1};
inline constexpr Color kGaze{0.35f, 0.85f, 1.0f, 1};  // every gaze bar and the reticle
inline constexpr Color kCaption{0.72f, 0.76f, 0.84f, 1};
inline constexpr Color kLocked{0.5f, 0.52f, 0.58f, 1};
inline constexpr Color kFlash{1.0f, 0.85f, 0.3f, 1};

// The match HUD: lighter plates than a menu page, as they sit over the view all match long.
inline constexpr Color kHudPlate{0.03f, 0.05f, 0.09f, 0.62f};
inline constexpr Color kHudRim{1, 1, 1, 0.22f};
inline constexpr Color kHudFigure{1, 1, 1, 1};
inline constexpr Color kEnemy{1.0f, 0.32f, 0.28f, 1};  // alerts and hurt; the sides' colours are SideColours
inline constexpr Color kReady{0.35f, 1.0f, 0.6f, 1};
inline constexpr Color kReload{1.0f, 0.78f, 0.25f, 1};
}  // namespace UiStyle
