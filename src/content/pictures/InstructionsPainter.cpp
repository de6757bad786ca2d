/*
 * Turns shapes given in pixels into polygons and rectangles in the canvas's 0..1 space, and
 * composites text on top at the end. Shapes go to the canvas in call order, curved ones as
 * polygons whose corner count grows with their radius. Text does not touch the canvas: it works
 * out where the baseline starts and queues the words, and TextBlock feeds it one line at a time.
 * ToTexture then copies the canvas pixels and blends the queued words over the copy, glyph by
 * glyph from the font's atlas, so words cover shapes drawn after them too. It changes neither the
 * canvas nor the queue.
 */
#include "content/pictures/InstructionsPainter.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Texture.h"

namespace {
// Enough sides that no edge strays half a pixel from the true curve; filling costs time in
// proportion to the sides, so no more.
int Segments(float radius) { return std::clamp(static_cast<int>(std::sqrt(std::max(radius, 0.0f)) * 3.2f), 16, 56); }

// The larger radius sets the corner count for the whole outline: 100 gives 32 corners, 25 or less
// gives 16. The first point lies at angle 0 and is not repeated at the end, which Ring has to make
// up for.
std::vector<Vector2> EllipsePoints(Vector2 centre, Vector2 radii) {
  const int n = Segments(std::max(radii.x, radii.y));
  std::vector<Vector2> pts;
  pts.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const float a = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(n);
    pts.push_back(centre + Vector2(std::cos(a) * radii.x, std::sin(a) * radii.y));
  }
  return pts;
}
}  // namespace

InstructionsPainter::InstructionsPainter(int width, int height, Color background)
    : canvas_(width, height, background) {}

// Each axis is divided by its own size, so equal pixel distances stay equal on a picture that is
// not square. On a 200 by 100 canvas, (50, 50) becomes (0.25, 0.5).
Vector2 InstructionsPainter::N(Vector2 p) const {
  return {p.x / static_cast<float>(canvas_.width()), p.y / static_cast<float>(canvas_.height())};
}

void InstructionsPainter::Polygon(const std::vector<Vector2>& points, const Color& c) {
  std::vector<Vector2> n;
  n.reserve(points.size());
  for (const Vector2& p : points) n.push_back(N(p));
  canvas_.Polygon(n, c);
}

void InstructionsPainter::Rect(Vector2 min, Vector2 max, const Color& c) { canvas_.Rect(N(min), N(max), c); }

void InstructionsPainter::RoundRect(Vector2 min, Vector2 max, float radius, const Color& c) {
  // A radius beyond half the shorter side would make opposite corners cross, so it is cut: a 100
  // by 40 panel asked for 50 gets 20 and becomes a pill.
  radius = std::min({radius, 0.5f * (max.x - min.x), 0.5f * (max.y - min.y)});
  const int arc = std::clamp(static_cast<int>(std::sqrt(std::max(radius, 0.0f)) * 1.6f), 2, 10);
  // Three bands and four corner pieces: filling tests every sample of a shape's box against
  // every edge, so a big panel is far cheaper in pieces. The seams sit on whole pixels, where
  // no sample falls, so a translucent panel shows none.
  const float xl = std::round(min.x + radius), xr = std::round(max.x - radius);
  const float yb = std::round(min.y + radius), yt = std::round(max.y - radius);
  // Small radii and shapes without room for a middle band, such as that pill, where the rounded yb
  // and yt meet, drop through to the single outline below.
  if (radius >= 1 && xl < xr && yb < yt) {
    Rect({xl, min.y}, {xr, max.y}, c);
    Rect({min.x, yb}, {xl, yt}, c);
    Rect({xr, yb}, {max.x, yt}, c);
    const Vector2 centres[4] = {{xr, yt}, {xl, yt}, {xl, yb}, {xr, yb}};
    // Rounding the seams moves the corner centres, so each corner takes its radii from the seam to
    // the true edge. With min.x at 10.3 and radius 8, xl is 18 and the left radius 7.7, which
    // still ends the arc at 10.3.
    const Vector2 radii[4] = {
        {max.x - xr, max.y - yt}, {xl - min.x, max.y - yt}, {xl - min.x, yb - min.y}, {max.x - xr, yb - min.y}};
    // Corner k sweeps the quarter turn that starts at k times 90 degrees, so the centres must stay
    // in the order top right, top left, bottom left, bottom right.
    for (int corner = 0; corner < 4; ++corner) {
      std::vector<Vector2> pts{centres[corner]};
      for (int i = 0; i <= arc; ++i) {
        const float a =
            0.5f * Mathf::PI * (static_cast<float>(corner) + static_cast<float>(i) / static_cast<float>(arc));
        pts.push_back(centres[corner] + Vector2(std::cos(a) * radii[corner].x, std::sin(a) * radii[corner].y));
      }
      Polygon(pts, c);
    }
    return;
  }
  const Vector2 centres[4] = {{max.x - radius, max.y - radius},
                              {min.x + radius, max.y - radius},
                              {min.x + radius, min.y + radius},
                              {max.x - radius, min.y + radius}};
  std::vector<Vector2> pts;
  // The same corner order makes one anticlockwise outline here; the straight sides arise between
  // the end of one arc and the start of the next.
  for (int corner = 0; corner < 4; ++corner)
    for (int i = 0; i <= arc; ++i) {
      const float a = 0.5f * Mathf::PI * (static_cast<float>(corner) + static_cast<float>(i) / static_cast<float>(arc));
      pts.push_back(centres[corner] + Vector2(std::cos(a), std::sin(a)) * radius);
    }
  Polygon(pts, c);
}

void InstructionsPainter::Circle(Vector2 centre, float radius, const Color& c) { Ellipse(centre, {radius, radius}, c); }

void InstructionsPainter::Ellipse(Vector2 centre, Vector2 radii, const Color& c) {
  Polygon(EllipsePoints(centre, radii), c);
}

void InstructionsPainter::Ring(Vector2 centre, float inner, float outer, const Color& c) {
  // One outline that runs round the outside, crosses in and runs back round the hole: the
  // crossing is walked both ways, so the even-odd fill leaves the hole empty.
  std::vector<Vector2> pts = EllipsePoints(centre, {outer, outer});
  // Repeating the first point closes the outer loop at angle 0. The hole is closed at the same
  // angle, so the way in and the way back run along the same line.
  pts.push_back(pts.front());
  std::vector<Vector2> hole = EllipsePoints(centre, {inner, inner});
  hole.push_back(hole.front());
  pts.insert(pts.end(), hole.rbegin(), hole.rend());
  Polygon(pts, c);
}

void InstructionsPainter::Line(Vector2 a, Vector2 b, float width, const Color& c) {
  const Vector2 d = b - a;
  const float len = glm::length(d);
  // With no direction to divide by, a stroke of almost no length becomes a dot as wide as the
  // stroke.
  if (len < 1e-4f) {
    Circle(a, width * 0.5f, c);
    return;
  }
  // Both vectors are half a width long, one across the stroke and one along it. From (0,0) to
  // (10,0) at width 4 they are (0,2) and (2,0), so the first cap runs (10,2), (12,0), (10,-2) and
  // the second returns through (-2,0). The stroke thus reaches half a width past both ends.
  const Vector2 side = Vector2(-d.y, d.x) * (0.5f * width / len);
  const Vector2 along = d * (0.5f * width / len);
  // Round ends drawn as part of one outline, so a translucent stroke has no darker overlaps.
  std::vector<Vector2> pts;
  constexpr int kCap = 8;
  for (int i = 0; i <= kCap; ++i) {
    const float t = Mathf::PI * static_cast<float>(i) / kCap;
    pts.push_back(b + side * std::cos(t) + along * std::sin(t));
  }
  for (int i = 0; i <= kCap; ++i) {
    const float t = Mathf::PI * static_cast<float>(i) / kCap;
    pts.push_back(a - side * std::cos(t) - along * std::sin(t));
  }
  Polygon(pts, c);
}

void InstructionsPainter::Arrow(Vector2 from, Vector2 to, float width, const Color& c) {
  const Vector2 d = to - from;
  const float len = glm::length(d);
  if (len < 1e-4f) return;
  const Vector2 dir = d / len, side{-dir.y, dir.x};
  // The head is 3.2 widths long but at most 60 percent of the arrow, which leaves a short arrow
  // some shaft. At width 10 and length 100 the head is 32, and the shaft runs half a width into it
  // so that no gap shows at the join.
  const float head = std::min(width * 3.2f, len * 0.6f);
  const Vector2 base = to - dir * head;
  Line(from, base + dir * (width * 0.5f), width, c);
  Polygon({to, base + side * (head * 0.75f), base - side * (head * 0.75f)}, c);
}

void InstructionsPainter::Gradient(const Color& bottom, const Color& top) {
  constexpr int kBands = 96;
  const float h = static_cast<float>(canvas_.height()), w = static_cast<float>(canvas_.width());
  for (int i = 0; i < kBands; ++i) {
    const float y0 = h * static_cast<float>(i) / kBands, y1 = h * static_cast<float>(i + 1) / kBands;
    // Each band takes the colour at its middle, hence the half step. Opaque colours cover all
    // shapes drawn earlier, so the gradient belongs first.
    Rect({0, y0}, {w, y1}, Color::Lerp(bottom, top, (static_cast<float>(i) + 0.5f) / kBands));
  }
}

void InstructionsPainter::Text(const std::string& text, Vector2 at, float size, const Color& c, TextAlign align,
                               FontStyle style) {
  if (align != TextAlign::Left) {
    const float w = TextWidth(text, size, style);
    // Moves the anchor back to the left end of the baseline: a 120 pixel word centred at x 200
    // starts at 140.
    at.x -= align == TextAlign::Center ? 0.5f * w : w;
  }
  words_.push_back({text, at, std::max(1, static_cast<int>(std::lround(size))), c, style});
}

// Rounds the size as Text does, so that the measured width fits the atlas size used for drawing.
// Without a font the width is 0, which leaves aligned text unshifted.
float InstructionsPainter::TextWidth(const std::string& text, float size, FontStyle style) const {
  Font* f = Font::Get(style);
  return f ? f->MeasureWidth(text, std::round(size)) : 0.0f;
}

int InstructionsPainter::TextBlock(const std::string& text, Vector2 at, float size, float maxWidth, float lineHeight,
                                   const Color& c, FontStyle style) {
  int lines = 0;
  std::string line;
  auto flush = [&] {
    if (line.empty()) return;
    Text(line, at - Vector2(0, lineHeight * static_cast<float>(lines)), size, c, TextAlign::Left, style);
    ++lines;
    line.clear();
  };
  size_t i = 0;
  while (i < text.size()) {
    size_t end = text.find(' ', i);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(i, end - i);
    const std::string joined = line.empty() ? word : (line + ' ').append(word);
    // The line is broken before the word that would overflow. The check for an empty line lets a
    // word wider than maxWidth stand alone and overrun, as words are not split.
    if (!line.empty() && TextWidth(joined, size, style) > maxWidth) {
      flush();
      line = word;
    } else {
      line = joined;
    }
    // Steps over the space; after the last word this passes the end of the text and stops the
    // loop.
    i = end + 1;
  }
  flush();
  return lines;
}

std::shared_ptr<Texture> InstructionsPainter::ToTexture() const {
  const int w = canvas_.width(), h = canvas_.height();
  std::vector<uint8_t> px = canvas_.ToTexture(false)->pixels();
  for (const Words& words : words_) {
    Font* font = Font::Get(words.style);
    if (!font) continue;  // no font on this system: the shapes still carry the picture
    const auto atlas = font->Atlas(words.size);
    const Texture& sheet = *atlas->texture;
    const int aw = sheet.width(), ah = sheet.height();
    const std::vector<uint8_t>& glyphPx = sheet.pixels();
    const auto size = static_cast<float>(words.size);
    float pen = words.at.x;
    uint32_t previous = 0;
    for (size_t i = 0; i < words.text.size();) {
      // Moves i past the whole code point, which is why the loop header has no step of its own.
      const uint32_t cp = Font::NextCodepoint(words.text, i);
      if (previous) pen += font->Kerning(previous, cp, size);
      previous = cp;
      const Glyph& g = atlas->Get(cp);
      // The atlas is baked at this very size: glyph texels map one to one onto pixels.
      const int dx = static_cast<int>(std::lround(pen + g.x0)), dy = static_cast<int>(std::lround(words.at.y + g.y0));
      // The glyph's texture coordinates are fractions of the sheet; multiplying by its size and
      // rounding gives back whole texels.
      const int sx = static_cast<int>(std::lround(g.u0 * static_cast<float>(aw)));
      const int sy = static_cast<int>(std::lround(g.v0 * static_cast<float>(ah)));
      const int gw = static_cast<int>(std::lround((g.u1 - g.u0) * static_cast<float>(aw)));
      const int gh = static_cast<int>(std::lround((g.v1 - g.v0) * static_cast<float>(ah)));
      for (int y = 0; y < gh; ++y) {
        const int ty = dy + y;
        // Clips to the picture as well as the sheet, so words may hang over an edge without
        // writing outside px.
        if (ty < 0 || ty >= h || sy + y >= ah) continue;
        for (int x = 0; x < gw; ++x) {
          const int tx = dx + x;
          if (tx < 0 || tx >= w || sx + x >= aw) continue;
          // The glyph's shape is read from the alpha byte, the fourth of each texel, and scaled by
          // the text colour's own alpha.
          const float cover =
              glyphPx[(static_cast<size_t>(sy + y) * static_cast<size_t>(aw) + static_cast<size_t>(sx + x)) * 4 + 3] /
              255.0f * words.color.a;
          if (cover <= 0) continue;
          uint8_t* d = &px[(static_cast<size_t>(ty) * static_cast<size_t>(w) + static_cast<size_t>(tx)) * 4];
          const float rgb[3] = {words.color.r, words.color.g, words.color.b};
          // Ordinary blending by coverage: white at cover 0.5 over a channel of 100 gives 127.5 +
          // 50, rounded to 178. The alpha below follows the same rule, so an opaque background
          // stays at 255.
          for (int k = 0; k < 3; ++k)
            d[k] = static_cast<uint8_t>(
                std::lround(std::clamp(rgb[k], 0.0f, 1.0f) * 255.0f * cover + d[k] * (1.0f - cover)));
          d[3] = static_cast<uint8_t>(std::lround(255.0f * cover + d[3] * (1.0f - cover)));
        }
      }
      pen += font->Advance(cp, size);
    }
  }
  return Texture::Create(w, h, std::move(px), true);
}
