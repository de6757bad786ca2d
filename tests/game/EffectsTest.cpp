// The effect templates as pools and the player's controller use them: each builds headless,
// a burst stops by itself within its documented lifetime (so a pool can take it back) and
// starts again when the pool restarts it, looping effects run until stopped, and the parts that
// follow a system (lights, debris, speed-line streaks) follow it through restarts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/templates/Effects.h"
#include "platform/core/AssetRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Template.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/EffectsParts.h"
#include "platform/render/Light.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Texture.h"
#include "platform/render/TrailRenderer.h"

namespace {
constexpr float kFrame = 1.0f / 60.0f;

std::vector<EffectTemplateInfo> Effects(EffectKind kind) {
  size_t count = 0;
  const EffectTemplateInfo* all = EffectTemplateInfos(count);
  std::vector<EffectTemplateInfo> out;
  for (size_t i = 0; i < count; ++i)
    if (all[i].kind == kind) out.push_back(all[i]);
  return out;
}

// Frames that cover `seconds`, plus one for the frame in which the last particle dies.
int FramesFor(float seconds) { return static_cast<int>(std::ceil(seconds / kFrame)) + 1; }

int LiveParticles(GameObject* root) {
  int n = 0;
  for (ParticleSystem* ps : root->GetComponentsInChildren<ParticleSystem>()) n += ps->particleCount();
  return n;
}

class EffectsTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterContent(); }
  GameObject* Spawn(const char* name, const Vector3& at = Vec3::zero) {
    const Template* t = Template::Find(name);
    EXPECT_NE(t, nullptr) << name << " is not registered";
    return t ? Instantiate(t, at) : nullptr;
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) engine.Step(kFrame);
  }
  Engine engine;
};

TEST_F(EffectsTest, EveryTemplateBuildsHeadlessWithItsSystems) {
  size_t count = 0;
  const EffectTemplateInfo* all = EffectTemplateInfos(count);
  ASSERT_EQ(count, 11u);
  for (size_t i = 0; i < count; ++i) {
    SCOPED_TRACE(all[i].name);
    const Template* t = Template::Find(all[i].name);
    ASSERT_NE(t, nullptr);
    ASSERT_NE(t->prototype(), nullptr);
    GameObject* copy = Instantiate(t);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name, all[i].name);
    EXPECT_FALSE(copy->GetComponentsInChildren<ParticleSystem>().empty());
    // A pool stops, plays and watches the system on the root of a burst.
    if (all[i].kind == EffectKind::Burst) {
      EXPECT_NE(copy->GetComponent<ParticleSystem>(), nullptr);
    }
    // Looks only: the game's own components bring bodies, colliders and damage.
    EXPECT_TRUE(copy->GetComponentsInChildren<Rigidbody>().empty());
    EXPECT_TRUE(copy->GetComponentsInChildren<Collider>().empty());
    for (ParticleSystem* ps : copy->GetComponentsInChildren<ParticleSystem>())
      EXPECT_NE(ps->material, nullptr) << ps->gameObject()->name << " draws with the default particle";
  }
}

TEST_F(EffectsTest, BurstsStopByThemselvesWithinTheirLifetimeAndRestart) {
  for (const EffectTemplateInfo& fx : Effects(EffectKind::Burst)) {
    SCOPED_TRACE(fx.name);
    GameObject* go = Spawn(fx.name);
    ASSERT_NE(go, nullptr);
    auto* ps = go->GetComponent<ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    EXPECT_FALSE(ps->loop);
    Run(1);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_GT(LiveParticles(go), 0);
    int peak = 0;
    for (int i = 1; i < FramesFor(fx.lifetime) && ps->isPlaying(); ++i) {
      engine.Step(kFrame);
      peak = std::max(peak, LiveParticles(go));
    }
    EXPECT_FALSE(ps->isPlaying()) << "still playing after its documented " << fx.lifetime << " s";
    EXPECT_FALSE(ps->IsAlive(true));
    EXPECT_EQ(LiveParticles(go), 0);
    EXPECT_LE(peak, 120) << "several of these run at once in a battle";

    // The pool's restart: stop, then play from the beginning, children included.
    ps->Stop();
    ps->Play();
    Run(1);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_GT(LiveParticles(go), 0);
    Run(FramesFor(fx.lifetime));
    EXPECT_FALSE(ps->isPlaying());
  }
}

TEST_F(EffectsTest, LoopingEffectsPlayUntilStoppedThenDieOut) {
  for (const EffectTemplateInfo& fx : Effects(EffectKind::Looping)) {
    SCOPED_TRACE(fx.name);
    GameObject* go = Spawn(fx.name);
    ASSERT_NE(go, nullptr);
    auto* ps = go->GetComponentInChildren<ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    int peak = 0;
    for (int i = 0; i < 300; ++i) {
      // Moving, as on a plane, so world-space parts spread out as they would in flight.
      go->transform().SetPosition({0, 0, static_cast<float>(i)});
      engine.Step(kFrame);
      peak = std::max(peak, LiveParticles(go));
    }
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_GT(LiveParticles(go), 0);
    EXPECT_LE(peak, 160);
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    Run(FramesFor(fx.lifetime));
    EXPECT_EQ(LiveParticles(go), 0) << "particles outlive the documented " << fx.lifetime << " s";
  }
}

TEST_F(EffectsTest, ProjectileLooksKeepTheirTrailsGoingWhileTheyFly) {
  for (const EffectTemplateInfo& fx : Effects(EffectKind::ProjectileLook)) {
    SCOPED_TRACE(fx.name);
    GameObject* go = Spawn(fx.name);
    ASSERT_NE(go, nullptr);
    ASSERT_NE(go->transform().Find("Visual"), nullptr);
    // A projectile clears its one trail at launch; a second would streak from the pool to the gun.
    EXPECT_LE(go->GetComponentsInChildren<TrailRenderer>().size(), 1u);
    Run(300);
    std::vector<ParticleSystem*> systems = go->GetComponentsInChildren<ParticleSystem>();
    for (ParticleSystem* ps : systems) EXPECT_TRUE(ps->isPlaying()) << ps->gameObject()->name;
    for (ParticleSystem* ps : systems) ps->Stop(false);
    Run(FramesFor(fx.lifetime));
    EXPECT_EQ(LiveParticles(go), 0);
  }
}

TEST_F(EffectsTest, FlashLightsFlareAtEachStartAndGoDark) {
  for (const char* name : {"fx/muzzle_flash", "fx/explosion", "fx/explosion_small", "fx/cluster_burst"}) {
    SCOPED_TRACE(name);
    GameObject* go = Spawn(name);
    ASSERT_NE(go, nullptr);
    auto* ps = go->GetComponent<ParticleSystem>();
    auto* light = go->GetComponentInChildren<Light>();
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->type, LightType::Point);
    Run(1);
    EXPECT_TRUE(light->enabled());
    const float flare = light->intensity;
    EXPECT_GT(flare, 0.5f);
    Run(3);
    EXPECT_LT(light->intensity, flare);
    Run(FramesFor(3.0f));
    EXPECT_FALSE(light->enabled()) << "a dark light still takes a point-light slot";
    ps->Stop();
    ps->Play();
    Run(1);
    EXPECT_TRUE(light->enabled());
    EXPECT_NEAR(light->intensity, flare, flare * 0.01f);
  }
}

TEST_F(EffectsTest, DebrisFliesOutFromWhereTheExplosionStartsAndHidesAfterwards) {
  GameObject* go = Spawn("fx/explosion", {100, 50, 0});
  ASSERT_NE(go, nullptr);
  auto* ps = go->GetComponent<ParticleSystem>();
  Transform* debris = go->transform().Find("Debris");
  ASSERT_NE(debris, nullptr);
  ASSERT_GT(debris->childCount(), 3);
  Run(30);
  std::vector<Vector3> first;
  for (Transform* piece : debris->children()) {
    EXPECT_TRUE(piece->gameObject()->activeSelf());
    EXPECT_GT(Vec3::Distance(piece->position(), {100, 50, 0}), 3.0f);
    first.push_back(piece->position());
  }
  Run(FramesFor(3.0f));
  for (Transform* piece : debris->children()) EXPECT_FALSE(piece->gameObject()->activeSelf());

  // Restarted somewhere else, it throws the pieces from there, in new directions.
  go->transform().SetPosition({-40, 10, 0});
  ps->Stop();
  ps->Play();
  Run(30);
  size_t moved = 0;
  for (size_t i = 0; i < debris->children().size(); ++i) {
    Transform* piece = debris->children()[i];
    EXPECT_TRUE(piece->gameObject()->activeSelf());
    EXPECT_LT(Vec3::Distance(piece->position(), {-40, 10, 0}), 25.0f);
    if (Vec3::Distance(piece->position() - Vector3(-40, 10, 0), first[i] - Vector3(100, 50, 0)) > 0.5f) ++moved;
  }
  EXPECT_GT(moved, debris->children().size() / 2);
}

TEST_F(EffectsTest, SpeedLinesFollowTheRateAndLifetimeTheControllerSets) {
  GameObject* camera = GameObject::Create("Main Camera");
  camera->tag = "MainCamera";
  camera->AddComponent<Camera>();
  camera->transform().SetPosition({0, 3, -14});
  GameObject* go = Spawn("fx/speed_lines");
  ASSERT_NE(go, nullptr);
  auto* ps = go->GetComponentInChildren<ParticleSystem>();
  ASSERT_NE(ps, nullptr);
  EXPECT_EQ(ps->simulationSpace, ParticleSimulationSpace::Local);
  auto* renderer = ps->gameObject()->GetComponent<MeshRenderer>();
  ASSERT_NE(renderer, nullptr);

  auto countAt = [&](float rate, float lifetime) {
    ps->emissionRateOverTime = rate;
    ps->startLifetime = lifetime;
    Run(120);
    return ps->particleCount();
  };
  const int slow = countAt(20, 0.4f);
  const int fast = countAt(150, 1.0f);
  EXPECT_NEAR(slow, 8, 2);
  EXPECT_NEAR(fast, 150, 5);
  ASSERT_NE(renderer->mesh, nullptr);
  const Mesh& m = *renderer->mesh;
  // One camera-facing quad per streak drawn; those near the plane's axis and the lens are left out.
  EXPECT_GT(m.triangleCount(), fast / 2 * 2);
  EXPECT_LE(m.triangleCount(), fast * 2);
  EXPECT_EQ(m.vertices.size(), m.colors.size());
  EXPECT_EQ(m.triangles.size() / 6 * 4, m.vertices.size());

  // The view centre stays clear: no streak passes within the clear radius of the axis.
  auto* streaks = ps->gameObject()->GetComponent<EffectStreaks>();
  ASSERT_NE(streaks, nullptr);
  for (size_t v = 2; v < m.vertices.size(); v += 4)
    EXPECT_GT(std::hypot(m.vertices[v].x, m.vertices[v].y), streaks->clearRadius * 0.6f - streaks->width);
}

// ---- pictures

// Share of pixels whose colour differs from the picture's most common corner colour.
float Covered(const Texture& t) {
  const Color bg = t.GetPixel(1, 1);
  int differ = 0;
  for (int y = 0; y < t.height(); y += 2)
    for (int x = 0; x < t.width(); x += 2) {
      const Color c = t.GetPixel(x, y);
      if (std::fabs(c.r - bg.r) + std::fabs(c.g - bg.g) + std::fabs(c.b - bg.b) > 0.15f) ++differ;
    }
  return static_cast<float>(differ) / static_cast<float>((t.width() / 2) * (t.height() / 2));
}

TEST_F(EffectsTest, InstructionPicturesExistForEveryModeAndShowTheControls) {
  std::vector<std::shared_ptr<Texture>> seen;
  for (const char* match : {"battle", "race"})
    for (const char* mode : {"mouse", "gamepad", "touch", "vr"}) {
      const std::string id = std::string("instructions/") + match + "_" + mode;
      SCOPED_TRACE(id);
      auto t = AssetRegistry<Texture>::Find(id);
      ASSERT_NE(t, nullptr);
      EXPECT_EQ(t->width(), 1024);
      EXPECT_EQ(t->height(), 576);
      // The fade sphere shows the colour only: every pixel must be opaque.
      for (int y = 0; y < t->height(); y += 37)
        for (int x = 0; x < t->width(); x += 41) ASSERT_GE(t->GetPixel(x, y).a, 0.99f);
      EXPECT_GT(Covered(*t), 0.12f) << "nearly blank";
      // Words: light text pixels across the legend on the right.
      int light = 0;
      for (int y = 100; y < 470; ++y)
        for (int x = 640; x < 1000; ++x)
          if (t->GetPixel(x, y).r > 0.8f && t->GetPixel(x, y).b > 0.8f) ++light;
      EXPECT_GT(light, 1500) << "no legend text";
      for (const auto& other : seen) EXPECT_NE(other->pixels(), t->pixels()) << "two modes share one picture";
      seen.push_back(t);
    }
}

TEST_F(EffectsTest, SpritesFadeToClearWithNoHardEdge) {
  for (const char* id : {"fx/sprite/glow", "fx/sprite/spark", "fx/sprite/puff"}) {
    SCOPED_TRACE(id);
    auto t = AssetRegistry<Texture>::Find(id);
    ASSERT_NE(t, nullptr);
    const int w = t->width(), h = t->height();
    // Clear along the whole border: no square ever shows round a particle.
    for (int i = 0; i < w; ++i) {
      EXPECT_LT(t->GetPixel(i, 0).a, 0.02f);
      EXPECT_LT(t->GetPixel(i, h - 1).a, 0.02f);
      EXPECT_LT(t->GetPixel(0, i).a, 0.02f);
      EXPECT_LT(t->GetPixel(w - 1, i).a, 0.02f);
    }
    EXPECT_GT(t->GetPixel(w / 2, h / 2).a, 0.5f);
  }
  // The glow falls off smoothly from the middle to the rim: no step a viewer would see as a ring.
  auto glow = AssetRegistry<Texture>::Find("fx/sprite/glow");
  const int mid = glow->width() / 2;
  for (int x = mid; x + 1 < glow->width(); ++x) {
    const float a = glow->GetPixel(x, mid).a, b = glow->GetPixel(x + 1, mid).a;
    EXPECT_LE(b, a + 0.01f);
    EXPECT_LT(a - b, 0.08f) << "at " << x;
  }
}
}  // namespace
