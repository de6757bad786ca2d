// A small software painter for the pictures the game makes at start-up (emblems, icons,
// thumbnails): filled polygons, circles and rings with 4×4 supersampled edges, painted over
// each other into an RGBA image.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/Maths.h"

class Texture;

class Canvas2D {
 public:
  Canvas2D(int width, int height, Color background = Color::Clear());

  // Coordinates are in 0..1 across the picture, y up.
  void Polygon(const std::vector<Vector2>& points, const Color& c);
  void Circle(Vector2 centre, float radius, const Color& c);
  void Ring(Vector2 centre, float inner, float outer, const Color& c);
  void Rect(Vector2 min, Vector2 max, const Color& c);
  // A regular star with `points` tips.
  void Star(Vector2 centre, float outer, float inner, int points, float rotationDegrees, const Color& c);
  // Filled triangles, e.g. a model's faces seen from above.
  void Triangle(Vector2 a, Vector2 b, Vector2 c, const Color& col);

  std::shared_ptr<Texture> ToTexture(bool mipmaps = true) const;
  Color Pixel(int x, int y) const;
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  template <class Inside>
  void Fill(Vector2 min, Vector2 max, const Color& c, Inside inside);
  int width_, height_;
  std::vector<Color> pixels_;
};
