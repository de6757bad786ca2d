// The CPU side of rendering, with the null renderer of headless runs: meshes, materials,
// particles, trails and cameras work without any GL.
#include <gtest/gtest.h>

#include <cmath>

#include "content/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Primitives.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/render/TrailRenderer.h"
#include "platform/ui/UiDraw.h"

namespace {
// Runs meshes, materials, cameras, particles and trails through real frames and checks the state
// they leave on the CPU. A test makes an Engine before its first game object, sets fields on the
// components directly, then calls Step, which advances the engine in frames of 1/60 s, so a frame
// count stands for time: 30 frames are half a second. Many expected numbers are worked out from
// that step and would change with it. The material tests, and those that only read mesh data, need
// neither an engine nor a frame.
void Step(Engine& engine, int frames = 1) {
  for (int i = 0; i < frames; ++i) engine.Step(1.0f / 60.0f);
}

TEST(RenderHeadless, SandboxRunsWithTheNullRendererAndUploadsNothing) {
  Engine engine;
  // The engine takes ownership; the raw pointer kept here is valid as long as the engine lives,
  // which is to the end of the test.
  auto* renderer = engine.AddSystem(std::make_unique<Renderer>());
  ASSERT_TRUE(renderer->isNull());
  RegisterContent();
  // The scene is looked up by name, so the content has to be registered first. The 90 frames that
  // follow are 1.5 s, time for the particles and the trail to build up.
  ASSERT_TRUE(SceneManager::LoadSceneNow("Sandbox"));
  Step(engine, 90);

  ASSERT_FALSE(MeshRenderer::All().empty());
  for (MeshRenderer* r : MeshRenderer::All()) {
    ASSERT_TRUE(r->mesh) << r->gameObject()->name;
    EXPECT_GT(r->mesh->triangleCount(), 0) << r->gameObject()->name;
    // GL never hands out 0 as the name of an object, so 0 here and for the texture below means
    // nothing was created on the GPU.
    EXPECT_EQ(r->mesh->glVao, 0u) << "no GL in headless runs";
    ASSERT_TRUE(r->drawMaterial());
    // A material may have no main texture; such a renderer is passed over here.
    if (auto t = r->drawMaterial()->mainTexture()) {
      EXPECT_EQ(t->glName, 0u);
    }
  }
  // The sizes are asserted, not just expected, because element 0 is read right after: an empty
  // list must end the test first.
  ASSERT_EQ(ParticleSystem::All().size(), 1u);
  EXPECT_GT(ParticleSystem::All()[0]->particleCount(), 0) << "particles simulate without a renderer";
  ASSERT_EQ(TrailRenderer::All().size(), 1u);
  EXPECT_GT(TrailRenderer::All()[0]->positionCount(), 1);
  EXPECT_EQ(renderer->stats().drawCalls, 0);
}

TEST(RenderHeadless, NullRendererEmptiesTheUiListEveryFrame) {
  Engine engine;
  engine.AddSystem(std::make_unique<Renderer>());
  UiVertex v[4] = {};
  // The quad is queued outside a frame and has to be gone after one Step. The null renderer draws
  // nothing but must still clear the list, or quads would pile up in it frame after frame.
  UiDraw::AddQuad(UiSpace::Screen, v, nullptr);
  Step(engine);
  EXPECT_TRUE(UiDraw::Quads().empty());
}

// ---- materials

TEST(RenderMaterial, StartsFromTheShadersDefaultsAndKnowsItsProperties) {
  auto fade = Material::Create("Contrail/Fade");
  EXPECT_TRUE(fade->HasProperty("_Alpha"));
  EXPECT_TRUE(fade->HasProperty("_TexLerp"));
  EXPECT_TRUE(fade->HasProperty("_MainTex"));
  // HasProperty has to be able to say no: _TintColor belongs to Contrail/Lit, as the next checks
  // show, and not to this shader.
  EXPECT_FALSE(fade->HasProperty("_TintColor"));
  EXPECT_EQ(fade->GetFloat("_Alpha"), 0.0f);

  auto marker = Material::Create("Contrail/LockOn");
  for (const char* p : {"_cTarget", "_cPulse", "_CircleColor", "_sTarget", "_sPulse", "_SquareColor"})
    EXPECT_TRUE(marker->HasProperty(p)) << p;
  EXPECT_TRUE(Material::Create("Contrail/Progress")->HasProperty("_Progress"));

  auto lit = Material::Create("Contrail/Lit");
  EXPECT_EQ(lit->GetColor("_TintColor"), Color::White());
  EXPECT_EQ(lit->GetTexture("_Decal"), nullptr);
}

TEST(RenderMaterial, ValuesReadBackAndMissingOnesReadAsNothing) {
  auto m = Material::Create("Contrail/Lit");
  auto decal = Texture::Solid(Color::Red());
  m->SetFloat("_Glossiness", 0.8f);
  m->SetColor("_TintColor", {0.1f, 0.2f, 0.3f, 1});
  m->SetTexture("_Decal", decal);
  // Storing a value does not need the shader to declare it. Reads go by the stored value,
  // HasProperty by the shader, so _Custom reads back while HasProperty stays false.
  m->SetVector("_Custom", {1, 2, 3, 4});
  EXPECT_FLOAT_EQ(m->GetFloat("_Glossiness"), 0.8f);
  EXPECT_EQ(m->GetColor("_TintColor"), Color(0.1f, 0.2f, 0.3f, 1));
  EXPECT_EQ(m->GetTexture("_Decal"), decal);
  EXPECT_EQ(m->GetVector("_Custom"), Vector4(1, 2, 3, 4));
  EXPECT_FALSE(m->HasProperty("_Custom")) << "stored, but not the shader's";
  EXPECT_EQ(m->GetFloat("_Nothing"), 0.0f);
  EXPECT_EQ(m->GetColor("_Nothing"), Color::Clear());
  EXPECT_EQ(m->GetTexture("_Nothing"), nullptr);
}

// A misspelt shader name therefore gives a usable material, not null; the shader's name is the way
// to notice it.
TEST(RenderMaterial, UnknownShaderFallsBackToLit) {
  auto m = Material::Create("No/Such/Shader");
  ASSERT_TRUE(m->shader());
  EXPECT_EQ(m->shader()->name, "Contrail/Lit");
}

TEST(RenderMaterial, CopyPropertiesTakesEveryValueAndKeepsTheShader) {
  auto paint = Material::Create("Contrail/Lit");
  auto pattern = Texture::Solid(Color::Blue());
  paint->SetTexture("_MainTex", pattern);
  paint->SetColor("_Color", Color::Yellow());
  paint->SetFloat("_Stripes", 3.0f);
  auto plane = Material::Create("Contrail/Unlit");
  // Set beforehand so the copy has something to overwrite: yellow must replace this green. The
  // texture is compared by pointer, so both materials end up sharing one texture, not two equal
  // ones.
  plane->SetColor("_Color", Color::Green());
  plane->CopyPropertiesFromMaterial(*paint);
  EXPECT_EQ(plane->shader()->name, "Contrail/Unlit");
  EXPECT_EQ(plane->GetTexture("_MainTex"), pattern);
  EXPECT_EQ(plane->GetColor("_Color"), Color::Yellow());
  EXPECT_EQ(plane->GetFloat("_Stripes"), 3.0f);
}

TEST(RenderMaterial, SwitchingShaderKeepsSharedValues) {
  auto m = Material::Create("Contrail/Lit");
  m->SetColor("_Color", Color::Red());
  m->SetColor("_TintColor", Color::Blue());
  // Values live in the material, not in the shader. After the switch _TintColor is no longer a
  // property, yet its blue is still stored; code that asks HasProperty and code that reads the
  // value get different answers.
  m->SetShader(Shader::Find("Contrail/Unlit"));
  EXPECT_EQ(m->GetColor("_Color"), Color::Red());
  EXPECT_FALSE(m->HasProperty("_TintColor"));
  EXPECT_EQ(m->GetColor("_TintColor"), Color::Blue()) << "still readable after the switch";
}

TEST(RenderMaterial, RendererCopiesTheSharedMaterialOnFirstUse) {
  Engine engine;
  auto shared = Material::Create("Contrail/Lit");
  shared->SetColor("_Color", Color::Green());
  auto* a = GameObject::Create("A")->AddComponent<MeshRenderer>();
  auto* b = GameObject::Create("B")->AddComponent<MeshRenderer>();
  a->SetSharedMaterial(shared);
  b->SetSharedMaterial(shared);
  // drawMaterial only looks: it returns the shared material until material() has made a copy, and
  // the copy from then on. Code that only wants to read should use it, since calling material() is
  // what splits the renderer from the shared one.
  EXPECT_EQ(a->drawMaterial(), shared.get());
  Material* own = a->material();
  EXPECT_NE(own, shared.get());
  EXPECT_EQ(a->material(), own) << "made once";
  EXPECT_EQ(own->GetColor("_Color"), Color::Green());
  // Changing the copy must not reach the shared material or b, which still draws with it. Both are
  // checked below.
  own->SetColor("_Color", Color::Red());
  EXPECT_EQ(shared->GetColor("_Color"), Color::Green());
  EXPECT_EQ(b->drawMaterial(), shared.get());
  EXPECT_EQ(a->drawMaterial(), own);
  // own points at the copy that is dropped here, so it must not be used past this line.
  a->SetSharedMaterial(Material::Create("Contrail/Unlit"));
  EXPECT_FALSE(a->hasOwnMaterial()) << "a new shared material drops the copy";
}

// ---- meshes

// Every triangle of a closed convex shape faces away from its centre.
void ExpectOutwardFaces(const Mesh& m) {
  // A failed ASSERT leaves only this helper, not the test that called it. It comes first because
  // the loop reads three indices at a time and would run past the end of an incomplete triangle.
  ASSERT_EQ(m.triangles.size() % 3, 0u);
  int inward = 0;
  for (size_t i = 0; i < m.triangles.size(); i += 3) {
    Vector3 a = m.vertices[m.triangles[i]], b = m.vertices[m.triangles[i + 1]], c = m.vertices[m.triangles[i + 2]];
    // The winding order decides the direction of this normal. Its length is twice the triangle's
    // area, so the test on the next line skips triangles too thin to have a reliable direction.
    Vector3 n = glm::cross(b - a, c - a);
    if (Vec3::SqrMagnitude(n) < 1e-12f) continue;  // the poles' slivers
    // Compares the normal with the way from the box's centre to the triangle's middle. For a 2
    // wide box, a triangle on the +x side has its middle at x = 1 and a normal of (k, 0, 0), so
    // the product is k, positive when it faces out. This holds for convex shapes only, which is
    // why the torus below is not passed in.
    if (glm::dot(n, (a + b + c) / 3.0f - m.bounds().center) <= 0) ++inward;
  }
  EXPECT_EQ(inward, 0) << m.name;
}

TEST(RenderMesh, PrimitivesFaceOutwardsAndFitTheirSize) {
  struct Case {
    std::shared_ptr<Mesh> mesh;
    Vector3 extents;
  } cases[] = {
      {Primitives::Box({2, 4, 6}), {1, 2, 3}},
      {Primitives::Sphere(1.5f), {1.5f, 1.5f, 1.5f}},
      {Primitives::Cylinder(0.5f, 3.0f), {0.5f, 1.5f, 0.5f}},
      {Primitives::Cone(1.0f, 2.0f), {1.0f, 1.0f, 1.0f}},
  };
  for (auto& c : cases) {
    ExpectOutwardFaces(*c.mesh);
    EXPECT_NEAR(c.mesh->bounds().extents.x, c.extents.x, 1e-3f) << c.mesh->name;
    EXPECT_NEAR(c.mesh->bounds().extents.y, c.extents.y, 1e-3f) << c.mesh->name;
    EXPECT_NEAR(c.mesh->bounds().extents.z, c.extents.z, 1e-3f) << c.mesh->name;
    EXPECT_EQ(c.mesh->normals.size(), c.mesh->vertices.size());
  }
  auto ring = Primitives::Torus(2.0f, 0.5f);
  // The ring lies in the xy plane: 2 to the middle of the tube plus the tube's 0.5 makes 2.5,
  // while along z only the tube's 0.5 remains.
  EXPECT_NEAR(ring->bounds().extents.x, 2.5f, 1e-3f);
  EXPECT_NEAR(ring->bounds().extents.z, 0.5f, 1e-3f) << "flown through along z";
  auto quad = Primitives::Quad(2, 2);
  Vector3 n = glm::cross(quad->vertices[quad->triangles[1]] - quad->vertices[quad->triangles[0]],
                         quad->vertices[quad->triangles[2]] - quad->vertices[quad->triangles[0]]);
  EXPECT_LT(n.z, 0) << "a quad faces -z, towards a viewer in front of it";
}

TEST(RenderMesh, TerrainFollowsItsHeightsAndTiltsItsNormalsDownhill) {
  TerrainGrid grid;
  grid.columns = 5;
  grid.rows = 4;
  grid.cellSize = 2.0f;
  for (int r = 0; r < grid.rows; ++r)
    for (int c = 0; c < grid.columns; ++c) grid.heights.push_back(static_cast<float>(c));  // rises towards +x
  auto m = Primitives::Terrain(grid);
  EXPECT_EQ(m->vertices.size(), 20u);
  // A grid of 5 x 4 samples has 4 x 3 cells of two triangles each, 24 in all. Four cells of size 2
  // span 8 in x, hence the half size of 4 below.
  EXPECT_EQ(m->triangleCount(), 4 * 3 * 2);
  EXPECT_NEAR(m->bounds().extents.x, 4.0f, 1e-4f);
  EXPECT_NEAR(m->bounds().min().y, 0.0f, 1e-4f);
  EXPECT_NEAR(m->bounds().max().y, 4.0f, 1e-4f);
  // Vertices go row by row, so 7 is row 1, column 2 and has neighbours on all four sides. The
  // heights do not change along z, which is why the normal has no z part.
  Vector3 n = m->normals[7];  // an inner vertex
  EXPECT_LT(n.x, 0) << "the normal leans away from the rise";
  EXPECT_GT(n.y, 0);
  EXPECT_NEAR(n.z, 0, 1e-5f);
  // The grid is centred on the origin, so x runs from -4 to 4. At x = 1 that is (1 + 4) / 2 = 2.5
  // cells in, halfway between heights 2 and 3.
  EXPECT_NEAR(grid.SampleHeight(1.0f, 0.0f), 2.5f, 1e-4f) << "bilinear between samples";
  EXPECT_NEAR(grid.SampleHeight(100.0f, 0.0f), 4.0f, 1e-4f) << "edge height outside";
  for (size_t i = 0; i < m->triangles.size(); i += 3) {
    Vector3 a = m->vertices[m->triangles[i]], b = m->vertices[m->triangles[i + 1]], c = m->vertices[m->triangles[i + 2]];
    EXPECT_GT(glm::cross(b - a, c - a).y, 0) << "terrain faces up";
  }
}

TEST(RenderMesh, BoundsFollowTheRenderersTransform) {
  Engine engine;
  auto* r = GameObject::Create("Box")->AddComponent<MeshRenderer>();
  r->mesh = Primitives::Box({2, 2, 2});
  r->transform().SetPosition({10, 0, 0});
  r->transform().SetRotation(Quat::Euler(0, 45, 0));
  EXPECT_NEAR(r->worldBounds().center.x, 10.0f, 1e-4f);
  // Half a side is 1, and turned by 45 degrees it reaches cos 45 + sin 45 = 1.414 along x.
  EXPECT_NEAR(r->worldBounds().extents.x, std::sqrt(2.0f), 1e-4f) << "a turned box needs a wider box";
  // The bounds have been read before this move, so a result kept from that read would fail the
  // check.
  r->transform().SetPosition({0, 5, 0});
  EXPECT_NEAR(r->worldBounds().center.y, 5.0f, 1e-4f) << "moves are noticed";
}

// A part's box is of the vertices its own indices name, and follows an edit of the mesh;
// indices past the vertices or past the triangles are left out rather than read.
TEST(RenderMesh, PartBoxesHoldTheirOwnVerticesAndFollowEdits) {
  auto m = Mesh::Create("Two strips");
  m->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {10, 0, 0}, {11, 0, 0}, {10, 3, 0}};
  // There are six vertices, 0 to 5, and nine indices. The second part covers the last six indices,
  // with the bad 9 among them; the third starts at index 9, just past the end.
  m->triangles = {0, 1, 2, 3, 4, 5, 3, 9, 4};
  m->parts = {{0, 3, {}}, {3, 6, {}}, {9, 3, {}}};
  m->MarkModified();
  EXPECT_EQ(m->parts[0].bounds.max(), Vector3(1, 1, 0));
  EXPECT_EQ(m->parts[1].bounds.min(), Vector3(10, 0, 0));
  EXPECT_EQ(m->parts[1].bounds.max(), Vector3(11, 3, 0)) << "index 9 names no vertex";
  EXPECT_EQ(m->parts[2].bounds.extents, Vector3(0, 0, 0)) << "past the triangles";
  // Writing to the vertices does not update the boxes, which are plain fields; MarkModified
  // recomputes them and has to follow any such edit.
  m->vertices[5].y = 7;
  m->MarkModified();
  EXPECT_EQ(m->parts[1].bounds.max(), Vector3(11, 7, 0));
  EXPECT_EQ(m->parts[0].bounds.max(), Vector3(1, 1, 0));
}

// ---- cameras

TEST(RenderCamera, MainIsTheEnabledOneTaggedMainCamera) {
  Engine engine;
  GameObject* other = GameObject::Create("Other");
  other->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), nullptr);
  GameObject* main = GameObject::Create("Main");
  main->tag = "MainCamera";
  auto* cam = main->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), cam);
  main->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST(RenderCamera, LooksAlongItsForward) {
  Engine engine;
  auto* cam = GameObject::Create("Cam")->AddComponent<Camera>();
  cam->transform().SetRotation(Quat::Euler(0, 90, 0));  // facing +x
  Vector3 ahead = cam->WorldToScreenPoint({5, 0, 0});
  // The z of a screen point is the distance ahead along the camera's forward, here 5, and turns
  // negative behind it.
  EXPECT_NEAR(ahead.z, 5.0f, 1e-4f);
  EXPECT_GT(cam->WorldToScreenPoint({5, 0, -1}).x, ahead.x) << "-z is on the right when facing +x";
  EXPECT_LT(cam->WorldToScreenPoint({-5, 0, 0}).z, 0) << "behind";
}

// ---- particles

struct ParticleFixture : ::testing::Test {
  Engine engine;
  ParticleSystem* ps = nullptr;
  void SetUp() override {
    ps = GameObject::Create("Effect")->AddComponent<ParticleSystem>();
    // Emission is off and lives are short by default, so the particles a test counts are those it
    // asks for itself.
    ps->emissionRateOverTime = 0;
    ps->startLifetime = 0.5f;
  }
};

TEST_F(ParticleFixture, PlaysOnAwakeAndEmitsAtItsRate) {
  ps->emissionRateOverTime = 60;
  ps->startLifetime = 10;
  EXPECT_TRUE(ps->isPlaying());
  Step(engine, 30);
  // 60 a second for 30 frames is 30; the margin of one allows for rounding of the summed frame
  // times.
  EXPECT_NEAR(ps->particleCount(), 30, 1);
}

TEST_F(ParticleFixture, BurstsFireOncePerCycle) {
  ps->duration = 0.5f;
  ps->startLifetime = 10;
  ps->bursts = {{0.0f, 5}, {0.25f, 3}};
  // 50 frames are 0.83 s. Bursts fall at 0, 0.25, 0.5 and 0.75 s, giving 5 + 3 + 5 + 3 = 16; the
  // third cycle would begin at 1 s.
  Step(engine, 50);  // into the second cycle, past both of its bursts
  EXPECT_EQ(ps->particleCount(), 16);
}

TEST_F(ParticleFixture, OneShotStopsByItselfOnceItsParticlesDie) {
  ps->loop = false;
  ps->duration = 0.2f;
  ps->bursts = {{0.0f, 10}};
  // 0.25 s is past the 0.2 s of emission but within the particles' 0.5 s of life, so the system
  // still plays without emitting. The 30 frames after bring it to 0.75 s, when they are all dead.
  Step(engine, 15);  // past the duration, particles still alive
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_TRUE(ps->IsAlive());
  EXPECT_FALSE(ps->isEmitting());
  Step(engine, 30);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleFixture, ChildrenFollowPlayStopAndKeepTheParentAlive) {
  auto* child = GameObject::Create("Sparks", &ps->transform())->AddComponent<ParticleSystem>();
  child->playOnAwake = false;
  child->emissionRateOverTime = 0;
  child->bursts = {{0.0f, 4}};
  child->startLifetime = 2.0f;
  child->loop = false;
  child->duration = 0.1f;
  ps->loop = false;
  ps->duration = 0.1f;
  // The parent has been playing since it was created; stopping it first makes the Play below a
  // real start, which has to reach the child.
  ps->Stop();
  ps->Play();  // with children
  EXPECT_TRUE(child->isPlaying());
  Step(engine, 30);  // the parent's own work is done; the sparks fly on
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(ps->IsAlive(true));
  EXPECT_FALSE(ps->IsAlive(false));
  EXPECT_TRUE(ps->isPlaying()) << "an effect plays until all of it is over";
  ps->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
  EXPECT_FALSE(child->isPlaying());
  EXPECT_EQ(child->particleCount(), 0);
  EXPECT_FALSE(ps->IsAlive(true));
}

TEST_F(ParticleFixture, PauseFreezesAndPlayResumes) {
  // The life is long so that the one particle outlasts the test and index 0 stays the same
  // particle throughout.
  ps->startLifetime = 10;
  ps->startSpeed = 1;
  ps->Emit(1);
  Step(engine);
  Vector3 before = ps->particles()[0].position;
  ps->Pause();
  EXPECT_TRUE(ps->isPaused());
  EXPECT_FALSE(ps->isPlaying());
  Step(engine, 10);
  EXPECT_EQ(ps->particles()[0].position, before);
  ps->Play();
  Step(engine);
  EXPECT_NE(ps->particles()[0].position, before);
}

TEST_F(ParticleFixture, WorldParticlesStayWhereTheyWereBornLocalOnesMoveWithTheObject) {
  ps->startSpeed = 0;
  ps->startLifetime = 10;
  // With no speed and no radius the particle is born exactly at the object's origin, so any offset
  // seen later comes from the object's move.
  ps->shapeRadius = 0;
  ps->simulationSpace = ParticleSimulationSpace::World;
  ps->Emit(1);
  ps->transform().SetPosition({5, 0, 0});
  Step(engine);
  EXPECT_EQ(ps->particles()[0].position, Vector3(0, 0, 0));
  EXPECT_NEAR(ps->bounds().center.x, 0.0f, 1e-4f);

  ps->Clear();
  ps->simulationSpace = ParticleSimulationSpace::Local;
  ps->Emit(1);
  ps->transform().SetPosition({9, 0, 0});
  Step(engine);
  EXPECT_NEAR(ps->bounds().center.x, 9.0f, 1e-4f);
}

// A local system's box is made when the draw first asks for it, through the pose its particles
// are drawn with then, even if the object moved after the update; cleared, it has no box.
TEST_F(ParticleFixture, LocalBoundsFollowThePoseTheParticlesAreDrawnWith) {
  ps->startSpeed = 0;
  ps->startLifetime = 10;
  ps->shapeRadius = 0;
  ps->simulationSpace = ParticleSimulationSpace::Local;
  ps->Emit(1);
  Step(engine);
  // No frame runs between this move and the read, so a box made during the last update would still
  // be centred on 0.
  ps->transform().SetPosition({3, 0, 0});
  EXPECT_NEAR(ps->bounds().center.x, 3.0f, 1e-4f);
  EXPECT_GT(ps->bounds().extents.x, 0.0f);
  ps->Clear();
  EXPECT_EQ(ps->bounds().center, Vector3(0));
  EXPECT_EQ(ps->bounds().extents, Vector3(0));
  ps->Emit(1);
  Step(engine);
  ps->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
  Step(engine);
  EXPECT_EQ(ps->bounds().extents, Vector3(0)) << "stopped and emptied";
}

TEST_F(ParticleFixture, GravityPullsParticlesDown) {
  ps->startSpeed = 0;
  ps->startLifetime = 10;
  ps->gravityModifier = 1;
  ps->Emit(1);
  Step(engine, 60);
  // One second of falling is 0.5 * 9.81 = 4.9. Moving in 60 steps instead of continuously can
  // shift that by about 0.08, which the margin covers.
  EXPECT_NEAR(ps->particles()[0].position.y, -0.5f * 9.81f, 0.2f);
}

TEST_F(ParticleFixture, NeverHoldsMoreThanItsMaximum) {
  ps->maxParticles = 10;
  ps->startLifetime = 10;
  ps->Emit(50);
  EXPECT_EQ(ps->particleCount(), 10);
}

TEST_F(ParticleFixture, DeactivatingClearsAndReactivatingPlaysAgain) {
  ps->startLifetime = 10;
  ps->Emit(5);
  ps->gameObject()->SetActive(false);
  EXPECT_EQ(ps->particleCount(), 0);
  ps->gameObject()->SetActive(true);
  EXPECT_TRUE(ps->isPlaying());
}

// An idle system leaves the per-frame walk; every way of giving it work must bring it back.
TEST_F(ParticleFixture, IdleSystemWakesForEveryWayWorkComesBack) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing; the system to wake
    // is passed in.
    void (*wake)(ParticleSystem&);
  };
  const Case cases[] = {
      {"emit", [](ParticleSystem& s) { s.Emit(3); }},
      {"play", [](ParticleSystem& s) { s.Play(); }},
      {"play after pause", [](ParticleSystem& s) { s.Pause(), s.Play(); }},
      {"reactivate", [](ParticleSystem& s) { s.gameObject()->SetActive(false), s.gameObject()->SetActive(true); }},
  };
  ps->emissionRateOverTime = 60;
  ps->startSpeed = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The system starts out playing, and later rounds inherit the state of the one before, so each
    // round is first emptied. The five frames then let it go idle before it is woken.
    ps->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    Step(engine, 5);
    ASSERT_EQ(ps->particleCount(), 0);
    ASSERT_EQ(ps->bounds().extents, Vector3(0, 0, 0));
    c.wake(*ps);
    Step(engine, 6);
    ASSERT_GT(ps->particleCount(), 0);
    const Vector3 born = ps->particles()[0].position;
    Step(engine);
    EXPECT_NE(ps->particles()[0].position, born) << "the particles move on";
    EXPECT_GT(ps->bounds().extents.x, 0.0f);
    // Stopped with particles out, it carries them to their end and clears its bounds.
    ps->Stop();
    // 40 frames are 0.67 s, longer than the 0.5 s life set in the fixture, so even a particle born
    // just before the stop is gone.
    Step(engine, 40);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_EQ(ps->bounds().extents, Vector3(0, 0, 0));
  }
}

// ---- trails

TEST(RenderTrail, DropsPointsAsItMovesAndForgetsOldOnes) {
  Engine engine;
  auto* trail = GameObject::Create("Tracer")->AddComponent<TrailRenderer>();
  trail->time = 0.5f;
  trail->minVertexDistance = 0.5f;
  for (int i = 0; i < 20; ++i) {
    trail->transform().SetPosition({static_cast<float>(i) * 0.25f, 0, 0});
    Step(engine);
  }
  // Steps of 0.25 against a spacing of 0.5 leave a point at every second position: 0, 2, up to 18,
  // which is ten. The 20 frames take 0.33 s, so none has aged out yet.
  EXPECT_EQ(trail->positionCount(), 10) << "one point per half metre";
  trail->emitting = false;
  Step(engine, 40);
  EXPECT_EQ(trail->positionCount(), 0) << "points older than the trail's time are gone";
  trail->emitting = true;
  Step(engine);
  // An empty trail starts with a point at once, even though the object has not moved.
  EXPECT_EQ(trail->positionCount(), 1);
  trail->Clear();
  EXPECT_EQ(trail->positionCount(), 0);
}

TEST(RenderTrail, KeepsAtMostItsMaximumOfPoints) {
  Engine engine;
  auto* trail = GameObject::Create("Tracer")->AddComponent<TrailRenderer>();
  trail->time = 1000;
  // With no minimum distance every frame adds a point, and the long time keeps them from ageing
  // out, so the cap alone limits the count. The last position checks that the oldest points are
  // the ones dropped.
  trail->minVertexDistance = 0;
  for (int i = 0; i < TrailRenderer::kMaxPoints + 50; ++i) {
    trail->transform().SetPosition({static_cast<float>(i), 0, 0});
    Step(engine);
  }
  EXPECT_EQ(trail->positionCount(), TrailRenderer::kMaxPoints);
  EXPECT_EQ(trail->points().back().position.x, static_cast<float>(TrailRenderer::kMaxPoints + 49)) << "newest kept";
}
}  // namespace
