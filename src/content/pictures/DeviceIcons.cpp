#include "content/pictures/DeviceIcons.h"

#include <memory>
#include <string>

#include "content/pictures/Canvas2D.h"
#include "platform/core/AssetRegistry.h"
#include "platform/render/Texture.h"

namespace {
constexpr int kSize = 64;
const Color kInk = Color::White();
// Holes are painted in the colour of the plates the icons sit on, so they read at 34 px.
const Color kHole{0.04f, 0.06f, 0.11f, 1};

// A rounded rectangle: a box with a circle at each corner.
void Rounded(Canvas2D& c, Vector2 min, Vector2 max, float r, const Color& col) {
  c.Rect({min.x + r, min.y}, {max.x - r, max.y}, col);
  c.Rect({min.x, min.y + r}, {max.x, max.y - r}, col);
  for (Vector2 p : {Vector2{min.x + r, min.y + r}, Vector2{max.x - r, min.y + r}, Vector2{min.x + r, max.y - r},
                    Vector2{max.x - r, max.y - r}})
    c.Circle(p, r, col);
}

// Upright, with its two buttons split by a line and the wheel between them.
void Mouse(Canvas2D& c) {
  Rounded(c, {0.28f, 0.08f}, {0.72f, 0.9f}, 0.2f, kInk);
  c.Rect({0.28f, 0.55f}, {0.72f, 0.585f}, kHole);
  c.Rect({0.485f, 0.585f}, {0.515f, 0.9f}, kHole);
  Rounded(c, {0.465f, 0.64f}, {0.535f, 0.8f}, 0.03f, kHole);
}

// A pad with two grips, a cross on the left and four face buttons on the right.
void Gamepad(Canvas2D& c) {
  Rounded(c, {0.06f, 0.36f}, {0.94f, 0.74f}, 0.14f, kInk);
  c.Circle({0.22f, 0.34f}, 0.15f, kInk);  // grips
  c.Circle({0.78f, 0.34f}, 0.15f, kInk);
  c.Rect({0.17f, 0.52f}, {0.35f, 0.58f}, kHole);  // cross
  c.Rect({0.23f, 0.46f}, {0.29f, 0.64f}, kHole);
  c.Circle({0.72f, 0.63f}, 0.04f, kHole);  // face buttons
  c.Circle({0.72f, 0.47f}, 0.04f, kHole);
  c.Circle({0.64f, 0.55f}, 0.04f, kHole);
  c.Circle({0.80f, 0.55f}, 0.04f, kHole);
}

// A visor seen from the front: two lenses, the strap running off both sides.
void Headset(Canvas2D& c) {
  c.Rect({0.0f, 0.54f}, {1.0f, 0.66f}, kInk);  // strap
  Rounded(c, {0.1f, 0.24f}, {0.9f, 0.8f}, 0.14f, kInk);
  c.Circle({0.32f, 0.52f}, 0.13f, kHole);  // lenses
  c.Circle({0.68f, 0.52f}, 0.13f, kHole);
  c.Polygon({{0.4f, 0.24f}, {0.6f, 0.24f}, {0.55f, 0.36f}, {0.45f, 0.36f}}, kHole);  // the nose's notch
}

void Register(const std::string& id, void (*paint)(Canvas2D&)) {
  AssetRegistry<Texture>::RegisterFactory(id, [id, paint] {
    Canvas2D canvas(kSize, kSize);
    paint(canvas);
    auto t = canvas.ToTexture();
    t->name = id;
    return t;
  });
}
}  // namespace

void RegisterDeviceIcons() {
  Register("icon/device_mouse", Mouse);
  Register("icon/device_gamepad", Gamepad);
  Register("icon/device_headset", Headset);
}
