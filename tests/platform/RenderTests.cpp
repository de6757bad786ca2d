// Pixels from the GL renderer, drawn off-screen (SDL's offscreen driver on Mesa): what each
// feature the game leans on actually puts on screen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/ColorGrading.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Primitives.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screenshot.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"
#include "platform/render/TrailRenderer.h"
#include "platform/ui/UiDraw.h"
#include "platform/window/Screen.h"
#include "platform/window/Window.h"

namespace {
constexpr int kWidth = 96, kHeight = 64;

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);  // no display here; keep a driver set by the caller
    RenderSettings::Reset();
    UiDraw::Clear();
    WindowOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.hidden = true;
    std::string error;
    window = Window::Create(options, error);
    ASSERT_TRUE(window) << error;
    engine = std::make_unique<Engine>();
    renderer = engine->AddSystem(std::make_unique<Renderer>(*window));
    renderer->keepFrame = true;
    QualitySettings::Reset();
    QualitySettings::msaaSamples = 1;  // exact colours at the pixels the tests read

    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    camera = cam->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Color::Black();
  }
  void TearDown() override {
    QualitySettings::Reset();
    engine.reset();  // the renderer needs the window's context until it is gone
    window.reset();
  }

  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) engine->Step(1.0f / 60.0f);
  }
  Color Centre() const { return renderer->FramePixel(kWidth / 2, kHeight / 2); }
  // Draws a frame and reads back every pixel of it, row by row.
  std::vector<Color> FramePixels() {
    Frame();
    std::vector<Color> frame;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) frame.push_back(renderer->FramePixel(x, y));
    return frame;
  }

  MeshRenderer* Box(const Vector3& at, const std::string& shader = "Contrail/Lit", const Color& c = Color::White()) {
    GameObject* go = GameObject::Create("Box");
    go->transform().SetPosition(at);
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = Primitives::Box();
    r->SetSharedMaterial(Material::Create(shader));
    r->sharedMaterial()->SetColor(c);
    return r;
  }

  Light* Sun(float intensity) {
    GameObject* go = GameObject::Create("Sun");  // shines along +z, onto faces turned to the camera
    auto* l = go->AddComponent<Light>();
    l->intensity = intensity;
    return l;
  }

  std::unique_ptr<Window> window;
  std::unique_ptr<Engine> engine;
  Renderer* renderer = nullptr;
  Camera* camera = nullptr;
};

float Brightness(const Color& c) { return (c.r + c.g + c.b) / 3.0f; }

TEST_F(RenderTest, EveryBuiltInShaderBuilds) {
  renderer->BuildAllShaders();
  EXPECT_EQ(renderer->shadersPending(), 0);
  EXPECT_EQ(renderer->failedShaders(), 0);
}

// The first frame builds only the shaders it draws with; the rest follow one a frame, and one
// first drawn with long after the start draws as it would have.
TEST_F(RenderTest, ShadersBuildWhenFirstDrawnAndTheRestOneAFrame) {
  const int all = static_cast<int>(Shader::All().size());
  EXPECT_EQ(renderer->shadersPending(), all) << "nothing is built before the first frame";
  Box({0, 0, 3}, "Contrail/Unlit", Color::Red());
  Frame();
  EXPECT_EQ(renderer->shadersPending(), all - 2) << "the unlit box's shader, and one after the frame";
  EXPECT_GT(Centre().r, 0.9f);
  Frame(all);
  EXPECT_EQ(renderer->shadersPending(), 0);
  EXPECT_EQ(renderer->failedShaders(), 0);
  MeshRenderer* late = Box({0, 0, 2}, "Contrail/Unlit", Color::Green());
  late->SetSharedMaterial(Material::Create("Contrail/Progress"));
  late->sharedMaterial()->SetColor(Color::Green());
  late->sharedMaterial()->SetFloat("_Progress", 1.0f);
  Frame();
  EXPECT_GT(Centre().g, 0.5f) << "a shader built in the background draws when first used";
  EXPECT_LT(Centre().r, 0.1f);
}

// A shader the driver refuses is reported with its name when it is built, counted, and what
// uses it is not drawn; the others still build.
TEST_F(RenderTest, ARefusedShaderIsReportedByNameAndNotDrawn) {
  auto& unlit = const_cast<Shader&>(*Shader::Find("Contrail/Unlit"));
  const std::string kept = unlit.fragmentSource;
  unlit.fragmentSource += "\nthis does not compile;\n";
  Debug::ClearMessages();
  Box({0, 0, 3}, "Contrail/Unlit", Color::Red());
  Frame();
  EXPECT_EQ(renderer->failedShaders(), 1);
  EXPECT_LT(Centre().r, 0.05f) << "the box with the refused shader is not drawn";
  bool named = false;
  for (const auto& m : Debug::Messages())
    named |= m.level == LogLevel::Error && m.text.find("Contrail/Unlit") != std::string::npos;
  EXPECT_TRUE(named) << "the error names the shader";
  renderer->BuildAllShaders();
  EXPECT_EQ(renderer->failedShaders(), 1) << "the others still build";
  unlit.fragmentSource = kept;
}

TEST_F(RenderTest, LitBoxColoursTheCentrePixelAndTheSunBrightensIt) {
  Frame();
  EXPECT_LT(Brightness(Centre()), 0.02f) << "nothing in view: the clear colour";

  Box({0, 0, 3});
  Light* sun = Sun(0.0f);
  Frame();
  float ambientOnly = Brightness(Centre());
  EXPECT_GT(ambientOnly, 0.1f) << "the box draws, lit by the ambient light alone";
  sun->intensity = 1.0f;
  Frame();
  EXPECT_GT(Brightness(Centre()), ambientOnly + 0.4f) << "a face turned to the sun is much brighter";
  EXPECT_GT(Centre().r, 0.9f);
}

// The ground's tiled picture takes a shorter shader (a repeating sampler, no decal, fog per
// vertex) than a lit material with a decal; both must draw the same pixels, from near texels
// to far mipmaps.
TEST_F(RenderTest, TiledPictureDrawsTheSameWithOrWithoutADecalOverIt) {
  // Mirrored about its middle, so the texels either side of a tile's border match: clamping
  // at the border and repeating across it blend the same colours there.
  constexpr int kSize = 16;
  std::vector<uint8_t> px(kSize * kSize * 4);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const int fx = std::abs(2 * x - (kSize - 1)), fy = std::abs(2 * y - (kSize - 1));
      uint8_t* p = &px[static_cast<size_t>((y * kSize + x) * 4)];
      p[0] = static_cast<uint8_t>(fx * 8);
      p[1] = static_cast<uint8_t>(fy * 8);
      p[2] = static_cast<uint8_t>(fx * fy);
      p[3] = 255;
    }
  // Rolling ground in small cells, as the terrain's are, under linear fog: the shorter form
  // fogs per vertex.
  TerrainGrid grid;
  grid.columns = grid.rows = 49;
  grid.cellSize = 0.25f;
  for (int r = 0; r < grid.rows; ++r)
    for (int c = 0; c < grid.columns; ++c)
      grid.heights.push_back(0.3f * std::sin(0.7f * static_cast<float>(c)) * std::cos(0.5f * static_cast<float>(r)));
  RenderSettings::fog = true;
  RenderSettings::fogMode = FogMode::Linear;
  RenderSettings::fogStartDistance = 2;
  RenderSettings::fogEndDistance = 30;
  MeshRenderer* ground = Box({0, -1, 6});
  ground->mesh = Primitives::Terrain(grid);
  ground->sharedMaterial()->SetMainTexture(Texture::Create(kSize, kSize, std::move(px)));
  ground->sharedMaterial()->SetVector("_MainTex_ST", {7, 5, 0.3f, 0});
  camera->transform().SetEulerAngles({20, 0, 0});
  Sun(0.6f)->transform().SetEulerAngles({50, 20, 0});
  const std::vector<Color> tiled = FramePixels();
  ground->sharedMaterial()->SetTexture("_Decal", Texture::Solid(Color::Clear()));
  const std::vector<Color> decaled = FramePixels();
  float worst = 0, total = 0, lowest = 1, highest = 0;
  for (size_t i = 0; i < tiled.size(); ++i) {
    for (float d : {tiled[i].r - decaled[i].r, tiled[i].g - decaled[i].g, tiled[i].b - decaled[i].b}) {
      worst = std::max(worst, std::fabs(d));
      total += std::fabs(d);
    }
    lowest = std::min(lowest, tiled[i].r);
    highest = std::max(highest, tiled[i].r);
  }
  EXPECT_GT(highest - lowest, 0.3f) << "the picture shows, tile by tile";
  // Implicit and explicit gradients pick the mipmap level by slightly different sums in a
  // software rasteriser: on curved ground a pixel here and there blends the levels a little
  // differently; the picture as a whole does not change.
  EXPECT_LE(worst, 12.0f / 255.0f);
  EXPECT_LE(total / static_cast<float>(3 * tiled.size()), 0.3f / 255.0f);
}

// A draw no point light reaches takes a shader without the lights' loop. A light over one
// corner of a wide ground (far from the ground's middle) must still light that corner, and the
// rest of the ground must come out as it does with no light at all, in both short forms.
TEST_F(RenderTest, PointLightLightsTheCornerItReachesAndNothingElseChanges) {
  TerrainGrid grid;
  grid.columns = grid.rows = 41;
  grid.cellSize = 0.5f;
  grid.heights.assign(static_cast<size_t>(grid.columns * grid.rows), 0.0f);
  MeshRenderer* ground = Box({0, -2, 12});
  ground->mesh = Primitives::Terrain(grid);
  camera->transform().SetEulerAngles({25, 0, 0});
  Sun(0.4f)->transform().SetEulerAngles({60, 0, 0});
  GameObject* lamp = GameObject::Create("Lamp");
  lamp->transform().SetPosition({-6, -1.5f, 6});
  auto* light = lamp->AddComponent<Light>();
  light->type = LightType::Point;
  light->color = Color::White();
  light->range = 3;
  std::vector<uint8_t> grain(4 * 4 * 4, 200);
  for (const bool tiled : {false, true}) {
    SCOPED_TRACE(tiled ? "tiled picture" : "no picture");
    if (tiled) {
      ground->sharedMaterial()->SetMainTexture(Texture::Create(4, 4, grain));
      ground->sharedMaterial()->SetVector("_MainTex_ST", {9, 9, 0, 0});
    }
    light->intensity = 0;  // no light in the view: the short form without the loop
    const std::vector<Color> dark = FramePixels();
    light->intensity = 3;  // reaching the ground's box: the form with the loop
    const std::vector<Color> lit = FramePixels();
    int brighter = 0;
    float worstFarSide = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const size_t i = static_cast<size_t>(y * kWidth + x);
        if (Brightness(lit[i]) > Brightness(dark[i]) + 0.1f) ++brighter;
        // The lamp hangs over the left of the view: the right half is beyond its reach.
        if (x >= kWidth / 2)
          for (float d : {lit[i].r - dark[i].r, lit[i].g - dark[i].g, lit[i].b - dark[i].b})
            worstFarSide = std::max(worstFarSide, std::fabs(d));
      }
    EXPECT_GT(brighter, 20) << "the lamp lights the corner under it";
    EXPECT_LE(worstFarSide, 1.0f / 255.0f) << "beyond its range the lamp changes nothing";
  }
}

// A mesh in parts draws only the parts in the view: ground reaching behind the camera gives
// the same picture with half its triangles, and parts that do not fit the mesh draw it whole.
TEST_F(RenderTest, MeshInPartsDrawsOnlyThePartsInViewAndTheSamePicture) {
  TerrainGrid grid;
  grid.columns = grid.rows = 41;
  grid.cellSize = 0.5f;
  grid.heights.resize(static_cast<size_t>(grid.columns * grid.rows));
  for (size_t i = 0; i < grid.heights.size(); ++i) grid.heights[i] = 0.3f * std::sin(static_cast<float>(i) * 0.7f);
  MeshRenderer* ground = Box({0, -2, 0});
  ground->mesh = Primitives::Terrain(grid);
  Mesh& mesh = *ground->mesh;
  camera->transform().SetEulerAngles({25, 0, 0});
  Sun(0.6f)->transform().SetEulerAngles({50, 20, 0});
  // Four bands of ten rows, front to back; the two nearer ones lie behind the camera.
  const uint32_t band = static_cast<uint32_t>(mesh.triangles.size() / 4);
  std::vector<Mesh::Part> bands;
  for (uint32_t b = 0; b < 4; ++b) bands.push_back({b * band, band, {}});
  const std::vector<Color> whole = FramePixels();
  const int wholeTriangles = renderer->stats().triangles;
  ASSERT_EQ(wholeTriangles, mesh.triangleCount());
  int lit = 0;
  for (const Color& c : whole) lit += Brightness(c) > 0.05f;
  ASSERT_GT(lit, kWidth * kHeight / 3) << "the ground fills the lower part of the view";

  mesh.parts = bands;
  mesh.MarkModified();  // boxes for the parts
  EXPECT_EQ(FramePixels(), whole);
  EXPECT_EQ(renderer->stats().triangles, wholeTriangles / 2);
  EXPECT_EQ(renderer->stats().drawCalls, 1) << "neighbouring parts in view share a call";

  mesh.parts.back().indexCount += 3;  // past the uploaded indices
  EXPECT_EQ(FramePixels(), whole);
  EXPECT_EQ(renderer->stats().triangles, wholeTriangles);
}

// Under a sky the colour is not cleared: the sky must paint every pixel the opaque things
// leave, so nothing of the frame before shows through, with and without multisampling.
TEST_F(RenderTest, SkyPaintsEveryPixelTheOpaqueThingsLeave) {
  RenderSettings::skyTopColor = RenderSettings::skyHorizonColor = RenderSettings::skyGroundColor = Color::Green();
  Box({0.8f, 0, 3}, "Contrail/Unlit", Color::Blue());
  for (const int samples : {1, 4}) {
    SCOPED_TRACE(samples);
    QualitySettings::msaaSamples = samples;
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Color::Red();
    Frame();
    ASSERT_GT(renderer->FramePixel(2, 2).r, 0.9f) << "the frame before is red around the box";
    camera->clearFlags = CameraClearFlags::Skybox;
    Frame();
    int red = 0, sky = 0, box = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const Color c = renderer->FramePixel(x, y);
        red += c.r > 0.02f;
        sky += c.g > 0.98f;
        box += c.b > 0.98f;
      }
    EXPECT_EQ(red, 0);
    EXPECT_GT(box, 100);
    EXPECT_GT(sky, kWidth * kHeight / 2);
  }
}

// The sky blends from its horizon colour up to its top and down to its ground colour, and the
// sun's disc shows where the sun is.
TEST_F(RenderTest, SkyShowsItsColoursByHeightAndTheSunDisc) {
  RenderSettings::skyTopColor = {0.1f, 0.2f, 0.9f, 1};
  RenderSettings::skyHorizonColor = {0.9f, 0.9f, 0.9f, 1};
  RenderSettings::skyGroundColor = {0.3f, 0.2f, 0.1f, 1};
  camera->clearFlags = CameraClearFlags::Skybox;
  struct Case {
    float pitch;
    Color expected;
  };
  const Case cases[] = {{-89.9f, RenderSettings::skyTopColor},
                        {89.9f, RenderSettings::skyGroundColor},
                        // A third of the way up: the square root of the height, sin 30 degrees.
                        {-30, Color::Lerp(RenderSettings::skyHorizonColor, RenderSettings::skyTopColor, std::sqrt(0.5f))},
                        {30, Color::Lerp(RenderSettings::skyHorizonColor, RenderSettings::skyGroundColor, std::pow(0.5f, 0.4f))}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pitch);
    camera->transform().SetEulerAngles({c.pitch, 0, 0});
    Frame();
    EXPECT_NEAR(Centre().r, c.expected.r, 2.0f / 255.0f);
    EXPECT_NEAR(Centre().g, c.expected.g, 2.0f / 255.0f);
    EXPECT_NEAR(Centre().b, c.expected.b, 2.0f / 255.0f);
  }
  camera->transform().SetEulerAngles({0, 0, 0});
  Sun(1.0f)->transform().SetEulerAngles({0, 180, 0});  // shining back along the view
  Frame();
  EXPECT_NEAR(Centre().r, 1.0f, 2.0f / 255.0f);
  EXPECT_NEAR(Centre().g, 0.98f, 2.0f / 255.0f);
  EXPECT_NEAR(Centre().b, 0.9f, 2.0f / 255.0f);
  EXPECT_LT(Brightness(renderer->FramePixel(2, kHeight / 2)), 0.95f) << "the disc is small: the view's edge is sky";
}

TEST_F(RenderTest, TintColourChangesOnlyThisRenderersColour) {
  MeshRenderer* painted = Box({0, 0, 3});
  Sun(1.0f);
  painted->material()->SetColor("_TintColor", Color::Red());
  Frame();
  Color c = Centre();
  EXPECT_GT(c.r, 0.8f);
  EXPECT_LT(c.g, 0.3f);
  EXPECT_LT(c.b, 0.3f);
  EXPECT_EQ(painted->sharedMaterial()->GetColor("_TintColor"), Color::White()) << "the shared material is untouched";

  painted->material()->SetColor("_TintColor", Color::Blue());
  Frame();
  EXPECT_GT(Centre().b, 0.8f);
  EXPECT_LT(Centre().r, 0.3f);
}

TEST_F(RenderTest, FadeSphereCoversTheWholeViewAtAlphaOneAndNothingAtZero) {
  Box({0, 0, 3}, "Contrail/Unlit", Color::Red());  // inside the sphere: still covered
  GameObject* sphere = GameObject::Create("Fade Sphere");
  auto* r = sphere->AddComponent<MeshRenderer>();
  r->mesh = Primitives::Sphere(5.0f);
  r->SetSharedMaterial(Material::Create("Contrail/Fade"));
  Material* fade = r->material();

  fade->SetFloat("_Alpha", 1.0f);
  Frame();
  for (auto [x, y] : {std::pair{kWidth / 2, kHeight / 2}, {0, 0}, {kWidth - 1, kHeight - 1}, {kWidth - 1, 0}})
    EXPECT_LT(Brightness(renderer->FramePixel(x, y)), 0.02f) << "covered at " << x << "," << y;

  fade->SetFloat("_Alpha", 0.0f);
  Frame();
  EXPECT_GT(Centre().r, 0.9f) << "clear: the red box shows";

  fade->SetFloat("_Alpha", 0.5f);
  Frame();
  EXPECT_NEAR(Centre().r, 0.5f, 0.05f) << "half way: half the box";
}

TEST_F(RenderTest, FadeSphereShowsItsPictureAtTexLerpOne) {
  GameObject* sphere = GameObject::Create("Fade Sphere");
  auto* r = sphere->AddComponent<MeshRenderer>();
  r->mesh = Primitives::Sphere(2.0f);
  r->SetSharedMaterial(Material::Create("Contrail/Fade"));
  r->material()->SetFloat("_Alpha", 1.0f);
  r->material()->SetTexture("_MainTex", Texture::Solid(Color::Green()));
  r->material()->SetFloat("_TexLerp", 1.0f);
  Frame();
  EXPECT_GT(Centre().g, 0.9f) << "the picture sits straight ahead";
  EXPECT_LT(Brightness(renderer->FramePixel(0, kHeight / 2)), 0.02f) << "plain colour round the picture";

  r->material()->SetFloat("_TexLerp", 0.0f);
  Frame();
  EXPECT_LT(Brightness(Centre()), 0.02f);
}

TEST_F(RenderTest, ProgressBarFillsFromTheLeftUpToItsProgress) {
  MeshRenderer* bar = Box({0, 0, 1.5f}, "Contrail/Progress", Color::White());
  bar->mesh = Primitives::Quad(2, 2);
  Material* m = bar->material();
  m->SetFloat("_Progress", 0.5f);
  Frame();
  Color left = renderer->FramePixel(29, kHeight / 2), right = renderer->FramePixel(67, kHeight / 2);  // a quarter in, three quarters in
  EXPECT_GT(Brightness(left), 0.9f);
  EXPECT_LT(Brightness(right), 0.3f);
  EXPECT_GT(Brightness(right), 0.05f) << "the empty part shows, dimmed";
  m->SetFloat("_Progress", 1.0f);
  Frame();
  EXPECT_GT(Brightness(renderer->FramePixel(67, kHeight / 2)), 0.9f);
}

TEST_F(RenderTest, LockOnRingGrowsWithItsTargetAndTakesItsColour) {
  MeshRenderer* marker = Box({0, 0, 1.5f}, "Contrail/LockOn");
  marker->mesh = Primitives::Quad(1, 1);
  Material* m = marker->material();
  m->SetColor("_CircleColor", Color::Red());
  m->SetColor("_SquareColor", Color::Clear());
  // The ring's radius in pixels: where the row through the middle is reddest.
  auto ringRadius = [&] {
    int best = kWidth / 2;
    for (int x = kWidth / 2; x < kWidth; ++x)
      if (renderer->FramePixel(x, kHeight / 2).r > renderer->FramePixel(best, kHeight / 2).r) best = x;
    return best - kWidth / 2;
  };
  m->SetFloat("_cTarget", 6.0f);
  Frame();
  int locking = ringRadius();
  EXPECT_LT(Brightness(Centre()), 0.02f) << "a ring, empty in the middle";
  m->SetFloat("_cTarget", 10.0f);
  Frame();
  int locked = ringRadius();
  EXPECT_GT(locked, locking + 4);
  Color ring = renderer->FramePixel(kWidth / 2 + locked, kHeight / 2);
  EXPECT_GT(ring.r, 0.5f);
  EXPECT_LT(ring.g, 0.1f);
}

TEST_F(RenderTest, StoppedParticleSystemIsNoLongerDrawnOnceItsParticlesDie) {
  GameObject* go = GameObject::Create("Puff");
  go->transform().SetPosition({0, 0, 3});
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->startSpeed = 0;
  ps->startSize = 2.0f;
  ps->endSize = 2.0f;
  ps->startLifetime = 0.5f;
  ps->emissionRateOverTime = 60;
  ps->shapeRadius = 0;
  Frame(5);
  ASSERT_TRUE(ps->isPlaying());
  EXPECT_GT(Brightness(Centre()), 0.5f) << "live particles draw";
  int drawingCalls = renderer->stats().drawCalls;

  ps->Stop();
  Frame();
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_GT(ps->particleCount(), 0) << "stopping only ends the emission";
  EXPECT_GT(Brightness(Centre()), 0.5f);

  Frame(40);  // well past the lifetime
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->IsAlive());
  EXPECT_LT(Brightness(Centre()), 0.02f);
  EXPECT_EQ(renderer->stats().drawCalls, drawingCalls - 1) << "no batch for a system with nothing to show";
}

TEST_F(RenderTest, WorldAndScreenUiQuadsBothDrawThenTheListEmpties) {
  auto quad = [](UiSpace space, float x0, float y0, float x1, float y1, float z, const Color& c) {
    UiVertex v[4] = {{{x0, y0, z}, {0, 0}, c}, {{x1, y0, z}, {1, 0}, c}, {{x1, y1, z}, {1, 1}, c}, {{x0, y1, z}, {0, 1}, c}};
    UiDraw::AddQuad(space, v, nullptr);
  };
  // World: a green sheet two metres ahead over the left of the view; screen: red over the
  // right half, in pixels from the bottom left.
  quad(UiSpace::World, -10, -10, 0, 10, 2, Color::Green());
  quad(UiSpace::Screen, kWidth / 2.0f, 0, kWidth, kHeight, 0, Color::Red());
  Frame();
  Color left = renderer->FramePixel(kWidth / 4, kHeight / 2);
  Color right = renderer->FramePixel(3 * kWidth / 4, kHeight / 2);
  EXPECT_GT(left.g, 0.9f);
  EXPECT_LT(left.r, 0.1f);
  EXPECT_GT(right.r, 0.9f);
  EXPECT_LT(right.g, 0.1f);
  EXPECT_TRUE(UiDraw::Quads().empty());

  Frame();
  EXPECT_LT(Brightness(renderer->FramePixel(3 * kWidth / 4, kHeight / 2)), 0.02f) << "drawn once, not kept";
}

// A UI quad with a material draws with its shader and values: a progress bar filled to
// "_Progress" with a faint track beyond, and the stock look again for the quads after it.
TEST_F(RenderTest, UiQuadsWithAProgressMaterialDrawFilledUpToItsProgress) {
  auto bar = Material::Create("Contrail/UIProgress");
  bar->SetFloat("_Progress", 0.5f);
  auto quad = [](float x0, float y0, float x1, float y1, const Color& c, const Material* m) {
    UiVertex v[4] = {{{x0, y0, 0}, {0, 0}, c}, {{x1, y0, 0}, {1, 0}, c}, {{x1, y1, 0}, {1, 1}, c}, {{x0, y1, 0}, {0, 1}, c}};
    UiDraw::AddQuad(UiSpace::Screen, v, nullptr, m);
  };
  const float h = kHeight;
  quad(0, h / 2, kWidth, h, Color::White(), bar.get());
  quad(0, 0, kWidth, h / 2, Color::Green(), nullptr);
  Frame();
  // Rows from the bottom: the bar is the upper half of the view.
  EXPECT_GT(Brightness(renderer->FramePixel(kWidth / 4, 3 * kHeight / 4)), 0.9f) << "filled";
  EXPECT_NEAR(renderer->FramePixel(3 * kWidth / 4, 3 * kHeight / 4).r, 0.25f, 0.05f) << "the faint track";
  const Color below = renderer->FramePixel(3 * kWidth / 4, kHeight / 4);
  EXPECT_GT(below.g, 0.9f) << "the stock look after the bar";
  EXPECT_LT(below.r, 0.1f);

  bar->SetFloat("_Progress", 1.0f);
  quad(0, h / 2, kWidth, h, Color::White(), bar.get());
  Frame();
  EXPECT_GT(Brightness(renderer->FramePixel(3 * kWidth / 4, 3 * kHeight / 4)), 0.9f) << "a new value in the next frame";
}

TEST_F(RenderTest, ScreenUiDrawsOverTheSceneAndWorldUiHidesBehindNearerThings) {
  Box({0, 0, 2}, "Contrail/Unlit", Color::Blue());
  auto quad = [](UiSpace space, float x0, float y0, float x1, float y1, float z, const Color& c) {
    UiVertex v[4] = {{{x0, y0, z}, {0, 0}, c}, {{x1, y0, z}, {1, 0}, c}, {{x1, y1, z}, {1, 1}, c}, {{x0, y1, z}, {0, 1}, c}};
    UiDraw::AddQuad(space, v, nullptr);
  };
  quad(UiSpace::World, -10, -10, 10, 10, 6, Color::Green());  // behind the box
  Frame();
  EXPECT_GT(Centre().b, 0.9f) << "the nearer box hides the world-space sheet";
  EXPECT_GT(renderer->FramePixel(2, 2).g, 0.9f) << "beside the box the sheet shows";

  quad(UiSpace::Screen, 0, 0, kWidth, kHeight, 0, {1, 0, 0, 0.5f});
  Frame();
  EXPECT_NEAR(Centre().r, 0.5f, 0.05f) << "half-transparent red over the box";
  EXPECT_NEAR(Centre().b, 0.5f, 0.05f);
}

TEST_F(RenderTest, TransparentThingsBlendBackToFront) {
  // Made near first, so drawing in creation order would get the blend wrong.
  MeshRenderer* nearQuad = Box({0, 0, 2}, "Contrail/UnlitTransparent", {0, 1, 0, 0.5f});
  MeshRenderer* farQuad = Box({0, 0, 4}, "Contrail/UnlitTransparent", {1, 0, 0, 0.5f});
  nearQuad->mesh = farQuad->mesh = Primitives::Quad(20, 20);
  Frame();
  EXPECT_NEAR(Centre().g, 0.5f, 0.03f);
  EXPECT_NEAR(Centre().r, 0.25f, 0.03f);
}

TEST_F(RenderTest, ThingsOutsideTheViewAreNotDrawn) {
  MeshRenderer* box = Box({0, 0, 3});
  Frame();
  int inView = renderer->stats().drawCalls;
  box->transform().SetPosition({0, 0, -3});  // behind the camera
  Frame();
  EXPECT_EQ(renderer->stats().drawCalls, inView - 1);
  box->transform().SetPosition({0, 0, 2000});  // past the far plane
  Frame();
  EXPECT_EQ(renderer->stats().drawCalls, inView - 1);
}

// Trails and particles are culled by their boxes as meshes are, and nothing is drawn that
// would cover less than a pixel.
TEST_F(RenderTest, TrailsParticlesAndSpecksAreNotDrawnWhereTheyCannotBeSeen) {
  Frame();
  const int empty = renderer->stats().drawCalls;
  struct Case {
    const char* what;
    Vector3 at;
    bool drawn;
  } cases[] = {
      {"trail", {0, 0, 5}, true},    {"trail", {0, 0, -5}, false},    {"particles", {0, 0, 5}, true},
      {"particles", {0, 0, -5}, false}, {"speck", {0, 0, 0.5f}, true}, {"speck", {0, 0, 60}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + (c.drawn ? " in view" : " out of view"));
    GameObject* go = GameObject::Create(c.what);
    go->transform().SetPosition(c.at);
    if (std::string(c.what) == "trail") {
      auto* t = go->AddComponent<TrailRenderer>();
      t->minVertexDistance = 0.01f;
      Frame();
      go->transform().SetPosition(c.at + Vector3(1, 0, 0));
    } else if (std::string(c.what) == "particles") {
      auto* ps = go->AddComponent<ParticleSystem>();
      ps->startSpeed = 0;
      ps->emissionRateOverTime = 60;
    } else {
      auto* r = go->AddComponent<MeshRenderer>();
      r->mesh = Primitives::Box({0.01f, 0.01f, 0.01f});
      r->SetSharedMaterial(Material::Create("Contrail/Unlit"));
    }
    Frame(2);
    EXPECT_EQ(renderer->stats().drawCalls, empty + (c.drawn ? 1 : 0));
    Destroy(go);
    Frame();
  }
}

// Hard-edged puffs (clouds, trails) fog per vertex, soft ones per pixel: a puff halfway into
// linear fog comes out half fogged either way.
TEST_F(RenderTest, HardAndSoftPuffsFogAlike) {
  RenderSettings::fog = true;
  RenderSettings::fogMode = FogMode::Linear;
  RenderSettings::fogColor = Color::Red();
  RenderSettings::fogStartDistance = 2;
  RenderSettings::fogEndDistance = 30;
  GameObject* go = GameObject::Create("Puff");
  go->transform().SetPosition({0, 0, 16});
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->startSpeed = 0;
  ps->shapeRadius = 0;
  ps->startSize = ps->endSize = 4.0f;
  ps->emissionRateOverTime = 60;
  ps->material = Material::Create("Contrail/Particles");
  Frame(3);
  const Color soft = Centre();
  ps->material->SetFloat("_Soft", 0.0f);
  Frame();
  const Color hard = Centre();
  EXPECT_NEAR(hard.r, 1.0f, 0.02f);
  EXPECT_NEAR(hard.g, 0.5f, 0.03f) << "half the fog's red over the white puff";
  EXPECT_NEAR(hard.g, soft.g, 2.0f / 255.0f);
  EXPECT_NEAR(hard.b, soft.b, 2.0f / 255.0f);
}

TEST_F(RenderTest, ParticleSystemsSharingAMaterialDrawInOneCall) {
  auto puff = [](float x, const std::shared_ptr<Material>& m) {
    GameObject* go = GameObject::Create("Puff");
    go->transform().SetPosition({x, 0, 4});
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->startSpeed = 0;
    ps->shapeRadius = 0;
    ps->emissionRateOverTime = 60;
    ps->material = m;
    return ps;
  };
  auto shared = Material::Create("Contrail/Particles");
  puff(-1.5f, shared);
  Frame(3);
  const int one = renderer->stats().drawCalls;
  puff(1.5f, shared);
  Frame(3);
  EXPECT_EQ(renderer->stats().drawCalls, one) << "one batch for both";
  EXPECT_GT(Brightness(renderer->FramePixel(kWidth / 2 - 20, kHeight / 2)), 0.3f);
  EXPECT_GT(Brightness(renderer->FramePixel(kWidth / 2 + 20, kHeight / 2)), 0.3f);
  puff(0, Material::Create("Contrail/Particles"));
  Frame(3);
  EXPECT_EQ(renderer->stats().drawCalls, one + 1) << "another material, another batch";
}

// Meshes rebuilt every frame, as the speed lines are, are uploaded into the buffers they have
// while they fit, and into bigger ones when they grow.
TEST_F(RenderTest, AMeshRebuiltEveryFrameShowsItsNewShape) {
  MeshRenderer* r = Box({0, 0, 3}, "Contrail/Unlit", Color::White());
  auto mesh = Primitives::Box();
  r->mesh = mesh;
  Frame();
  ASSERT_GT(Brightness(Centre()), 0.9f);
  const size_t bytes = mesh->gpuVertexBytes;
  for (auto& v : mesh->vertices) v += Vector3(3, 0, 0);  // off the centre
  mesh->MarkModified();
  Frame();
  EXPECT_LT(Brightness(Centre()), 0.02f) << "the new vertices are drawn";
  EXPECT_EQ(mesh->gpuVertexBytes, bytes) << "the same storage";

  // A second box over the centre: more vertices than the buffer holds.
  auto centred = Primitives::Box();
  const auto first = static_cast<uint32_t>(mesh->vertices.size());
  mesh->vertices.insert(mesh->vertices.end(), centred->vertices.begin(), centred->vertices.end());
  for (uint32_t i : centred->triangles) mesh->triangles.push_back(first + i);
  mesh->MarkModified();
  Frame();
  EXPECT_GT(Brightness(Centre()), 0.9f);
  EXPECT_GT(mesh->gpuVertexBytes, bytes);
}

TEST_F(RenderTest, ColourGradingTurnsTheViewRedAsItsBlendRises) {
  Box({0, 0, 3}, "Contrail/Unlit", Color::White());
  auto* grading = camera->gameObject()->AddComponent<ColorGrading>();
  struct Case {
    float blend;
    bool enabled;
    bool graded;
  } cases[] = {{0.0f, true, false}, {1.0f, true, true}, {1.0f, false, false}};
  for (const auto& c : cases) {
    grading->blendAmount = c.blend;
    grading->SetEnabled(c.enabled);
    Frame();
    Color px = Centre();
    if (c.graded) {
      EXPECT_GT(px.r, 0.9f) << "blend " << c.blend;
      EXPECT_LT(px.g, 0.5f) << "blend " << c.blend;
      EXPECT_LT(px.b, 0.5f) << "blend " << c.blend;
    } else {
      EXPECT_GT(Brightness(px), 0.95f) << "blend " << c.blend << " enabled " << c.enabled;
    }
  }
}

// With multisampling and a neutral grade the samples resolve straight into the window; a
// grade too faint to see takes the old way (resolve, then the grading pass). Same picture,
// smoothed edges in both.
TEST_F(RenderTest, MultisampledFrameResolvesTheSameWithOrWithoutTheGradingPass) {
  QualitySettings::msaaSamples = 4;
  MeshRenderer* box = Box({0.2f, 0.1f, 3}, "Contrail/Unlit", Color::White());
  box->transform().SetEulerAngles({0, 0, 17});  // slanted edges: partly covered pixels
  auto* grading = camera->gameObject()->AddComponent<ColorGrading>();
  auto draw = [&](float blend) {
    grading->blendAmount = blend;
    return FramePixels();
  };
  const std::vector<Color> direct = draw(0.0f);
  const std::vector<Color> graded = draw(1e-4f);
  float worst = 0;
  int smoothed = 0;
  for (size_t i = 0; i < direct.size(); ++i) {
    worst = std::max(worst, std::fabs(Brightness(direct[i]) - Brightness(graded[i])));
    const float b = Brightness(direct[i]);
    smoothed += b > 0.1f && b < 0.9f ? 1 : 0;
  }
  EXPECT_LE(worst, 1.5f / 255.0f);
  EXPECT_GT(smoothed, 10) << "edge pixels blend box and background";
}

TEST_F(RenderTest, StereoDrawsOneEyeInEachHalf) {
  Box({0, 0, 3}, "Contrail/Unlit", Color::White());
  renderer->stereo = true;
  Frame();
  EXPECT_GT(Brightness(renderer->FramePixel(kWidth / 4, kHeight / 2)), 0.9f) << "left eye";
  EXPECT_GT(Brightness(renderer->FramePixel(3 * kWidth / 4, kHeight / 2)), 0.9f) << "right eye";
  EXPECT_EQ(renderer->stats().cameras, 2);
}

TEST_F(RenderTest, MeshWhoseIndicesPointPastItsVerticesIsSkipped) {
  MeshRenderer* box = Box({0, 0, 3}, "Contrail/Unlit", Color::White());
  auto broken = Primitives::Box();
  broken->triangles.push_back(static_cast<uint32_t>(broken->vertices.size() + 100));
  broken->triangles.push_back(0);
  broken->triangles.push_back(1);
  broken->MarkModified();
  box->mesh = broken;
  Frame();
  EXPECT_LT(Brightness(Centre()), 0.02f);
}

TEST_F(RenderTest, ScreenshotIsWrittenAtTheFirstFrameReachingItsTime) {
  Box({0, 0, 3}, "Contrail/Unlit", Color::Green());
  std::string prefix = ::testing::TempDir() + "render_shot_" + std::to_string(::getpid());
  std::string file = Screenshot::FileName(prefix, 0.05);
  std::remove(file.c_str());
  renderer->ScheduleScreenshots(prefix, {0.05});
  Frame(2);
  EXPECT_FALSE(std::ifstream(file).good()) << "too early";
  Frame(2);
  EXPECT_EQ(renderer->screenshotsPending(), 0);
  auto shot = Texture::LoadPNG(file);
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->width(), kWidth);
  EXPECT_EQ(shot->height(), kHeight);
  EXPECT_GT(shot->GetPixel(kWidth / 2, kHeight / 2).g, 0.9f);
  EXPECT_LT(shot->GetPixel(0, 0).g, 0.1f);
  std::remove(file.c_str());
}

TEST_F(RenderTest, ScreenshotThatCannotBeWrittenIsCountedAsFailed) {
  renderer->ScheduleScreenshots("/nonexistent-folder/shot", {0.0});
  Frame();
  EXPECT_EQ(renderer->screenshotsFailed(), 1);
  EXPECT_EQ(renderer->screenshotsPending(), 0);
}

TEST(RenderWindow, RemembersItsSizeAndIgnoresAnUnreadableFile) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  std::string file = ::testing::TempDir() + "render_window_size_" + std::to_string(::getpid()) + ".txt";
  struct Case {
    const char* contents;
    int width, height;
  } cases[] = {{"320 200\n", 320, 200}, {"garbage", 160, 120}, {"5 99999", 160, 120}};
  for (const auto& c : cases) {
    std::ofstream(file, std::ios::trunc) << c.contents;
    WindowOptions options;
    options.width = 160;
    options.height = 120;
    options.hidden = true;
    options.sizeFile = file;
    std::string error;
    auto w = Window::Create(options, error);
    ASSERT_TRUE(w) << error;
    EXPECT_EQ(w->width(), c.width) << c.contents;
    EXPECT_EQ(w->height(), c.height) << c.contents;
    EXPECT_EQ(Screen::width, c.width);
  }
  std::ifstream kept(file);
  int w = 0, h = 0;
  kept >> w >> h;
  EXPECT_EQ(w, 160) << "the last window's size was written back";
  EXPECT_EQ(h, 120);
  std::remove(file.c_str());
}
}  // namespace
