/*
 * Turns a label's string into glyph quads and emits them to the UI draw list. Measuring and
 * drawing share one line breaker, which works on byte ranges of the text and leaves the string
 * itself untouched. The finished layout is cached in mutable members and rebuilt when the text or
 * a setting differs from the stored ones, so const queries such as the line count can trigger a
 * rebuild. Drawing then only adds colour and placement to the cached quads.
 */
#include "platform/ui/Text.h"

#include <algorithm>

#include "platform/render/Texture.h"
#include "platform/ui/RectTransform.h"

namespace {
// Column (0 left, 1 centre, 2 right) and row (0 top, 1 middle, 2 bottom) of an anchor.
int Column(TextAnchor a) { return static_cast<int>(a) % 3; }
// The enum's order carries the layout: MiddleRight is 5, giving row 5 / 3 = 1 and column 5 % 3 =
// 2. Reordering TextAnchor breaks both functions.
int Row(TextAnchor a) { return static_cast<int>(a) / 3; }
}  // namespace

Text::Text() {
  lines_.reserve(4);
  quads_.reserve(32);
}

Font* Text::font() const { return Font::Get(fontStyle); }

// Greedy breaking: each pass of the outer loop yields one line. The test is <= so that empty text,
// or text ending in '\n', still gives a final empty line; `next` starts one past the end to stop
// the loop.
void Text::BreakLines(const Font& f, float size, float maxWidth, std::vector<Line>& out) const {
  out.clear();
  const std::string_view s = text;
  size_t begin = 0;
  while (begin <= s.size()) {
    float pen = 0;
    uint32_t previous = 0;
    size_t lastBlank = std::string_view::npos;
    size_t end = s.size(), next = s.size() + 1;
    for (size_t i = begin; i < s.size();) {
      const size_t at = i;
      const uint32_t cp = Font::NextCodepoint(s, i);
      if (cp == '\n') {
        end = at;
        next = i;
        break;
      }
      const float after = pen + (previous ? f.Kerning(previous, cp, size) : 0.0f) + f.Advance(cp, size);
      // Blanks may hang over the edge, since they are trimmed anyway. A word with no blank before
      // it on its line is not split but runs past the width.
      if (wrap && after > maxWidth && cp != ' ' && lastBlank != std::string_view::npos) {
        end = lastBlank;
        // Resuming after the blank always moves forward, even when the blank is the line's first
        // character.
        next = lastBlank + 1;
        break;
      }
      if (cp == ' ') lastBlank = at;
      pen = after;
      previous = cp;
    }
    size_t trimmed = end;
    while (trimmed > begin && s[trimmed - 1] == ' ') --trimmed;
    out.push_back({begin, trimmed, f.MeasureWidth(s.substr(begin, trimmed - begin), size)});
    begin = next;
  }
}

bool Text::Fits(const Font& f, int size, const Vector2& box) const {
  std::vector<Line> lines;
  BreakLines(f, static_cast<float>(size), box.x, lines);
  const float height = static_cast<float>(lines.size()) * f.LineHeight(static_cast<float>(size)) * lineSpacing;
  if (height > box.y) return false;
  // Wrapping alone does not ensure the width: a single long word, or any line with wrap off, can
  // still be too wide.
  return std::all_of(lines.begin(), lines.end(), [&](const Line& l) { return l.width <= box.x; });
}

// The largest size in minSize..maxSize that fits, by bisection (a larger size never fits
// where a smaller one does not); minSize when none fits.
int Text::FitSize(const Font& f, const Vector2& box) const {
  int lo = std::max(1, minSize), hi = std::max(lo, maxSize);
  if (!Fits(f, lo, box)) return lo;
  while (lo < hi) {
    // Rounded up so that lo = mid always makes progress: with lo 10 and hi 11 mid is 11, where
    // rounding down would give 10 forever.
    const int mid = (lo + hi + 1) / 2;
    if (Fits(f, mid, box)) lo = mid;
    else hi = mid - 1;
  }
  return lo;
}

void Text::EnsureLayout(const Vector2& size, const Vector2& pivot) const {
  const Key now{fontSize, minSize, maxSize, fontStyle, alignment, wrap, bestFit, lineSpacing, size, pivot};
  if (now == key_ && text == laidOut_) return;
  key_ = now;
  laidOut_ = text;
  lines_.clear();
  quads_.clear();
  Font* f = font();
  if (!f) return;

  drawnSize_ = bestFit ? FitSize(*f, size) : std::max(fontSize, 1);
  const float px = static_cast<float>(drawnSize_);
  BreakLines(*f, px, size.x, lines_);
  atlas_ = f->Atlas(drawnSize_);

  // Bottom left corner in element space, whose origin is the pivot: size 200 x 100 with pivot
  // (0.5, 0.5) gives (-100, -50).
  const Vector2 lo = -pivot * size;
  const float lineHeight = f->LineHeight(px) * lineSpacing;
  const float blockHeight = static_cast<float>(lines_.size()) * lineHeight;
  const int row = Row(alignment), column = Column(alignment);
  // y grows upwards. For that rectangle and a block 40 high, the middle row starts at -50 + (100 +
  // 40) / 2 = 20 and ends at -20.
  const float top = row == 0 ? lo.y + size.y : row == 1 ? lo.y + (size.y + blockHeight) * 0.5f : lo.y + blockHeight;
  const std::string_view s = text;
  for (size_t n = 0; n < lines_.size(); ++n) {
    const Line& line = lines_[n];
    const float baseline = top - f->Ascent(px) - static_cast<float>(n) * lineHeight;
    float pen = column == 0 ? lo.x : column == 1 ? lo.x + (size.x - line.width) * 0.5f : lo.x + size.x - line.width;
    uint32_t previous = 0;
    for (size_t i = line.begin; i < line.end;) {
      const uint32_t cp = Font::NextCodepoint(s, i);
      if (previous) pen += f->Kerning(previous, cp, px);
      const Glyph& g = atlas_->Get(cp);
      // Glyphs without an area, such as a blank, get no quad but still advance the pen.
      if (g.x1 > g.x0 && g.y1 > g.y0)
        quads_.push_back({{pen + g.x0, baseline + g.y0}, {pen + g.x1, baseline + g.y1}, {g.u0, g.v0}, {g.u1, g.v1}});
      pen += f->Advance(cp, px);
      previous = cp;
    }
  }
}

void Text::Draw(const UiDrawTarget& target) {
  const UiPlacement& p = target.element.placement;
  EnsureLayout(p.size, p.pivot);
  // Also guards atlas_, which is null until a layout has found a font; quads exist only once it is
  // set.
  if (quads_.empty()) return;
  const Color c = DrawColor(target.element.alpha);
  const Texture* page = atlas_->texture.get();
  for (const GlyphQuad& q : quads_) {
    const Vector2 corners[4] = {q.lo, {q.hi.x, q.lo.y}, q.hi, {q.lo.x, q.hi.y}};
    const Vector2 uv[4] = {q.uvLo, {q.uvHi.x, q.uvLo.y}, q.uvHi, {q.uvLo.x, q.uvHi.y}};
    EmitQuad(target, corners, uv, c, page);
  }
}

float Text::preferredWidth() const {
  const Font* f = font();
  if (!f) return 0;
  float widest = 0;
  const std::string_view s = text;
  // Splits at '\n' only and measures each piece whole, trailing blanks included, unlike
  // BreakLines.
  for (size_t begin = 0; begin <= s.size();) {
    size_t end = s.find('\n', begin);
    if (end == std::string_view::npos) end = s.size();
    widest = std::max(widest, f->MeasureWidth(s.substr(begin, end - begin), static_cast<float>(fontSize)));
    begin = end + 1;
  }
  return widest;
}

float Text::preferredHeight() const {
  const Font* f = font();
  if (!f) return 0;
  // A local list, so that measuring at fontSize leaves the cached layout, perhaps at a best-fit
  // size, alone.
  std::vector<Line> lines;
  const float px = static_cast<float>(std::max(fontSize, 1));
  BreakLines(*f, px, rectTransform().rect().width, lines);
  return static_cast<float>(lines.size()) * f->LineHeight(px) * lineSpacing;
}

int Text::resolvedFontSize() const {
  const UiPlacement p = RectTransform::Resolve(*gameObject());
  EnsureLayout(p.size, p.pivot);
  return drawnSize_;
}

int Text::lineCount() const {
  const UiPlacement p = RectTransform::Resolve(*gameObject());
  EnsureLayout(p.size, p.pivot);
  return static_cast<int>(lines_.size());
}
