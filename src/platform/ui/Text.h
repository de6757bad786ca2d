// A text label on a canvas: DejaVu Sans at an em size in canvas units, aligned to one of
// nine anchors of its rectangle, on one or more lines ('\n' breaks a line; words wrap at the
// rectangle's width unless wrapping is off). Best fit picks the largest size between
// minSize and maxSize at which the text fits the rectangle. The layout is redone only when
// the text, its settings or the rectangle's size change.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Text : public Graphic {
 public:
  std::string text;
  int fontSize = 14;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;         // break lines at the rectangle's width; off lets lines run past it
  float lineSpacing = 1;    // multiplies the font's line height
  bool bestFit = false;
  int minSize = 10;
  int maxSize = 40;

  Text();
  void Draw(const UiDrawTarget& target) override;

  // Width of the longest line at fontSize without wrapping, in canvas units.
  float preferredWidth() const;
  // Height of the text at fontSize wrapped to the rectangle's current width.
  float preferredHeight() const;
  // The size drawn: fontSize, or the best fit for the rectangle's current size.
  int resolvedFontSize() const;
  // Lines of the current layout for the rectangle's current size.
  int lineCount() const;

 private:
  struct Line {
    size_t begin, end;  // byte range in the text, trailing blanks excluded
    float width;
  };
  struct GlyphQuad {
    Vector2 lo, hi;      // element space
    Vector2 uvLo, uvHi;
  };
  // The settings a layout was made for; a change of any of them redoes it.
  struct Key {
    int fontSize = -1, minSize = 0, maxSize = 0;
    FontStyle style = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true, bestFit = false;
    float lineSpacing = 1;
    Vector2 size{-1, -1}, pivot{0, 0};
    bool operator==(const Key&) const = default;
  };

  Font* font() const;
  void BreakLines(const Font& f, float size, float maxWidth, std::vector<Line>& out) const;
  bool Fits(const Font& f, int size, const Vector2& box) const;
  int FitSize(const Font& f, const Vector2& box) const;
  void EnsureLayout(const Vector2& size, const Vector2& pivot) const;

  mutable Key key_;
  mutable std::string laidOut_;  // the text of the current layout
  mutable int drawnSize_ = 0;
  mutable std::vector<Line> lines_;
  mutable std::vector<GlyphQuad> quads_;
  mutable std::shared_ptr<FontAtlas> atlas_;
};
