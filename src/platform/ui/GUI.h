// Immediate-mode drawing for OnGUI hooks (the radar). Rectangles are in GUI coordinates:
// pixels with the origin at the top left of the view, y down. What is drawn goes to the UI
// draw list as screen quads, over the canvases. The colour and matrix are reset to white and
// identity before each frame's OnGUI pass.
#pragma once

#include "platform/math/Maths.h"
#include "platform/math/Rect.h"

class Texture;

namespace GUI {
extern Color color;     // multiplies every texture drawn
extern Matrix4 matrix;  // applied to GUI coordinates before drawing
// Stretches `image` over `position`; nothing without an image.
void DrawTexture(const Rect& position, const Texture* image);
void ResetState();
}  // namespace GUI

namespace GUIUtility {
// Turns everything drawn after it by `angle` degrees about `pivotPoint` (GUI coordinates);
// with y down, a positive angle turns clockwise on the screen.
void RotateAroundPivot(float angle, const Vector2& pivotPoint);
}  // namespace GUIUtility
