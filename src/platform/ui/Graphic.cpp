/*
 * Turns a graphic's corners from element space into output quads, fades its colour by the group's
 * alpha, and tests points against its box.
 */
#include "platform/ui/Graphic.h"

#include "platform/ui/RectTransform.h"

void Graphic::Awake() { RectTransform::Of(*gameObject()); }

RectTransform& Graphic::rectTransform() const { return RectTransform::Of(*gameObject()); }

bool Graphic::HitTest(const UiPlacement& placement, const Vector2& local) const {
  // The pivot is the origin, so a 100 by 40 box with pivot (0.5, 0) starts at (-50, 0).
  const Vector2 lo = -placement.pivot * placement.size;
  return Rect(lo.x, lo.y, placement.size.x, placement.size.y).Contains(local);
}

Color Graphic::DrawColor(float groupAlpha) const {
  return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * groupAlpha};
}

void Graphic::EmitQuad(const UiDrawTarget& target, const Vector2 (&corners)[4], const Vector2 (&uv)[4],
                       const Color& c, const Texture* texture) const {
  UiVertex v[4];
  for (int i = 0; i < 4; ++i) {
    const Vector2 inCanvas = Vector2(target.element.placement.toCanvas * Vector3(corners[i], 1));
    Vector3 out = Vector3(target.canvasToOutput * Vector4(inCanvas, 0, 1));
    // Screen quads are flattened; world quads keep their depth.
    if (target.space == UiSpace::Screen) out.z = 0;
    v[i] = {out, uv[i], c};
  }
  UiDraw::AddQuad(target.space, v, texture, material.get());
}
