// What canvases put on the draw list: painter's order, group alpha, hidden parts skipped,
// filled pictures, and the immediate-mode GUI.
#include <cmath>

#include "UiTestKit.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GUI.h"

namespace {
// An image that counts the frames it was asked to draw.
class CountedImage final : public Image {
 public:
  void Draw(const UiDrawTarget& target) override {
    ++draws;
    Image::Draw(target);
  }
  int draws = 0;
};

Image* MakeImage(GameObject* parent, const std::string& name, const Rect& r, const Color& c) {
  GameObject* go = UiTest::MakeElement(parent, name, r);
  auto* img = go->AddComponent<Image>();
  img->color = c;
  return img;
}

// Area of the quads' outlines (each quad taken as its polygon, repeated corners included).
float Area(const std::vector<UiQuad>& quads) {
  float sum = 0;
  for (const UiQuad& q : quads)
    for (int i = 0; i < 4; ++i) {
      const Vector3& a = q.v[i].position;
      const Vector3& b = q.v[(i + 1) % 4].position;
      sum += 0.5f * (a.x * b.y - b.x * a.y);
    }
  return sum;
}
}  // namespace

TEST_F(UiTest, QuadsComeInHierarchyOrderAndSkipHiddenParts) {
  Canvas* canvas = MakeCanvas("Canvas");
  GameObject* root = canvas->gameObject();
  Image* back = MakeImage(root, "Back", {0, 0, 100, 100}, Color::Red());
  MakeImage(back->gameObject(), "Back child", {10, 10, 20, 20}, Color::Green());
  MakeImage(root, "Front", {50, 50, 100, 100}, Color::Blue());
  Image* off = MakeImage(root, "Inactive", {0, 0, 10, 10}, Color::White());
  off->gameObject()->SetActive(false);
  Image* disabled = MakeImage(root, "Disabled", {0, 0, 10, 10}, Color::White());
  disabled->SetEnabled(false);

  Step();
  const auto& quads = UiDraw::Quads();
  ASSERT_EQ(quads.size(), 3u);
  EXPECT_EQ(quads[0].v[0].color, Color::Red());
  EXPECT_EQ(quads[1].v[0].color, Color::Green());
  EXPECT_EQ(quads[2].v[0].color, Color::Blue());
  // The child sits inside its parent, in pixels from the bottom left.
  EXPECT_TRUE(Near(quads[1].v[0].position, Vector3(10, 10, 0)));
  EXPECT_TRUE(Near(quads[1].v[2].position, Vector3(30, 30, 0)));

  // Next frame: the same quads again, not added to last frame's.
  Step();
  EXPECT_EQ(UiDraw::Quads().size(), 3u);
}

TEST_F(UiTest, CanvasesDrawInSortingOrder) {
  Canvas* top = MakeCanvas("Top", 5);
  Canvas* bottom = MakeCanvas("Bottom", -1);
  MakeImage(top->gameObject(), "On top", {0, 0, 10, 10}, Color::Blue());
  MakeImage(bottom->gameObject(), "Below", {0, 0, 10, 10}, Color::Red());
  Step();
  ASSERT_EQ(UiDraw::Quads().size(), 2u);
  EXPECT_EQ(UiDraw::Quads()[0].v[0].color, Color::Red());
  EXPECT_EQ(UiDraw::Quads()[1].v[0].color, Color::Blue());
}

TEST_F(UiTest, GroupAlphaMultipliesDownAndZeroHidesTheSubtree) {
  Canvas* canvas = MakeCanvas("Canvas");
  GameObject* outer = MakeElement(canvas->gameObject(), "Outer", {0, 0, 200, 200});
  outer->AddComponent<CanvasGroup>()->alpha = 0.5f;
  GameObject* inner = MakeElement(outer, "Inner", {0, 0, 100, 100});
  inner->AddComponent<CanvasGroup>()->alpha = 0.5f;
  MakeImage(inner, "Picture", {0, 0, 50, 50}, {1, 1, 1, 0.8f});
  GameObject* alone = MakeElement(outer, "Own group", {0, 0, 100, 100});
  auto* ignoring = alone->AddComponent<CanvasGroup>();
  ignoring->alpha = 0.25f;
  ignoring->ignoreParentGroups = true;
  MakeImage(alone, "Alone", {0, 0, 50, 50}, Color::White());

  Step();
  ASSERT_EQ(UiDraw::Quads().size(), 2u);
  EXPECT_NEAR(UiDraw::Quads()[0].v[0].color.a, 0.2f, 1e-5f);
  EXPECT_NEAR(UiDraw::Quads()[0].v[3].color.a, 0.2f, 1e-5f);
  EXPECT_NEAR(UiDraw::Quads()[1].v[0].color.a, 0.25f, 1e-5f);

  // A disabled group no longer counts; a group at 0 hides everything below it.
  inner->GetComponent<CanvasGroup>()->SetEnabled(false);
  ignoring->alpha = 0;
  Step();
  ASSERT_EQ(UiDraw::Quads().size(), 1u);
  EXPECT_NEAR(UiDraw::Quads()[0].v[0].color.a, 0.4f, 1e-5f);
  EXPECT_EQ(UiDraw::Quads()[0].texture, nullptr);
}

TEST_F(UiTest, LinearFillShowsAPartOfThePicture) {
  Canvas* canvas = MakeCanvas("Canvas");
  Image* bar = MakeImage(canvas->gameObject(), "Bar", {100, 100, 200, 20}, Color::White());
  bar->sprite = Texture::Solid(Color::White());
  bar->type = ImageType::Filled;
  bar->fillAmount = 0.25f;
  Step();
  ASSERT_EQ(UiDraw::Quads().size(), 1u);
  const UiQuad& q = UiDraw::Quads()[0];
  EXPECT_EQ(q.texture, bar->sprite.get());
  EXPECT_TRUE(Near(q.v[0].position, Vector3(100, 100, 0)));
  EXPECT_TRUE(Near(q.v[2].position, Vector3(150, 120, 0)));
  EXPECT_NEAR(q.v[2].uv.x, 0.25f, 1e-6f);

  // From the top, vertically: the upper part.
  bar->fillMethod = FillMethod::Vertical;
  bar->fillOrigin = 1;
  bar->fillAmount = 0.5f;
  Step();
  ASSERT_EQ(UiDraw::Quads().size(), 1u);
  EXPECT_TRUE(Near(UiDraw::Quads()[0].v[0].position, Vector3(100, 110, 0)));
  EXPECT_NEAR(UiDraw::Quads()[0].v[0].uv.y, 0.5f, 1e-6f);

  bar->fillAmount = 0;
  Step();
  EXPECT_TRUE(UiDraw::Quads().empty());
}

TEST_F(UiTest, RadialFillCoversItsShareOfTheRectangle) {
  Canvas* canvas = MakeCanvas("Canvas");
  Image* dial = MakeImage(canvas->gameObject(), "Dial", {0, 0, 300, 100}, Color::White());
  dial->type = ImageType::Filled;
  dial->fillMethod = FillMethod::Radial360;
  const float full = 300.0f * 100.0f;
  for (float amount : {0.125f, 0.3f, 0.5f, 0.875f, 1.0f}) {
    for (bool clockwise : {true, false}) {
      dial->fillAmount = amount;
      dial->fillClockwise = clockwise;
      Step();
      // Eighths land on corners, so the share of the area is exact there; between corners
      // the sweep runs on the unit square, so only the corner cases are checked exactly.
      const float share = Area(UiDraw::Quads()) / full;
      if (amount == 0.3f) {
        EXPECT_GT(share, 0.25f);
        EXPECT_LT(share, 0.375f);
      } else {
        EXPECT_NEAR(share, amount, 1e-4f) << amount << (clockwise ? " clockwise" : " anticlockwise");
      }
    }
  }
  // Clockwise from the bottom, the first eighth is the bottom-left one.
  dial->fillClockwise = true;
  dial->fillAmount = 0.125f;
  Step();
  ASSERT_EQ(UiDraw::Quads().size(), 1u);
  for (const UiVertex& v : UiDraw::Quads()[0].v) {
    EXPECT_LE(v.position.x, 150.0f + 1e-3f);
    EXPECT_LE(v.position.y, 50.0f + 1e-3f);
  }
}

TEST_F(UiTest, PreserveAspectFitsThePictureByThePivot) {
  Canvas* canvas = MakeCanvas("Canvas");
  Image* img = MakeImage(canvas->gameObject(), "Photo", {0, 0, 200, 100}, Color::White());
  img->sprite = Texture::Create(50, 50, {});
  img->preserveAspect = true;
  RectTransform::Of(*img->gameObject()).pivot = {0.5f, 0.5f};
  RectTransform::Of(*img->gameObject()).anchoredPosition = {100, 50};
  Step();
  ASSERT_EQ(UiDraw::Quads().size(), 1u);
  EXPECT_TRUE(Near(UiDraw::Quads()[0].v[0].position, Vector3(50, 0, 0)));
  EXPECT_TRUE(Near(UiDraw::Quads()[0].v[2].position, Vector3(150, 100, 0)));
}

namespace {
class RadarLike : public Behaviour {
 public:
  std::shared_ptr<Texture> icon = Texture::Solid(Color::White());
  float angle = 90;
  void OnGUI() override {
    GUI::color = {1, 0.5f, 0.5f, 0.5f};
    GUIUtility::RotateAroundPivot(angle, {125, 125});
    GUI::DrawTexture({100, 100, 50, 20}, icon.get());
    GUIUtility::RotateAroundPivot(-angle, {125, 125});
    GUI::DrawTexture({0, 0, 10, 10}, icon.get());
  }
};
}  // namespace

TEST_F(UiTest, GuiDrawTextureTurnsAboutThePivotAndFlipsToBottomLeftPixels) {
  GameObject* go = GameObject::Create("Radar");
  auto* radar = go->AddComponent<RadarLike>();
  Step();
  const auto& quads = UiDraw::Quads();
  ASSERT_EQ(quads.size(), 2u);
  // GUI corners of (100, 100, 50, 20), turned 90° about (125, 125) with y down: a point at
  // (x, y) goes to (125 - (y - 125), 125 + (x - 125)). Then y flips: 720 - y.
  const Vector3 want[4] = {
      {130, 720 - 100, 0},  // GUI bottom left (100, 120)
      {130, 720 - 150, 0},  // bottom right (150, 120)
      {150, 720 - 150, 0},  // top right (150, 100)
      {150, 720 - 100, 0},  // top left (100, 100)
  };
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(Near(quads[0].v[i].position, want[i])) << "corner " << i;
  EXPECT_EQ(quads[0].v[0].color, Color(1, 0.5f, 0.5f, 0.5f));
  EXPECT_EQ(quads[0].texture, radar->icon.get());
  // Turned back: upright, at the top left of the view.
  EXPECT_TRUE(Near(quads[1].v[0].position, Vector3(0, 710, 0)));
  EXPECT_TRUE(Near(quads[1].v[2].position, Vector3(10, 720, 0)));

  // Colour and matrix start afresh each frame, even if a hook leaves them changed.
  radar->angle = 30;
  GUI::matrix = glm::mat4(2.0f);
  Step();
  ASSERT_EQ(UiDraw::Quads().size(), 2u);
  EXPECT_TRUE(Near(UiDraw::Quads()[1].v[0].position, Vector3(0, 710, 0)));
}

TEST_F(UiTest, ElementScaledToNothingDrawsNothingBelowIt) {
  Canvas* canvas = MakeCanvas("Canvas");
  Image* outer = MakeImage(canvas->gameObject(), "Countdown", {100, 100, 50, 50}, Color::White());
  MakeImage(outer->gameObject(), "Digit", {0, 0, 10, 10}, Color::White());
  outer->transform().SetLocalScale({0, 0, 0});
  Step();
  EXPECT_TRUE(UiDraw::Quads().empty());
  outer->transform().SetLocalScale({0.5f, 0.5f, 1});
  Step();
  ASSERT_EQ(UiDraw::Quads().size(), 2u);
  EXPECT_TRUE(Near(UiDraw::Quads()[0].v[2].position, Vector3(125, 125, 0)));  // scaled about its bottom-left pivot
}

// Headless, nothing reads the list the null renderer empties, so the canvases are not walked;
// the pointer still finds and clicks what the canvas lays out.
TEST_F(UiTest, WithTheNullRendererCanvasesAreNotDrawnButStillTakeThePointer) {
  Canvas* canvas = MakeCanvas("Canvas");
  GameObject* go = MakeElement(canvas->gameObject(), "Button", {100, 100, 200, 100});
  auto* image = go->AddComponent<CountedImage>();
  int clicks = 0;
  go->AddComponent<Button>()->onClick.Subscribe([&clicks] { ++clicks; });
  GameObject::Create("EventSystem")->AddComponent<EventSystem>()->gameObject()->AddComponent<StandaloneInputModule>();
  Step();
  EXPECT_EQ(image->draws, 1);

  engine.AddSystem(std::make_unique<Renderer>());
  Step(3);
  EXPECT_EQ(image->draws, 1);
  EXPECT_TRUE(UiDraw::Quads().empty());
  Click(150, 150);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(image->draws, 1);
}
