// Text measurement and layout with the shipped fonts.
#include <algorithm>
#include <string>

#include "UiTestKit.h"
#include "platform/render/Texture.h"
#include "platform/ui/Font.h"
#include "platform/ui/Text.h"

namespace {
Text* MakeText(GameObject* parent, const std::string& s, int size, const Vector2& box) {
  GameObject* go = GameObject::Create("Label", &parent->transform());
  RectTransform::Of(*go).Place({0, 0}, box, {0, 0});
  auto* t = go->AddComponent<Text>();
  t->text = s;
  t->fontSize = size;
  return t;
}

struct Bounds {
  float xMin = 1e9f, yMin = 1e9f, xMax = -1e9f, yMax = -1e9f;
};
Bounds QuadBounds() {
  Bounds b;
  for (const UiQuad& q : UiDraw::Quads())
    for (const UiVertex& v : q.v) {
      b.xMin = std::min(b.xMin, v.position.x);
      b.yMin = std::min(b.yMin, v.position.y);
      b.xMax = std::max(b.xMax, v.position.x);
      b.yMax = std::max(b.yMax, v.position.y);
    }
  return b;
}
}  // namespace

TEST(UiFont, WidthsArePlausibleAndGrowWithTextAndSize) {
  Font* regular = Font::Get(FontStyle::Normal);
  Font* bold = Font::Get(FontStyle::Bold);
  ASSERT_NE(regular, nullptr);
  ASSERT_NE(bold, nullptr);
  // Seven lower-case-width letters of a sans face at 32 px: a little over half an em each.
  const float sandbox = regular->MeasureWidth("Sandbox", 32);
  EXPECT_GT(sandbox, 120.0f);
  EXPECT_LT(sandbox, 160.0f);
  float previous = 0;
  for (std::string prefix : {"S", "Sa", "San", "Sand", "Sandb", "Sandbo", "Sandbox"}) {
    const float w = regular->MeasureWidth(prefix, 32);
    EXPECT_GT(w, previous) << prefix;
    previous = w;
  }
  EXPECT_NEAR(regular->MeasureWidth("Sandbox", 64), 2 * sandbox, 1e-3f);
  EXPECT_GT(bold->MeasureWidth("Sandbox", 32), sandbox);
  // Kerning pulls "AV" together: narrower than its letters measured apart.
  EXPECT_LT(regular->MeasureWidth("AV", 32), regular->MeasureWidth("A", 32) + regular->MeasureWidth("V", 32));
  EXPECT_GT(regular->LineHeight(32), regular->Ascent(32) + regular->Descent(32) - 1e-3f);
}

TEST(UiFont, Utf8DecodesAndUnknownCharactersShowAsQuestionMarks) {
  const std::string s = "a\xC3\xA9\xE2\x82\xAC\xFF" "b";  // a, é, €, a stray byte, b
  std::vector<uint32_t> cps;
  for (size_t i = 0; i < s.size();) cps.push_back(Font::NextCodepoint(s, i));
  EXPECT_EQ(cps, (std::vector<uint32_t>{'a', 0xE9, 0x20AC, '?', 'b'}));
  EXPECT_EQ(Font::Shown(0xE9), 0xE9u);
  EXPECT_EQ(Font::Shown(0x20AC), static_cast<uint32_t>('?'));
  // A sequence cut short at the end of the text does not read past it.
  const std::string cut = "\xE2\x82";
  size_t i = 0;
  EXPECT_EQ(Font::NextCodepoint(cut, i), static_cast<uint32_t>('?'));
  EXPECT_LE(i, cut.size());
}

TEST(UiFont, AtlasHoldsCoverageWithGlyphsInsideIt) {
  Font* f = Font::Get(FontStyle::Normal);
  ASSERT_NE(f, nullptr);
  auto atlas = f->Atlas(32);
  ASSERT_NE(atlas->texture, nullptr);
  EXPECT_EQ(f->Atlas(32), atlas);  // baked once per size
  const Glyph& g = atlas->Get('S');
  EXPECT_GT(g.x1 - g.x0, 10.0f);
  EXPECT_GT(g.y1, 15.0f);  // a capital stands well above the baseline
  EXPECT_GE(g.u0, 0.0f);
  EXPECT_LE(g.u1, 1.0f);
  EXPECT_LT(g.v0, g.v1);
  // The middle of the glyph's cell is inked.
  const int x = static_cast<int>((g.u0 + g.u1) * 0.5f * static_cast<float>(atlas->texture->width()));
  float ink = 0;
  for (float v = g.v0; v <= g.v1; v += 1.0f / static_cast<float>(atlas->texture->height()))
    ink = std::max(ink, atlas->texture->GetPixel(x, static_cast<int>(v * static_cast<float>(atlas->texture->height()))).a);
  EXPECT_GT(ink, 0.5f);
}

TEST_F(UiTest, TextDrawsOneQuadPerInkedGlyphWithinItsWidth) {
  Canvas* canvas = MakeCanvas("Canvas");
  Text* t = MakeText(canvas->gameObject(), "Sandbox", 32, {400, 100});
  t->alignment = TextAnchor::UpperLeft;
  Step();
  EXPECT_EQ(UiDraw::Quads().size(), 7u);
  const Bounds b = QuadBounds();
  EXPECT_NEAR(b.xMax - b.xMin, t->preferredWidth(), 6.0f);  // ink, less the side bearings
  EXPECT_LE(b.yMax, 100.0f);
  EXPECT_GT(b.yMax, 100.0f - 12.0f);  // the top line hangs from the top edge

  // Right and bottom: the ink ends at the right edge and sits on the bottom edge.
  t->alignment = TextAnchor::LowerRight;
  Step();
  const Bounds r = QuadBounds();
  EXPECT_NEAR(r.xMax, 400.0f, 4.0f);
  EXPECT_GE(r.yMin, 0.0f);
  EXPECT_LT(r.yMin, 12.0f);
  EXPECT_EQ(UiDraw::Quads()[0].texture, Font::Get(FontStyle::Normal)->Atlas(32)->texture.get());
}

TEST_F(UiTest, TextWrapsAtWordsAndBreaksLines) {
  Canvas* canvas = MakeCanvas("Canvas");
  Text* t = MakeText(canvas->gameObject(), "one two three four five six", 20, {120, 400});
  EXPECT_GT(t->lineCount(), 2);
  Step();
  const Bounds b = QuadBounds();
  EXPECT_LE(b.xMax, 120.0f + 1e-3f);

  t->wrap = false;
  EXPECT_EQ(t->lineCount(), 1);
  t->text = "first\nsecond\n\nfourth";
  EXPECT_EQ(t->lineCount(), 4);
  EXPECT_NEAR(t->preferredWidth(), Font::Get(FontStyle::Normal)->MeasureWidth("second", 20), 1e-3f);
  EXPECT_NEAR(t->preferredHeight(), 4 * Font::Get(FontStyle::Normal)->LineHeight(20), 1e-3f);

  // A word longer than the line stays whole on its own line.
  t->wrap = true;
  t->text = "a extraordinarily b";
  EXPECT_EQ(t->lineCount(), 3);
}

TEST_F(UiTest, BestFitPicksTheLargestSizeThatFits) {
  Canvas* canvas = MakeCanvas("Canvas");
  Text* t = MakeText(canvas->gameObject(), "Sandbox", 14, {200, 60});
  t->bestFit = true;
  t->minSize = 8;
  t->maxSize = 80;
  t->wrap = false;
  const int size = t->resolvedFontSize();
  Font* f = Font::Get(FontStyle::Normal);
  const auto fits = [&](int s) {
    return f->MeasureWidth("Sandbox", static_cast<float>(s)) <= 200.0f && f->LineHeight(static_cast<float>(s)) <= 60.0f;
  };
  EXPECT_TRUE(fits(size)) << size;
  EXPECT_FALSE(fits(size + 1)) << size;
  EXPECT_GT(size, 30);

  // A box that nothing fits falls back to the smallest size.
  RectTransform::Of(*t->gameObject()).sizeDelta = {5, 5};
  EXPECT_EQ(t->resolvedFontSize(), 8);
}
