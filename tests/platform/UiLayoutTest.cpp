// Rectangle maths of the UI: anchors, pivot, offsets, the Transform's scale and turn, canvas
// scaling from a reference resolution, and world canvases.
#include <cmath>

#include "UiTestKit.h"

namespace {
// The case's name goes with each check because a failure inside this helper is reported at the
// helper's own lines, which don't tell which rectangle was wrong. The tolerance absorbs the float
// rounding of scaling and turning.
void ExpectRect(const Rect& got, const Rect& want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
  EXPECT_NEAR(got.width, want.width, 1e-3f) << what;
  EXPECT_NEAR(got.height, want.height, 1e-3f) << what;
}

struct LayoutCase {
  const char* what;
  // Anchors are fractions of the parent's rectangle and the pivot a fraction of the element's own,
  // both from the bottom left. sizeDelta is added to the span between the anchors, so it is the
  // plain size when they coincide: between 0 and 1 across the 400-wide parent, -20 leaves 380.
  Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  float scale, turnDegrees;
  Rect want;  // canvas bounds; the parent spans (440, 260)..(840, 460)
};
}  // namespace

// Top-right case: the anchor is the parent's corner (840, 460), the offset puts the pivot at (835,
// 455), and a pivot of (1, 1) hangs the 60 x 30 box down and left of it, from (775, 425).
TEST_F(UiTest, AnchorsPivotAndTransformPlaceTheRectangle) {
  const LayoutCase cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, 1, 0, {590, 335, 100, 50}},
      {"bottom-left corner, offset", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, 1, 0, {450, 280, 100, 50}},
      {"top-right corner, pivot there", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {60, 30}, 1, 0, {775, 425, 60, 30}},
      {"stretched with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, 1, 0, {450, 280, 380, 160}},
      {"stretched across, pivot at bottom", {0, 0.5f}, {1, 0.5f}, {0.5f, 0}, {0, 10}, {0, 30}, 1, 0, {440, 370, 400, 30}},
      {"pivot top left at the centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {100, 50}, 1, 0, {640, 310, 100, 50}},
      {"scaled about the pivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 50}, 2, 0, {640, 360, 200, 100}},
      {"turned a quarter about the centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, 1, 90, {615, 310, 50, 100}},
  };
  MakeCanvas("Canvas");
  GameObject* canvas = GameObject::Find("Canvas");
  GameObject* parent = GameObject::Create("Parent", &canvas->transform());
  RectTransform::Of(*parent).sizeDelta = {400, 200};  // centred on the 1280x720 view
  for (const LayoutCase& c : cases) {
    GameObject* go = GameObject::Create(c.what, &parent->transform());
    auto& rt = RectTransform::Of(*go);
    rt.anchorMin = c.anchorMin;
    rt.anchorMax = c.anchorMax;
    rt.pivot = c.pivot;
    rt.anchoredPosition = c.anchoredPosition;
    rt.sizeDelta = c.sizeDelta;
    // Scale and turn act about the pivot, which stays put. Doubled about its bottom-left pivot at
    // (640, 360), the 100 x 50 box grows only right and up.
    go->transform().SetLocalScale({c.scale, c.scale, 1});
    go->transform().SetLocalEulerAngles({0, 0, c.turnDegrees});
    // Read with no Step in between, so the rectangle has to follow the fields just written. For a
    // quarter turn it is the upright box around the result: 100 x 50 becomes 50 x 100 about the
    // same centre.
    ExpectRect(rt.canvasRect(), c.want, c.what);
  }
}

TEST_F(UiTest, LocalRectIsAboutThePivotAndStretchKeepsMargins) {
  MakeCanvas("Canvas");
  GameObject* canvas = GameObject::Find("Canvas");
  GameObject* go = GameObject::Create("Panel", &canvas->transform());
  auto& rt = RectTransform::Of(*go);
  // Margins are left, bottom, right, top: 1280 - 10 - 30 = 1240 wide and 720 - 20 - 40 = 660 high.
  // The local rectangle starts at minus half of that because the pivot is in the middle.
  rt.Stretch(10, 20, 30, 40);
  ExpectRect(rt.rect(), {-620, -330, 1240, 660}, "local");
  ExpectRect(rt.canvasRect(), {10, 20, 1240, 660}, "canvas");

  // The Transform's local position nudges the laid-out element, as a slide tween does.
  go->transform().SetLocalPosition({5, -5, 0});
  ExpectRect(rt.canvasRect(), {15, 15, 1240, 660}, "nudged");
}

struct ScaleCase {
  int width, height;
  // 0 follows the width ratio, 1 the height ratio, and values between blend them as powers: at
  // 1280x1440 the ratios are 1 and 2, so 0.5 gives the square root of 2, not 1.5.
  float match;
  float want;
};

TEST_F(UiTest, ScreenCanvasScalesFromItsReferenceResolution) {
  const ScaleCase cases[] = {
      {1280, 720, 0.0f, 1.0f},  {2560, 1440, 0.0f, 2.0f}, {2560, 1440, 1.0f, 2.0f},
      {1280, 1440, 0.0f, 1.0f}, {1280, 1440, 1.0f, 2.0f}, {1280, 1440, 0.5f, std::sqrt(2.0f)},
      {640, 720, 0.5f, std::sqrt(0.5f)},
  };
  GameObject* go = GameObject::Create("Canvas");
  auto* canvas = go->AddComponent<Canvas>();
  canvas->referenceResolution = {1280, 720};
  // One canvas serves all the cases, so the factor must follow Screen and the match value as they
  // change.
  for (const ScaleCase& c : cases) {
    Screen::width = c.width;
    Screen::height = c.height;
    canvas->matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas->ScaleFactor(), c.want, 1e-4f) << c.width << "x" << c.height << " match " << c.match;
    // The size is in canvas units, so multiplying by the factor must give back the screen's pixels
    // on both axes, even where the aspect differs from the reference.
    const Vector2 size = canvas->CanvasSize();
    EXPECT_NEAR(size.x * c.want, static_cast<float>(c.width), 1e-2f);
    EXPECT_NEAR(size.y * c.want, static_cast<float>(c.height), 1e-2f);
  }
}

TEST_F(UiTest, ScaledCanvasDrawsInScreenPixels) {
  Screen::width = 2560;
  Screen::height = 1440;
  GameObject* go = GameObject::Create("Canvas");
  // Both ratios are 2 here, so the factor is 2 whatever the match value.
  go->AddComponent<Canvas>()->referenceResolution = {1280, 720};
  GameObject* badge = GameObject::Create("Badge", &go->transform());
  badge->AddComponent<Image>();
  RectTransform::Of(*badge).Place({1, 1}, {100, 50}, {-10, -10});  // top right, 10 units in
  Step();
  ASSERT_EQ(UiDraw::Quads().size(), 1u);
  const UiQuad& q = UiDraw::Quads()[0];
  // Vertex 0 is the bottom-left corner and vertex 2 the top right. Doubled, the 10-unit inset is
  // 20 pixels and the 100 x 50 badge 200 x 100.
  EXPECT_NEAR(q.v[0].position.x, 2560 - 20 - 200, 1e-2f);
  EXPECT_NEAR(q.v[0].position.y, 1440 - 20 - 100, 1e-2f);
  EXPECT_NEAR(q.v[2].position.x, 2560 - 20, 1e-2f);
  EXPECT_NEAR(q.v[2].position.y, 1440 - 20, 1e-2f);
  EXPECT_EQ(q.space, UiSpace::Screen);
}

TEST_F(UiTest, WorldCanvasCornersLieInTheScene) {
  GameObject* go = GameObject::Create("Headset Canvas");
  auto* canvas = go->AddComponent<Canvas>();
  canvas->renderMode = RenderMode::WorldSpace;
  canvas->worldUnitsPerPixel = 0.01f;
  RectTransform::Of(*go).sizeDelta = {400, 200};
  go->transform().SetPosition({0, 1, 5});
  go->transform().SetEulerAngles({0, 90, 0});  // its face now looks along +X

  // Corners run bottom left, bottom right, top right, top left as seen on the canvas. The bottom
  // left is 2 units left of and 1 below the centre, and left now points along +Z, which gives (0,
  // 0, 7).
  Vector3 corners[4];
  RectTransform::Of(*go).GetWorldCorners(corners);
  // 4 x 2 units about (0, 1, 5); the canvas's right (+X) now points along -Z.
  EXPECT_TRUE(Near(corners[0], Vector3(0, 0, 7)));
  EXPECT_TRUE(Near(corners[1], Vector3(0, 0, 3)));
  EXPECT_TRUE(Near(corners[2], Vector3(0, 2, 3)));
  EXPECT_TRUE(Near(corners[3], Vector3(0, 2, 7)));

  // The picture sits on the canvas object itself, so its quad spans the whole canvas and its
  // vertex 2 must match corner 2 above.
  go->AddComponent<Image>();
  Step();
  ASSERT_EQ(UiDraw::Quads().size(), 1u);
  EXPECT_EQ(UiDraw::Quads()[0].space, UiSpace::World);
  EXPECT_TRUE(Near(UiDraw::Quads()[0].v[2].position, Vector3(0, 2, 3)));
}
