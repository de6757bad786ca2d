/*
 * Rasterises simple shapes into an array of float colours and converts the result to an 8-bit
 * texture. Shapes are given in canvas fractions, 0 to 1 on each axis, so on a canvas that is not
 * square a circle comes out stretched. Every shape ends in Fill, with a bounding box and a test
 * for whether a point is inside. Later shapes blend over earlier ones, so the order of drawing is
 * the order of layers.
 */
#include "content/pictures/Canvas2D.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Texture.h"

namespace {
// Gives 16 tests per pixel, so edge coverage moves in steps of 1/16; the cost grows with the
// square of this number.
constexpr int kSamples = 4;  // per axis

// Even-odd test: counts the edges crossed by a ray from p towards +x, so concave outlines work in
// either winding.
bool InsidePolygon(const std::vector<Vector2>& pts, Vector2 p) {
  bool inside = false;
  for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
    const Vector2& a = pts[i];
    const Vector2& b = pts[j];
    // The two comparisons differ only when a.y and b.y do, so the division is never by zero, and a
    // corner shared by two edges is not counted twice.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}
}  // namespace

Canvas2D::Canvas2D(int width, int height, Color background)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * static_cast<size_t>(height), background) {}

template <class Inside>
void Canvas2D::Fill(Vector2 min, Vector2 max, const Color& c, Inside inside) {
  // The box is widened by a pixel and then clipped to the canvas. A shape wholly outside leaves an
  // empty range and draws nothing.
  int x0 = std::max(0, static_cast<int>(std::floor(min.x * static_cast<float>(width_))) - 1);
  int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(max.x * static_cast<float>(width_))) + 1);
  int y0 = std::max(0, static_cast<int>(std::floor(min.y * static_cast<float>(height_))) - 1);
  int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(max.y * static_cast<float>(height_))) + 1);
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      int hits = 0;
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) {
          Vector2 p{(static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples) / static_cast<float>(width_),
                    (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples) / static_cast<float>(height_)};
          if (inside(p)) ++hits;
        }
      if (hits == 0) continue;
      float cover = static_cast<float>(hits) / (kSamples * kSamples) * c.a;
      Color& dst = pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
      // Blends source over destination with straight alpha. Half coverage of opaque black over
      // opaque white gives mid grey, while over a clear pixel it keeps the pure source colour at
      // alpha 0.5, so edges do not darken.
      float outA = cover + dst.a * (1.0f - cover);
      auto mix = [&](float s, float d) { return outA > 0 ? (s * cover + d * dst.a * (1.0f - cover)) / outA : 0.0f; };
      dst = Color(mix(c.r, dst.r), mix(c.g, dst.g), mix(c.b, dst.b), outA);
    }
  }
}

void Canvas2D::Polygon(const std::vector<Vector2>& pts, const Color& c) {
  if (pts.size() < 3) return;
  Vector2 mn = pts[0], mx = pts[0];
  for (const auto& p : pts) {
    mn = glm::min(mn, p);
    mx = glm::max(mx, p);
  }
  Fill(mn, mx, c, [&](Vector2 p) { return InsidePolygon(pts, p); });
}

void Canvas2D::Triangle(Vector2 a, Vector2 b, Vector2 c, const Color& col) { Polygon({a, b, c}, col); }

void Canvas2D::Circle(Vector2 centre, float r, const Color& c) {
  Fill(centre - Vector2(r), centre + Vector2(r), c, [&](Vector2 p) { return glm::length(p - centre) <= r; });
}

void Canvas2D::Ring(Vector2 centre, float inner, float outer, const Color& c) {
  Fill(centre - Vector2(outer), centre + Vector2(outer), c, [&](Vector2 p) {
    float d = glm::length(p - centre);
    return d <= outer && d >= inner;
  });
}

void Canvas2D::Rect(Vector2 min, Vector2 max, const Color& c) {
  Fill(min, max, c, [&](Vector2 p) { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; });
}

// Corners alternate between the two radii, 180 / points degrees apart: five points give ten
// corners, 36 degrees apart. The first points to +y at zero rotation. Fewer than two points make
// too few corners for Polygon, which then draws nothing.
void Canvas2D::Star(Vector2 centre, float outer, float inner, int points, float rotationDegrees, const Color& c) {
  std::vector<Vector2> pts;
  for (int i = 0; i < points * 2; ++i) {
    float a = (rotationDegrees + 90.0f) * Mathf::Deg2Rad + Mathf::PI * static_cast<float>(i) / static_cast<float>(points);
    float r = i % 2 == 0 ? outer : inner;
    pts.push_back(centre + Vector2(std::cos(a), std::sin(a)) * r);
  }
  Polygon(pts, c);
}

// Coordinates outside the canvas read the nearest edge pixel.
Color Canvas2D::Pixel(int x, int y) const {
  return pixels_[static_cast<size_t>(std::clamp(y, 0, height_ - 1)) * static_cast<size_t>(width_) +
                 static_cast<size_t>(std::clamp(x, 0, width_ - 1))];
}

std::shared_ptr<Texture> Canvas2D::ToTexture(bool mipmaps) const {
  std::vector<uint8_t> rgba(pixels_.size() * 4);
  // Adding 0.5 before the cast rounds to the nearest step, so 0.5 becomes 128.
  auto to8 = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  for (size_t i = 0; i < pixels_.size(); ++i) {
    rgba[i * 4 + 0] = to8(pixels_[i].r);
    rgba[i * 4 + 1] = to8(pixels_[i].g);
    rgba[i * 4 + 2] = to8(pixels_[i].b);
    rgba[i * 4 + 3] = to8(pixels_[i].a);
  }
  return Texture::Create(width_, height_, std::move(rgba), mipmaps);
}
