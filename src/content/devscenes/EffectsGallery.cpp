/*
 * Builds three exhibits far apart in one world and moves a single camera between them by the
 * clock. The line-up and the chase are made of effect templates driven by small behaviours:
 * GalleryLoop restarts bursts, GalleryCircler and GalleryShot move effects that need motion to
 * show, and GalleryDogfight stages a whole fight around one plane. GalleryDirector picks the view
 * and reads the plane's position and direction from the dogfight, so the chase is built before the
 * camera. All three exhibits keep running whichever one is in view.
 */
#include "content/devscenes/EffectsGallery.h"

#include <cmath>
#include <string>
#include <vector>

#include "content/pictures/InstructionsPainter.h"
#include "content/templates/Effects.h"
#include "platform/core/AssetRegistry.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Texture.h"
#include "platform/render/TrailRenderer.h"

namespace {
constexpr float kViewSeconds = 6.0f;       // each of the three views
// The flight circle comes no nearer to the line-up than about 2400, well past the end of the fog
// at 1500.
const Vector3 kChaseCentre{3000, 120, 0};  // far from the line-up, out of each other's sight
// At 70 metres per second a lap of 2 * pi * 600 metres takes about 54 seconds.
constexpr float kChaseRadius = 600, kChaseSpeed = 70;
const Vector3 kPictureWall{-3000, 0, 0};

// Plays a burst again a moment after it has finished.
class GalleryLoop : public Behaviour {
 public:
  ParticleSystem* system = nullptr;
  float pause = 0.5f;  // seconds between runs
  // Time is counted only while the system is stopped, so `pause` runs from the end of one burst to
  // the start of the next. Without a system it does nothing.
  void Update() override {
    if (!system || system->isPlaying()) return;
    waited_ += Time::deltaTime;
    if (waited_ < pause) return;
    waited_ = 0;
    system->Play();
  }

 private:
  float waited_ = 0;
};

// Flies its object round a horizontal circle, nose along the way it goes.
class GalleryCircler : public Behaviour {
 public:
  Vector3 centre{0, 0, 0};
  float radius = 5, speed = 10;  // metres, metres per second
  void Update() override {
    // Distance flown divided by the radius gives the angle in radians: speed 16 on radius 5 is 3.2
    // radians per second, a lap in about two seconds.
    const float a = Time::time * speed / radius;
    const Vector3 at = centre + Vector3(std::cos(a), 0, std::sin(a)) * radius;
    // The derivative of the position on the circle, so the nose follows the tangent. The roll is
    // the right-hand factor and so turns the object about its own axis.
    const Vector3 ahead{-std::sin(a), 0, std::cos(a)};
    transform().SetPositionAndRotation(at, Quat::LookRotation(ahead) * Quat::Euler(0, 0, -12));
  }
};

// Shoots its object along a line again and again, wiping its trails at each new start.
class GalleryShot : public Behaviour {
 public:
  Vector3 from{0, 0, 0}, velocity{0, 0, 1};
  float period = 0.4f;  // seconds per flight
  void Update() override {
    // The position comes from the clock and not from adding up steps, so each flight starts from
    // the same line. When `t` is smaller than in the last frame, a new flight has begun.
    const float t = std::fmod(Time::time, period);
    transform().SetPositionAndRotation(from + velocity * t, Quat::LookRotation(velocity));
    // Clearing comes after the move; otherwise the trail would draw a streak from the end of the
    // last flight back to the start.
    if (t < last_)
      for (TrailRenderer* trail : gameObject()->GetComponentsInChildren<TrailRenderer>()) trail->Clear();
    last_ = t;
  }

 private:
  float last_ = 0;
};

// The chase view: a burning plane round a wide circle at fighting speed, speed lines at full
// rate, firing tracers at a target ahead that sparks where it is hit; a missile then chases the
// target down and it blows up, to come back for the next round every `kRound` seconds.
class GalleryDogfight : public Behaviour {
 public:
  static constexpr float kRound = 4.5f;  // seconds from one target to the next
  struct Round {
    Transform* tracer;
    Vector3 velocity;  // metres per second
  };
  std::vector<ParticleSystem*> muzzles;
  std::vector<Round> rounds;  // fired in turn
  Transform* missile = nullptr;
  Transform* target = nullptr;
  ParticleSystem* hits = nullptr;       // moved to the target for every hit
  ParticleSystem* explosion = nullptr;  // and this when it goes down

  // The plane moves first, because the target, the muzzles and the missile are all placed from its
  // new position. The rest follows `phase`, which runs from 0 to 4.5 seconds: shots from the
  // start, the missile at 1.2, the explosion about a second later, then an empty sky until the
  // phase wraps.
  void Update() override {
    const float dt = Time::deltaTime;
    const float a = Time::time * kChaseSpeed / kChaseRadius;
    forward_ = {-std::sin(a), 0, std::cos(a)};
    const Quaternion heading = Quat::LookRotation(forward_);
    transform().SetPositionAndRotation(kChaseCentre + Vector3(std::cos(a), 0, std::sin(a)) * kChaseRadius,
                                       heading * Quat::Euler(0, 0, -6));
    const float phase = std::fmod(Time::time, kRound);
    // The wrap shows as a phase smaller than the last one. The first round does not pass through
    // here; it relies on the target starting out active and the missile starting out far below, as
    // BuildChase leaves them.
    if (phase < lastPhase_) {  // a new round: the target is back, the missile on its rail
      target->gameObject()->SetActive(true);
      missileFlying_ = false;
      Park(missile);
    }
    lastPhase_ = phase;
    // Read after the reset, so a returning target is placed and shot at in the same frame.
    const bool alive = target->gameObject()->activeSelf();
    if (alive) {
      // The offset is turned by the heading, so the target keeps its station 48 metres ahead all
      // round the circle.
      const Vector3 side = heading * Vector3(7, 2.5f, 48);
      target->SetPositionAndRotation(transform().position() + side, heading * Quat::Euler(0, 0, 10));
    }

    // The clock runs on while the target is down, so the first shot comes at once when it returns.
    // It is set back to zero and not reduced by 0.12, so the real gap is rounded up to whole
    // frames.
    shotClock_ += dt;
    if (alive && shotClock_ >= 0.12f) {
      shotClock_ = 0;
      // One counter picks both muzzle and round: with two muzzles the sides alternate, and with 16
      // rounds each tracer flies for at least 16 * 0.12 = 1.92 seconds before it is used again.
      // Both lists must be filled before this runs, as the modulo needs a size above zero.
      ParticleSystem* muzzle = muzzles[shot_ % muzzles.size()];
      // Stopped first so the burst starts over even if the last one is still running.
      muzzle->Stop();
      muzzle->Play();
      Round& r = rounds[shot_ % rounds.size()];
      const Vector3 from = muzzle->transform().position();
      r.tracer->SetPositionAndRotation(from, Quat::LookRotation(target->position() - from));
      // The plane's own speed is added because the target moves along with it. That leaves 320
      // metres per second of closing speed, about 0.15 seconds to the target.
      r.velocity = forward_ * kChaseSpeed + Vec3::Normalized(target->position() - from) * 320.0f;
      Clear(r.tracer);
      // Hits are staged, not tested: every third shot makes sparks just behind the target, once
      // the round is 0.4 seconds old.
      if (shot_ % 3 == 0 && phase > 0.4f) {
        hits->transform().SetPosition(target->position() + heading * Vector3(0, 0.3f, -2));
        hits->Stop();
        hits->Play();
      }
      ++shot_;
    }
    // Tracers fly on after the target is gone, until their turn comes to be fired again. Those not
    // yet fired have zero velocity and stay where they were parked.
    for (Round& r : rounds) r.tracer->SetPosition(r.tracer->position() + r.velocity * dt);

    if (alive && !missileFlying_ && phase > 1.2f) {
      missileFlying_ = true;
      missile->SetPositionAndRotation(transform().TransformPoint({0, -1.2f, 1}), heading);
      Clear(missile);
    }
    if (alive && missileFlying_) {
      const Vector3 to = target->position() - missile->position();
      // As with the tracers, the plane's speed is the base and 45 is the closing speed. The
      // missile starts about 48 metres away and goes off within 3, so the chase lasts close to one
      // second.
      const Vector3 v = forward_ * kChaseSpeed + Vec3::Normalized(to) * 45.0f;
      missile->SetPositionAndRotation(missile->position() + v * dt, Quat::LookRotation(v));
      // At 45 metres per second a frame of 1/60 second closes 0.75 metres, so a reach of 3 metres
      // is not stepped over at ordinary frame rates.
      if (Vec3::Magnitude(to) < 3.0f) {
        explosion->transform().SetPosition(target->position());
        explosion->Stop();
        explosion->Play();
        // This behaviour sits on the plane, so it keeps running while the target is inactive and
        // can bring it back.
        target->gameObject()->SetActive(false);
        Park(missile);
      }
    }
  }
  const Vector3& forward() const { return forward_; }

 private:
  static void Clear(Transform* t) {
    for (TrailRenderer* trail : t->gameObject()->GetComponentsInChildren<TrailRenderer>()) trail->Clear();
  }
  // Hides an object by moving it far below the ground and not by switching it off; the trail is
  // wiped so that the jump draws no line.
  static void Park(Transform* t) {
    t->SetPosition({0, -5000, 0});
    Clear(t);
  }
  Vector3 forward_{0, 0, 1};
  float shotClock_ = 0, lastPhase_ = 0;
  bool missileFlying_ = false;
  size_t shot_ = 0;
};

// Moves the camera between the three views.
class GalleryDirector : public Behaviour {
 public:
  GalleryDogfight* chase = nullptr;
  void LateUpdate() override {
    // The time within an 18 second cycle, divided by 6 and cut to a whole number: second 8 gives
    // view 1, and second 20 wraps to 2 and gives view 0.
    const int view = static_cast<int>(std::fmod(Time::time, 3 * kViewSeconds) / kViewSeconds);
    // The flight camera's field of view at cruising speed in the chase view.
    if (auto* cam = GetComponent<Camera>()) cam->fieldOfView = view == 1 ? 90.0f : 60.0f;
    if (view == 0) {
      transform().SetPosition({0, 4, -36});
      transform().LookAt({0, 2.5f, 0});
    } else if (view == 1 && chase) {
      const Transform& plane = chase->transform();
      // Sits 15 metres behind and 4 above the plane and looks at a point 12 metres ahead of it,
      // which keeps plane and target both in the picture.
      transform().SetPosition(plane.position() - chase->forward() * 15.0f + Vector3(0, 4, 0));
      transform().LookAt(plane.position() + chase->forward() * 12.0f);
    } else {
      transform().SetPosition(kPictureWall + Vector3(0, 0, -19));
      transform().LookAt(kPictureWall);
    }
  }
};

// Looped accepts a null result, while the other callers use the object at once, so their templates
// must be registered before the gallery is built.
GameObject* Spawn(const char* name, const Vector3& at, const Quaternion& rotation = Quat::identity) {
  return Instantiate(Template::Find(name), at, rotation);
}

std::shared_ptr<Mesh> PlaneMesh() {
  auto mesh = AssetRegistry<Mesh>::Find("mesh/kestrel");
  // A plain box of about the same use stands in when no such mesh is registered.
  return mesh ? mesh : Primitives::Box({6, 1, 8});
}

GameObject* StandInPlane(const char* name, const Color& tint) {
  GameObject* plane = GameObject::Create(name);
  auto* r = plane->AddComponent<MeshRenderer>();
  r->mesh = PlaneMesh();
  r->SetSharedMaterial(AssetRegistry<Material>::Find("paint/kestrel_solid"));
  // Coloured through material() and not through the shared one, since three planes take the same
  // asset and each wants its own tint.
  if (r->sharedMaterial()) r->material()->SetColor("_TintColor", tint);
  return plane;
}

// A name board under an exhibit: white words on a dark plate.
void Label(const std::string& text, const Vector3& at) {
  InstructionsPainter p(512, 80, Color(1, 1, 1, 0));
  p.RoundRect({4, 6}, {508, 74}, 20, Color(0.05f, 0.07f, 0.12f, 0.6f));
  p.Text(text, {256, 25}, 44, Color(1, 1, 1, 1), TextAlign::Center, FontStyle::Bold);
  auto m = Material::Create("Contrail/UnlitTransparent", "label " + text);
  m->SetMainTexture(p.ToTexture());
  GameObject* board = GameObject::Create("Label " + text);
  board->transform().SetPosition(at);
  auto* r = board->AddComponent<MeshRenderer>();
  // 7.2 by 1.125 has the same 6.4 to 1 shape as the 512 by 80 picture, so the letters are not
  // stretched.
  r->mesh = Primitives::Quad(7.2f, 1.125f);
  r->SetSharedMaterial(m);
}

void Looped(GameObject* effect, float pause) {
  if (!effect) return;
  auto* loop = effect->AddComponent<GalleryLoop>();
  loop->system = effect->GetComponent<ParticleSystem>();
  loop->pause = pause;
}

void BuildLineUp() {
  const float top = 10, bottom = -5;
  const char* topNames[] = {"fx/explosion", "fx/explosion_small", "fx/cluster_burst", "fx/hit_sparks",
                            "fx/muzzle_flash"};
  const float topX[] = {-28, -11, 2, 14, 26};
  const float pauses[] = {0.6f, 0.6f, 0.6f, 0.4f, 0.15f};
  for (size_t i = 0; i < 5; ++i) {
    // The muzzle flash fires to the left, seen side on.
    const Quaternion facing = i == 4 ? Quat::Euler(0, -90, 0) : Quat::identity;
    Looped(Spawn(topNames[i], {topX[i], top, 0}, facing), pauses[i]);
    Label(topNames[i], {topX[i], top - 7.5f, 0});
  }

  GameObject* burning = StandInPlane("Burning plane", {0.3f, 0.45f, 0.8f, 1});
  auto* circle = burning->AddComponent<GalleryCircler>();
  circle->centre = {-26, bottom, 0};
  circle->radius = 5;
  circle->speed = 16;
  // Parented without keeping the world position, so the fire's zero offset becomes the plane's
  // centre and it is carried round the circle.
  Spawn("fx/fire", Vec3::zero)->transform().SetParent(&burning->transform(), false);

  GameObject* tracer = Spawn("fx/tracer", Vec3::zero);
  auto* shot = tracer->AddComponent<GalleryShot>();
  shot->from = {-17, bottom, 2};
  shot->velocity = {110, 0, 0};
  // Each flight covers 110 * 0.2 = 22 units, from x = -17 to x = 5.
  shot->period = 0.2f;

  GameObject* missile = Spawn("fx/missile", Vec3::zero);
  circle = missile->AddComponent<GalleryCircler>();
  circle->centre = {6, bottom, 4};
  circle->radius = 6;
  circle->speed = 30;

  GameObject* bomb = Spawn("fx/cluster_bomb", Vec3::zero);
  circle = bomb->AddComponent<GalleryCircler>();
  circle->centre = {16, bottom, 0};
  circle->radius = 2.5f;
  circle->speed = 9;

  Spawn("fx/pickup_glow", {27, bottom, 0});
  const char* bottomNames[] = {"fx/fire", "fx/tracer", "fx/missile", "fx/cluster_bomb", "fx/pickup_glow"};
  const float bottomX[] = {-26, -11, 4, 16, 27};
  // The circling exhibits come as near to the camera as z = -5, so boards at z = -6 stay in front
  // of them.
  for (size_t i = 0; i < 5; ++i) Label(bottomNames[i], {bottomX[i], bottom - 8.0f, -6});
}

GalleryDogfight* BuildChase() {
  GameObject* plane = StandInPlane("Chase plane", {0.85f, 0.2f, 0.15f, 1});
  auto* fight = plane->AddComponent<GalleryDogfight>();
  Transform* t = &plane->transform();

  GameObject* lines = Spawn("fx/speed_lines", Vec3::zero);
  lines->transform().SetParent(t, false);
  if (auto* ps = lines->GetComponentInChildren<ParticleSystem>()) {
    ps->emissionRateOverTime = 150;  // what the controller sets at top speed
    ps->startLifetime = 1.0f;
  }
  GameObject* fire = Spawn("fx/fire", Vec3::zero);
  fire->transform().SetParent(t, false);
  fire->transform().SetLocalPosition({1.2f, 0.2f, -1});

  for (float side : {-1.0f, 1.0f}) {
    GameObject* flash = Spawn("fx/muzzle_flash", Vec3::zero);
    flash->transform().SetParent(t, false);
    flash->transform().SetLocalPosition({side * 1.8f, -0.1f, 2.6f});
    fight->muzzles.push_back(flash->GetComponent<ParticleSystem>());
  }
  const Vector3 away{0, -5000, 0};
  // The rounds wait out of sight with zero velocity until Update fires them.
  for (int i = 0; i < 16; ++i) fight->rounds.push_back({&Spawn("fx/tracer", away)->transform(), Vec3::zero});
  fight->missile = &Spawn("fx/missile", away)->transform();
  // Not a child of the plane: Update sets its position each frame, and it must be switched off on
  // its own.
  fight->target = &StandInPlane("Target plane", {0.2f, 0.35f, 0.9f, 1})->transform();
  fight->hits = Spawn("fx/hit_sparks", away)->GetComponent<ParticleSystem>();
  fight->explosion = Spawn("fx/explosion", away)->GetComponent<ParticleSystem>();
  return fight;
}

void BuildPictureWall() {
  const char* ids[] = {"instructions/battle_mouse", "instructions/battle_gamepad", "instructions/battle_touch",
                       "instructions/battle_vr",    "instructions/race_mouse",     "instructions/race_gamepad",
                       "instructions/race_touch",   "instructions/race_vr"};
  // One quad of 7.6 by 4.275, a 16:9 shape, serves all eight boards.
  auto quad = Primitives::Quad(7.6f, 7.6f * 9.0f / 16.0f);
  for (int i = 0; i < 8; ++i) {
    auto m = Material::Create("Contrail/Unlit", std::string("gallery ") + ids[i]);
    m->SetMainTexture(AssetRegistry<Texture>::Find(ids[i]));
    GameObject* board = GameObject::Create(ids[i]);
    // Four columns at x = -12.3, -4.1, 4.1 and 12.3 in two rows; a spacing of 8.2 leaves 0.6
    // between boards 7.6 wide.
    board->transform().SetPosition(kPictureWall +
                                   Vector3(-12.3f + 8.2f * static_cast<float>(i % 4), i < 4 ? 2.4f : -2.4f, 0));
    auto* r = board->AddComponent<MeshRenderer>();
    r->mesh = quad;
    r->SetSharedMaterial(m);
  }
}

void BuildGallery() {
  RenderSettings::skyTopColor = {0.16f, 0.34f, 0.7f, 1};
  RenderSettings::skyHorizonColor = {0.72f, 0.82f, 0.93f, 1};
  RenderSettings::skyGroundColor = {0.4f, 0.46f, 0.5f, 1};
  RenderSettings::ambientSkyColor = {0.42f, 0.47f, 0.56f, 1};
  RenderSettings::ambientGroundColor = {0.25f, 0.24f, 0.22f, 1};
  RenderSettings::fog = true;
  // The fog takes the horizon's colour so that distant ground melts into the sky; the horizon must
  // be set before this line.
  RenderSettings::fogColor = RenderSettings::skyHorizonColor;
  RenderSettings::fogStartDistance = 150;
  RenderSettings::fogEndDistance = 1500;

  GameObject* sun = GameObject::Create("Sun");
  // The vector points towards the sun, and the light shines the opposite way, hence the minus.
  sun->transform().SetRotation(Quat::LookRotation(-Vector3(0.4f, 0.75f, -0.5f)));
  sun->AddComponent<Light>()->intensity = 1.05f;

  auto groundMat = Material::Create("Contrail/Lit", "gallery ground");
  groundMat->SetColor({0.34f, 0.45f, 0.3f, 1});
  GameObject* ground = GameObject::Create("Ground");
  ground->transform().SetPosition({0, -40, 0});
  auto* gr = ground->AddComponent<MeshRenderer>();
  // Large enough to lie under all three exhibits, which are spread from x = -3000 to beyond 3000.
  gr->mesh = Primitives::Plane(12000, 12000);
  gr->SetSharedMaterial(groundMat);

  BuildLineUp();
  GalleryDogfight* chase = BuildChase();
  BuildPictureWall();

  GameObject* camera = GameObject::Create("Main Camera");
  camera->tag = "MainCamera";
  auto* cam = camera->AddComponent<Camera>();
  cam->fieldOfView = 60;
  cam->farClipPlane = 3000;
  camera->AddComponent<GalleryDirector>()->chase = chase;
}
}  // namespace

void RegisterEffectsGalleryScene() { SceneManager::Register("EffectsGallery", 201, BuildGallery); }
