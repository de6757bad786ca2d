/*
 * Drives lights, debris and streak meshes from a particle system's playback. Light and debris each
 * ask their own EffectClock for the time since the system started, where a negative value means
 * nothing is running, and derive their state from it. Streaks read the live particles instead and
 * rebuild one mesh in LateUpdate. Disabling a light or debris part resets its clock, so it starts
 * again from 0 when next updated with the system playing.
 */
#include "platform/render/EffectsParts.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"

namespace {
// Debris draws from its own stream so effects never disturb the game's seeded random numbers;
// seeds follow creation order, so runs repeat.
uint32_t g_nextDebrisSeed = 0x2545f491u;
}  // namespace

// ---- EffectClock

float EffectClock::Advance(const ParticleSystem& ps, float dt) {
  if (ps.isStopped()) {
    Reset();
    return elapsed_;
  }
  const float t = ps.time();
  // A time lower than the last one seen means a restart: after 1.9, a t of 0.1 puts elapsed back
  // to 0. While paused neither branch runs and it holds.
  if (!wasPlaying_ || t < lastTime_)
    elapsed_ = 0;
  else if (ps.isPlaying())
    elapsed_ += dt;
  wasPlaying_ = true;
  lastTime_ = t;
  return elapsed_;
}

void EffectClock::Reset() {
  elapsed_ = -1;
  lastTime_ = 0;
  wasPlaying_ = false;
}

// ---- EffectLight

void EffectLight::Awake() {
  light_ = GetComponent<Light>();
  if (!system) system = GetComponentInParent<ParticleSystem>();
}

void EffectLight::OnDisable() { clock_.Reset(); }

void EffectLight::Update() {
  if (!light_) return;
  const float e = system ? clock_.Advance(*system, Time::deltaTime) : -1.0f;
  // A fade time of 0 goes dark at once without dividing. Halfway through, k = 0.5 and the square
  // below leaves a quarter of the peak.
  float k = e < 0 || e >= fadeTime ? 0.0f : 1.0f - e / fadeTime;
  light_->intensity = peakIntensity * k * k;
  const bool lit = light_->intensity > 0.01f;
  if (light_->enabled() != lit) light_->SetEnabled(lit);
}

// ---- EffectDebris

void EffectDebris::Awake() {
  if (!system) system = GetComponentInParent<ParticleSystem>();
  rng_ = g_nextDebrisSeed;
  g_nextDebrisSeed = g_nextDebrisSeed * 1664525u + 1013904223u;
  // The xorshift in Random01 could not leave a state of 0.
  if (rng_ == 0) rng_ = 1;
  pieces_.clear();
  for (Transform* child : transform().children())
    pieces_.push_back({child, child->gameObject()->GetComponent<TrailRenderer>(), Vec3::zero, Vec3::up, 0});
}

void EffectDebris::OnDisable() { clock_.Reset(); }

float EffectDebris::Random01() {
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // The top 24 bits fit a float exactly, so the result can be 0 but stays below 1.
  return static_cast<float>(rng_ >> 8) * (1.0f / 16777216.0f);
}

void EffectDebris::Throw() {
  origin_ = transform().position();
  for (Piece& p : pieces_) {
    // Mostly outwards and up: wreckage that falls at once reads as a hit, not a blast.
    const float a = Random01() * 2.0f * Mathf::PI;
    const float up = 0.15f + 0.75f * Random01();
    // Keeps dir at unit length: up = 0.6 gives across = 0.8.
    const float across = std::sqrt(1.0f - up * up);
    const Vector3 dir{across * std::cos(a), up, across * std::sin(a)};
    p.velocity = dir * Mathf::Lerp(minSpeed, maxSpeed, Random01());
    p.spinAxis =
        Vec3::Normalized(Vector3(Random01() - 0.5f, Random01() - 0.5f, Random01() - 0.5f) + Vector3(0, 0, 0.01f));
    p.spinRate = 200.0f + 400.0f * Random01();
    p.transform->SetPosition(origin_);
    // Cleared after the move, so the trail does not stretch from the piece's last position to the
    // new origin.
    if (p.trail) p.trail->Clear();
  }
}

void EffectDebris::Show(bool on) {
  if (shown_ == on) return;
  shown_ = on;
  for (Piece& p : pieces_) p.transform->gameObject()->SetActive(on);
}

void EffectDebris::Update() {
  const float e = system ? clock_.Advance(*system, Time::deltaTime) : -1.0f;
  const bool flying = e >= 0 && e < flightTime;
  // Advance assigns a literal 0 at a start, so the exact compare works. Throwing before Show puts
  // the pieces in place before they appear.
  if (e == 0) Throw();
  Show(flying);
  if (!flying) return;
  // Position follows from e alone, so the frame rate does not bend the path. With gravity 10, e =
  // 2 gives a drop of 20.
  const Vector3 fall{0, -0.5f * gravity * e * e, 0};
  for (Piece& p : pieces_) {
    p.transform->SetPosition(origin_ + p.velocity * e + fall);
    p.transform->SetRotation(Quat::AngleAxis(p.spinRate * e, p.spinAxis));
  }
}

// ---- EffectStreaks

void EffectStreaks::Awake() {
  if (!system) system = GetComponent<ParticleSystem>();
  mesh_ = Mesh::Create("speed lines");
  if (auto* r = GetComponent<MeshRenderer>()) r->mesh = mesh_;
  const size_t quads = system ? static_cast<size_t>(std::max(system->maxParticles, 0)) : 0;
  mesh_->vertices.reserve(quads * 4);
  mesh_->uv.reserve(quads * 4);
  mesh_->colors.reserve(quads * 4);
  mesh_->triangles.reserve(quads * 6);
  quadIndices_.resize(quads * 6);
  for (size_t q = 0; q < quads; ++q) {
    const auto v = static_cast<uint32_t>(q * 4);
    // Two triangles share a diagonal; quad 1 gets 4, 5, 6, 4, 6, 7. The pattern is the same every
    // frame, so LateUpdate only copies the part it needs.
    const uint32_t idx[6] = {v, v + 1, v + 2, v, v + 2, v + 3};
    std::copy(idx, idx + 6, quadIndices_.begin() + static_cast<std::ptrdiff_t>(q * 6));
  }
}

void EffectStreaks::LateUpdate() {
  if (!system || !mesh_) return;
  Mesh& m = *mesh_;
  m.vertices.clear();
  m.uv.clear();
  m.colors.clear();
  const Camera* cam = Camera::main();
  if (cam) {
    // Everything in the emitter's own space, where the particles live.
    const Vector3 eye = transform().InverseTransformPoint(cam->transform().position());
    const float fadeInner = clearRadius * 0.6f;
    const size_t maxQuads = quadIndices_.size() / 6;
    for (const auto& p : system->particles()) {
      if (m.vertices.size() / 4 >= maxQuads) break;
      const float t = p.age / p.lifetime;
      // Fades in over the first fifth of the particle's life and out over the last 30%: t = 0.1
      // and t = 0.85 both give 0.5.
      float fade = Mathf::SmoothStep(0, 1, t / 0.2f) * (1.0f - Mathf::SmoothStep(0, 1, (t - 0.7f) / 0.3f));
      fade *= Mathf::InverseLerp(fadeInner, clearRadius, std::hypot(p.position.x, p.position.y));
      const Vector3 head = p.position, tail = head - p.velocity * streakSeconds;
      const Vector3 toEye = eye - head;
      // A streak sweeping across the lens would be a blot, not a line.
      fade *= Mathf::InverseLerp(1.5f, 6.0f, Vec3::Magnitude(toEye));
      if (fade <= 0.01f) continue;
      Vector3 side = glm::cross(head - tail, toEye);
      const float len = Vec3::Magnitude(side);
      // A streak without speed or pointing straight at the eye has no sideways direction to scale.
      if (len < 1e-6f) continue;
      side *= 0.5f * width / len;
      const Color lit{color.r, color.g, color.b, color.a * fade}, clear{color.r, color.g, color.b, 0};
      // This winding faces the eye: (b - a) x (c - a) has a positive part along toEye.
      m.vertices.insert(m.vertices.end(), {tail - side, tail + side, head + side, head - side});
      m.uv.insert(m.uv.end(), {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)});
      m.colors.insert(m.colors.end(), {clear, clear, lit, lit});
    }
  }
  const size_t quads = m.vertices.size() / 4;
  // Three streaks take the first 18 indices; with no streaks or no camera the mesh is left empty.
  m.triangles.assign(quadIndices_.begin(), quadIndices_.begin() + static_cast<std::ptrdiff_t>(quads * 6));
  m.MarkModified();
}
