// The radar: map positions, culling by range and by the inscribed circle, icon sizes with
// scale, alignment corners, Scale 0 or below taken as 1, and what the GUI pass draws (the
// backing under the icons, the icons, the face, the compass).
#include <gtest/gtest.h>

#include <vector>

#include "plane/RadarSystem.h"
#include "platform/core/Engine.h"
#include "platform/render/Texture.h"
#include "platform/ui/GUI.h"
#include "platform/ui/UiDraw.h"
#include "platform/window/Screen.h"

namespace {
// The numbers expected below come from this layout: a 1280 x 720 screen and a 200 wide radar at
// (10, 20), so its centre is at (110, 120) and its rim 100 away from that.
class RadarTest : public ::testing::Test {
 protected:
  // The screen size is static and outlives the test, so it is saved here and put back by the
  // destructor.
  RadarTest() : savedW_(Screen::width), savedH_(Screen::height) {
    Screen::width = 1280;
    Screen::height = 720;
    player = GameObject::Create("Player");
    player->transform().SetPosition({100, 0, 50});
    radar = GameObject::Create("Radar")->AddComponent<RadarSystem>();
    radar->Player = player;
    radar->Size = 200;
    radar->Distance = 300;
    radar->PositionOffset = {10, 20};
    // Tags and icons pair up by index, so the two lists must keep the same order.
    radar->EnemyTag = {"Enemy", "Ally"};
    radar->Navtexture = {enemyIcon, allyIcon};
    // The radar works out inposition during a frame, so one has to pass before a test reads it or
    // draws.
    engine.Step(1.0f / 60.0f);
  }
  ~RadarTest() override {
    Screen::width = savedW_;
    Screen::height = savedH_;
  }
  // The offset is from the player, not from the world origin, so it can be read directly as the
  // place on the map.
  GameObject* Plane(const char* tag, Vector3 offset) {
    GameObject* go = GameObject::Create(tag);
    go->tag = tag;
    go->transform().SetPosition(player->transform().position() + offset);
    return go;
  }
  // The GUI pass alone, its quads turned back into GUI rectangles (y down).
  struct Drawn {
    const Texture* texture;
    Rect rect;       // as drawn when not turned
    Vector2 centre;  // the middle of the four corners, turned or not
  };
  // Runs OnGUI without a frame, so a setting the radar takes up in its update needs an engine step
  // first. The quad list is shared and is cleared on both sides, which keeps other drawing out of
  // the result.
  std::vector<Drawn> Draw() {
    UiDraw::Clear();
    GUI::ResetState();
    radar->OnGUI();
    std::vector<Drawn> out;
    const float h = static_cast<float>(Screen::height);
    for (const UiQuad& q : UiDraw::Quads()) {
      Vector2 sum{0, 0};
      for (const UiVertex& v : q.v) sum += Vector2(v.position.x, h - v.position.y);
      // Corner 0 is the bottom left, 1 the bottom right and 3 the top left, with y up. A face with
      // its corners 0 and 3 at y 500 and 700 becomes y = 720 - 700 = 20 and height 200. For a
      // turned quad only the centre is meaningful.
      out.push_back({q.texture,
                     Rect(q.v[0].position.x, h - q.v[3].position.y, q.v[1].position.x - q.v[0].position.x,
                          q.v[3].position.y - q.v[0].position.y),
                     sum / 4.0f});
    }
    UiDraw::Clear();
    return out;
  }
  static std::vector<const Texture*> Textures(const std::vector<Drawn>& d) {
    std::vector<const Texture*> out;
    for (const Drawn& x : d) out.push_back(x.texture);
    return out;
  }

  Engine engine;
  std::shared_ptr<Texture> enemyIcon = Texture::Solid(Color::Red());
  // Twice as wide as high, so a mix-up of width and height would show.
  std::shared_ptr<Texture> allyIcon = Texture::Create(16, 8, std::vector<uint8_t>(16 * 8 * 4, 255));
  GameObject* player = nullptr;
  RadarSystem* radar = nullptr;

 private:
  int savedW_, savedH_;
};

TEST_F(RadarTest, TopViewWithXRightAndZUp) {
  EXPECT_EQ(radar->inposition, Vector2(10, 20)) << "no alignment: the offset alone";
  // World x goes right and world z goes up the map, which is down in y; the height of 7 plays no
  // part. This gives (140, 130).
  const Vector2 p = radar->ConvertToNavPosition(player->transform().position() + Vector3(30, 7, -10));
  EXPECT_FLOAT_EQ(p.x, 10 + 30 + 100);
  EXPECT_FLOAT_EQ(p.y, 20 + 100 + 10);
  radar->Scale = 2;
  // Both the offset and the half size grown by Scale are divided by Scale, so the centre stays
  // put: x is 10 + 230 / 2 = 125 and y is 20 + 160 / 2 = 100.
  const Vector2 q = radar->ConvertToNavPosition(player->transform().position() + Vector3(30, 0, 40));
  EXPECT_FLOAT_EQ(q.x, 10 + (30 + 200) / 2.0f);
  EXPECT_FLOAT_EQ(q.y, 20 + (200 - 40) / 2.0f);
}

TEST_F(RadarTest, WithoutAPlayerTheRadarCentresOnItself) {
  radar->Player = nullptr;
  // Until a frame has given the radar a player, the conversion answers (0, 0).
  EXPECT_EQ(radar->ConvertToNavPosition({5, 5, 5}), Vector2(0, 0));
  radar->transform().SetPosition({-50, 0, 0});
  engine.Step(1.0f / 60.0f);
  EXPECT_EQ(radar->Player.get(), radar->gameObject());
  const Vector2 p = radar->ConvertToNavPosition({-50, 0, 0});
  EXPECT_EQ(p, Vector2(110, 120)) << "its own position is the centre";
}

TEST_F(RadarTest, ScaleZeroOrBelowIsOneFromTheNextFrame) {
  for (float bad : {0.0f, -2.0f}) {
    radar->Scale = bad;
    // The correction is made in the frame, not on assignment. The map conversion divides by Scale,
    // so zero must not last.
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(radar->Scale, 1) << bad;
  }
}

TEST_F(RadarTest, AlignmentCorners) {
  struct Case {
    RadarAlignment a;
    Vector2 corner;
  };
  // The far edges leave room for the radar itself: 1280 - 200 = 1080 and 720 - 200 = 520, with the
  // middle at 640 - 100 = 540. The offset is added on top.
  const Case cases[] = {{RadarAlignment::None, {0, 0}},        {RadarAlignment::LeftTop, {0, 0}},
                        {RadarAlignment::RightTop, {1080, 0}}, {RadarAlignment::LeftBot, {0, 520}},
                        {RadarAlignment::RightBot, {1080, 520}}, {RadarAlignment::MiddleTop, {540, 200}},
                        {RadarAlignment::MiddleBot, {540, 520}}};
  for (const Case& c : cases) {
    radar->PositionAlignment = c.a;
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(radar->inposition, c.corner + Vector2(10, 20)) << static_cast<int>(c.a);
  }
  Screen::width = 1281;
  radar->PositionAlignment = RadarAlignment::MiddleBot;
  engine.Step(1.0f / 60.0f);
  EXPECT_EQ(radar->inposition.x, 640 - 100 + 10) << "half the width in whole pixels";
}

TEST_F(RadarTest, DrawsEachTagWithItsIconThenFaceThenCompass) {
  auto face = Texture::Solid(Color::Grey());
  auto compass = Texture::Create(32, 32, std::vector<uint8_t>(32 * 32 * 4, 255));
  radar->NavBG = face;
  radar->NavCompass = compass;
  Plane("Enemy", {10, 0, 10});
  Plane("Ally", {-20, 0, 0});
  Plane("Enemy", {0, 0, -30});
  Plane("Untagged", {0, 0, 5});
  const auto drawn = Draw();
  // Icons come out in the order of the tag list, not of creation, so both enemies precede the ally
  // made between them. The untagged plane matches no entry and adds nothing.
  EXPECT_EQ(Textures(drawn), (std::vector<const Texture*>{enemyIcon.get(), enemyIcon.get(), allyIcon.get(),
                                                          face.get(), compass.get()}));
  ASSERT_EQ(drawn.size(), 5u);
  const Rect ally = drawn[2].rect;
  EXPECT_NEAR(ally.center().x, 10 + 100 - 20, 1e-3f);
  EXPECT_NEAR(ally.center().y, 20 + 100, 1e-3f);
  EXPECT_NEAR(ally.width, 16, 1e-3f);
  EXPECT_NEAR(ally.height, 8, 1e-3f);
  EXPECT_NEAR(drawn[3].rect.x, 10, 1e-3f);
  EXPECT_NEAR(drawn[3].rect.width, 200, 1e-3f);
  EXPECT_NEAR(drawn[4].centre.x, 110, 1e-3f) << "compass centred, at its own size";
  EXPECT_NEAR(drawn[4].rect.width, 32, 1e-3f);
}

TEST_F(RadarTest, TheBackingGoesUnderTheIconsOverTheWholeRadar) {
  auto back = Texture::Solid(Color::Black());
  auto face = Texture::Solid(Color::Grey());
  radar->NavBack = back;
  radar->NavBG = face;
  Plane("Ally", {-20, 0, 0});
  const auto drawn = Draw();
  EXPECT_EQ(Textures(drawn), (std::vector<const Texture*>{back.get(), allyIcon.get(), face.get()}));
  ASSERT_FALSE(drawn.empty());
  EXPECT_NEAR(drawn[0].rect.x, 10, 1e-3f);
  EXPECT_NEAR(drawn[0].rect.y, 20, 1e-3f);
  EXPECT_NEAR(drawn[0].rect.width, 200, 1e-3f);
  EXPECT_NEAR(drawn[0].rect.height, 200, 1e-3f);
}

TEST_F(RadarTest, CullsByRangeAndByTheInscribedCircle) {
  struct Case {
    Vector3 offset;
    float distance;
    bool shown;
  };
  // The rim test adds half the icon's width to the distance on the map: 95 + 8 = 103 is past 100,
  // 91 + 8 = 99 is not, and (80, 80) is already 113 out. The range test uses the full 3D distance
  // and includes its limit.
  const Case cases[] = {
      {{0, 0, 50}, 300, true},
      {{0, 0, 50}, 49, false},       // beyond the world range
      {{0, 0, 50}, 50, true},        // exactly at it
      {{80, 0, 80}, 300, false},     // in range, but in the radar's corner
      {{0, 0, 95}, 300, false},      // the icon would reach past the rim (16 wide: 8 more)
      {{0, 0, 91}, 300, true},
      {{0, 200, 0}, 150, false},     // height counts towards the range
  };
  for (const Case& c : cases) {
    radar->Distance = c.distance;
    GameObject* ally = Plane("Ally", c.offset);
    const auto drawn = Draw();
    EXPECT_EQ(drawn.size(), c.shown ? 1u : 0u) << c.offset.x << "," << c.offset.y << "," << c.offset.z;
    Destroy(ally);
    // The destroyed plane is gone only after a frame; without it the next case would count this
    // one too.
    engine.Step(1.0f / 60.0f);
  }
}

TEST_F(RadarTest, LargerScaleShrinksIconsAndWidensTheRange) {
  radar->Scale = 2;
  radar->Distance = 100;
  Plane("Ally", {0, 0, 150});
  const auto drawn = Draw();
  ASSERT_EQ(drawn.size(), 1u) << "150 is within 100 x 2";
  EXPECT_NEAR(drawn[0].rect.width, 8, 1e-3f);
  EXPECT_NEAR(drawn[0].rect.height, 4, 1e-3f);
  // 150 ahead becomes 75 on the map, so the icon lies at 120 - 75 = 45.
  EXPECT_NEAR(drawn[0].centre.y, 20 + (200 - 150) / 2.0f, 1e-3f);
}

TEST_F(RadarTest, HiddenOrInactiveDrawNothing) {
  GameObject* ally = Plane("Ally", {0, 0, 10});
  radar->Show = false;
  EXPECT_TRUE(Draw().empty());
  radar->Show = true;
  ally->SetActive(false);
  EXPECT_TRUE(Draw().empty()) << "inactive planes are not found by tag";
}

TEST_F(RadarTest, MapRotationTurnsTheIconsButNotTheCompass) {
  auto compass = Texture::Create(32, 32, std::vector<uint8_t>(32 * 32 * 4, 255));
  radar->NavCompass = compass;
  // The radar now faces +x, which puts a plane at +z on its left.
  radar->transform().SetRotation(Quat::Euler(0, 90, 0));
  Plane("Ally", {0, 0, 40});  // straight ahead of a radar facing +z: 40 up the map
  radar->MapRotation = true;
  auto drawn = Draw();
  ASSERT_EQ(drawn.size(), 2u);
  // Turned by -90 (anticlockwise on screen) about the centre: up the map becomes left.
  EXPECT_NEAR(drawn[0].centre.x, 110 - 40, 1e-2f);
  EXPECT_NEAR(drawn[0].centre.y, 120, 1e-2f);
  // The width is measured between the two bottom corners, so a compass turned by 90 would give
  // about 0 here.
  EXPECT_NEAR(drawn[1].rect.width, 32, 1e-2f) << "the compass is drawn upright";

  radar->MapRotation = false;
  drawn = Draw();
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_NEAR(drawn[0].centre.y, 120 - 40, 1e-2f) << "the map stays north up";
  EXPECT_NEAR(drawn[0].centre.x, 110, 1e-2f);
}

TEST_F(RadarTest, MoreTagsThanIconsDrawsNothingForTheExtraTag) {
  radar->EnemyTag.push_back("Pickup");
  Plane("Pickup", {0, 0, 10});
  EXPECT_TRUE(Draw().empty());
}

TEST_F(RadarTest, GuiColourCarriesTheTintAndAlpha) {
  radar->ColorMult = {0.5f, 0.25f, 1, 1};
  radar->Alpha = 0.3f;
  Plane("Enemy", {0, 0, 10});
  UiDraw::Clear();
  GUI::ResetState();
  // Drawn keeps no colours, so the pass is run by hand and the quad's corner read directly.
  radar->OnGUI();
  ASSERT_EQ(UiDraw::Quads().size(), 1u);
  EXPECT_EQ(UiDraw::Quads()[0].v[0].color, Color(0.5f, 0.25f, 1, 0.3f));
  UiDraw::Clear();
}
}  // namespace

// The radar keeps its blips between frames: planes made, destroyed or reactivated later, and
// a changed tag list, still show at once.
TEST_F(RadarTest, BlipsFollowPlanesMadeAndDestroyedBetweenFrames) {
  radar->NavBG = nullptr;
  radar->NavCompass = nullptr;
  GameObject* first = Plane("Enemy", {0, 0, 10});
  EXPECT_EQ(Textures(Draw()), std::vector<const Texture*>{enemyIcon.get()});
  // No frame passes between making this plane and drawing, so the radar has to pick it up within
  // the GUI pass.
  GameObject* second = Plane("Ally", {0, 0, -10});
  EXPECT_EQ(Textures(Draw()), (std::vector<const Texture*>{enemyIcon.get(), allyIcon.get()}));
  Destroy(first);
  engine.Step(1.0f / 60.0f);
  EXPECT_EQ(Textures(Draw()), std::vector<const Texture*>{allyIcon.get()});
  second->SetActive(false);
  EXPECT_TRUE(Draw().empty());
  second->SetActive(true);
  radar->EnemyTag = {"Ally"};
  // The ally now stands first in the tag list, so it takes the first icon, whichever texture that
  // is.
  radar->Navtexture = {enemyIcon};
  EXPECT_EQ(Textures(Draw()), std::vector<const Texture*>{enemyIcon.get()});
}
