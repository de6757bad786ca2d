// A painter for pictures with words on them (the fade sphere's control instructions, labels):
// the shape painter in pixel coordinates, so circles stay round on a wide picture, plus text in
// the UI's TrueType font. Text is laid over every shape when the picture is made.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "content/pictures/Canvas2D.h"
#include "platform/math/Maths.h"
#include "platform/ui/Font.h"

class Texture;

enum class TextAlign { Left, Center, Right };

class InstructionsPainter {
 public:
  // Pixel coordinates from the bottom-left corner, y up.
  InstructionsPainter(int width, int height, Color background);

  void Rect(Vector2 min, Vector2 max, const Color& c);
  void RoundRect(Vector2 min, Vector2 max, float radius, const Color& c);
  void Circle(Vector2 centre, float radius, const Color& c);
  void Ellipse(Vector2 centre, Vector2 radii, const Color& c);
  void Ring(Vector2 centre, float inner, float outer, const Color& c);
  void Polygon(const std::vector<Vector2>& points, const Color& c);
  // A stroke with round ends.
  void Line(Vector2 a, Vector2 b, float width, const Color& c);
  // A stroke ending in a filled head at `to`.
  void Arrow(Vector2 from, Vector2 to, float width, const Color& c);
  // A vertical gradient over the whole picture, bottom to top.
  void Gradient(const Color& bottom, const Color& top);

  // `at` is the start of the baseline (its middle or end for the other alignments); `size` is
  // the font's em size in pixels.
  void Text(const std::string& text, Vector2 at, float size, const Color& c, TextAlign align = TextAlign::Left,
            FontStyle style = FontStyle::Normal);
  // Breaks `text` at spaces to fit `maxWidth`, lines `lineHeight` apart going down; returns the
  // number of lines.
  int TextBlock(const std::string& text, Vector2 at, float size, float maxWidth, float lineHeight, const Color& c,
                FontStyle style = FontStyle::Normal);
  float TextWidth(const std::string& text, float size, FontStyle style = FontStyle::Normal) const;

  int width() const { return canvas_.width(); }
  int height() const { return canvas_.height(); }
  std::shared_ptr<Texture> ToTexture() const;

 private:
  struct Words {
    std::string text;
    Vector2 at;
    int size;
    Color color;
    FontStyle style;
  };
  Vector2 N(Vector2 p) const;  // pixels to the canvas's 0..1
  Canvas2D canvas_;
  std::vector<Words> words_;
};
