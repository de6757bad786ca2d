#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Texture.h"

namespace {
// Where a ray from the centre of the square [-1, 1]² at `degrees` leaves it.
Vector2 SquareEdge(float degrees) {
  const Vector2 d{std::cos(degrees * Mathf::Deg2Rad), std::sin(degrees * Mathf::Deg2Rad)};
  return d / std::max(std::abs(d.x), std::abs(d.y));
}

float Cross(const Vector2& a, const Vector2& b) { return a.x * b.y - a.y * b.x; }
}  // namespace

void Image::Draw(const UiDrawTarget& target) {
  const UiPlacement& p = target.element.placement;
  Rect r(-p.pivot.x * p.size.x, -p.pivot.y * p.size.y, p.size.x, p.size.y);
  if (preserveAspect && sprite && sprite->height() > 0 && r.height > 0) {
    const float aspect = static_cast<float>(sprite->width()) / static_cast<float>(sprite->height());
    Vector2 fit = r.width / r.height > aspect ? Vector2(r.height * aspect, r.height) : Vector2(r.width, r.width / aspect);
    r = Rect(r.x + (r.width - fit.x) * p.pivot.x, r.y + (r.height - fit.y) * p.pivot.y, fit.x, fit.y);
  }
  const Color c = DrawColor(target.element.alpha);
  const float amount = type == ImageType::Filled ? Mathf::Clamp01(fillAmount) : 1.0f;
  if (amount <= 0) return;

  Vector2 lo{0, 0}, hi{1, 1};  // the part of the rectangle shown, as fractions
  if (type == ImageType::Filled) {
    if (fillMethod == FillMethod::Radial360) {
      DrawRadial(target, r, c);
      return;
    }
    const int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
    if (fillOrigin == 1) lo[axis] = 1 - amount;
    else hi[axis] = amount;
  }
  const Vector2 a = r.min() + lo * r.size();
  const Vector2 b = r.min() + hi * r.size();
  const Vector2 corners[4] = {a, {b.x, a.y}, b, {a.x, b.y}};
  const Vector2 uv[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
  EmitQuad(target, corners, uv, c, sprite.get());
}

// A fan of triangles from the centre, worked out on the unit square so that an eighth of
// the fill reaches a corner whatever the rectangle's proportions; each triangle goes out as
// a quad whose last two corners coincide.
void Image::DrawRadial(const UiDrawTarget& target, const Rect& r, const Color& c) {
  const float start = -90.0f + 90.0f * static_cast<float>(std::clamp(fillOrigin, 0, 3));
  const float sweep = 360.0f * Mathf::Clamp01(fillAmount) * (fillClockwise ? -1.0f : 1.0f);
  const float end = start + sweep;

  float angles[6];
  int n = 0;
  angles[n++] = start;
  // Corners of the square sit at 45° + k·90°; list those the sweep passes.
  if (sweep < 0) {
    for (float k = std::floor((start - 45.0f) / 90.0f); n < 5; --k) {
      const float corner = 45.0f + 90.0f * k;
      if (corner >= start) continue;
      if (corner <= end) break;
      angles[n++] = corner;
    }
  } else {
    for (float k = std::ceil((start - 45.0f) / 90.0f); n < 5; ++k) {
      const float corner = 45.0f + 90.0f * k;
      if (corner <= start) continue;
      if (corner >= end) break;
      angles[n++] = corner;
    }
  }
  angles[n++] = end;

  auto toRect = [&](const Vector2& unit) { return r.center() + unit * r.size() * 0.5f; };
  auto toUv = [](const Vector2& unit) { return (unit + Vector2(1, 1)) * 0.5f; };
  const Vector2 centre{0, 0};
  for (int i = 0; i + 1 < n; ++i) {
    Vector2 a = SquareEdge(angles[i]);
    Vector2 b = SquareEdge(angles[i + 1]);
    if (Cross(a - centre, b - centre) < 0) std::swap(a, b);  // counter-clockwise
    const Vector2 corners[4] = {toRect(centre), toRect(a), toRect(b), toRect(b)};
    const Vector2 uv[4] = {toUv(centre), toUv(a), toUv(b), toUv(b)};
    EmitQuad(target, corners, uv, c, sprite.get());
  }
}
