// Small pieces the game's menus and HUD are built from in code.
#pragma once

#include <string>

#include "platform/math/Maths.h"
#include "platform/ui/Text.h"

class GameObject;

// A child UI element of `size` placed at `anchor` of its parent, moved by `offset`.
GameObject* Element(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 size, Vector2 offset = {0, 0});
// A panel: `rim` behind a "Background" of `fill` inset by two units, which takes no pointer.
GameObject* RimmedPanel(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 size, Vector2 offset,
                        const Color& rim, const Color& fill);
// A one-line label filling its parent, not a pointer target.
Text* Label(GameObject* parent, const std::string& name, const std::string& s, int size, TextAnchor align,
            const Color& color = Color::White(), FontStyle style = FontStyle::Normal);
