#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RendererRegistry.h"

namespace {
constexpr float kGravity = 9.81f;
constexpr float kMinDuration = 0.01f;
// Each system draws from its own stream, so particles never disturb the game's seeded random
// numbers; seeds follow creation order, so runs repeat.
uint32_t g_nextSeed = 0x9e3779b9u;

template <class Fn>
void VisitChildren(const Transform& t, Fn& fn) {
  for (Transform* child : t.children()) {
    if (auto* ps = child->gameObject()->GetComponent<ParticleSystem>()) fn(*ps);
    VisitChildren(*child, fn);
  }
}
}  // namespace

ParticleSystem::~ParticleSystem() { RendererRegistry<ParticleSystem>::Remove(this); }

const std::vector<ParticleSystem*>& ParticleSystem::All() { return RendererRegistry<ParticleSystem>::All(); }

template <class Fn>
void ParticleSystem::ForEach(bool withChildren, Fn fn) {
  fn(*this);
  if (withChildren) VisitChildren(transform(), fn);
}

void ParticleSystem::Awake() {
  rng_ = g_nextSeed;
  g_nextSeed = g_nextSeed * 1664525u + 1013904223u;
  if (rng_ == 0) rng_ = 1;
  particles_.reserve(static_cast<size_t>(std::max(maxParticles, 0)));
}

void ParticleSystem::OnEnable() {
  RendererRegistry<ParticleSystem>::Add(this);
  if (playOnAwake) Play(false);
  RefreshIdle();
}

void ParticleSystem::OnDisable() {
  RendererRegistry<ParticleSystem>::Remove(this);
  // A deactivated effect comes back fresh rather than with last use's leftovers.
  state_ = State::Stopped;
  particles_.clear();
  ClearBounds();
  RefreshIdle();
}

void ParticleSystem::ClearBounds() {
  bounds_ = {};
  localBoundsPending_ = false;
}

const Bounds& ParticleSystem::bounds() const {
  if (localBoundsPending_) {
    bounds_ = localBounds_.Transformed(transform().localToWorldMatrix());
    localBoundsPending_ = false;
  }
  return bounds_;
}

void ParticleSystem::RefreshIdle() {
  const bool unbounded = !localBoundsPending_ && bounds_.center == Vector3(0) && bounds_.extents == Vector3(0);
  SetUpdateIdle(state_ == State::Paused || (state_ == State::Stopped && particles_.empty() && unbounded));
}

void ParticleSystem::Play(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem& ps) {
    if (ps.state_ == State::Stopped) {
      ps.time_ = 0;
      ps.emitCarry_ = 0;
    }
    ps.state_ = State::Playing;
    ps.RefreshIdle();
  });
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
  ForEach(withChildren, [behavior](ParticleSystem& ps) {
    ps.state_ = State::Stopped;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) ps.particles_.clear();
    ps.RefreshIdle();
  });
}

void ParticleSystem::Pause(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem& ps) {
    if (ps.state_ == State::Playing) ps.state_ = State::Paused;
    ps.RefreshIdle();
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem& ps) {
    ps.particles_.clear();
    ps.ClearBounds();
    ps.RefreshIdle();
  });
}

bool ParticleSystem::isEmitting() const { return state_ == State::Playing && (loop || time_ < duration); }

bool ParticleSystem::IsAlive(bool withChildren) const {
  bool self = !particles_.empty() || (state_ != State::Stopped && (loop || time_ < duration));
  if (self || !withChildren) return self;
  bool alive = false;
  auto check = [&alive](ParticleSystem& ps) {
    if (!alive && ps.isActiveAndEnabled() && ps.IsAlive(false)) alive = true;
  };
  VisitChildren(gameObject()->transform(), check);
  return alive;
}

float ParticleSystem::Random01() {
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  return static_cast<float>(rng_ >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne();
  RefreshIdle();
}

void ParticleSystem::EmitOne() {
  if (particleCount() >= maxParticles) return;
  if (!scenery && QualitySettings::particleDensity < 1.0f) {
    // Every emission adds its share: at 0.5 every other particle is born.
    densityCarry_ += std::max(QualitySettings::particleDensity, 0.0f);
    if (densityCarry_ < 1.0f) return;
    densityCarry_ -= 1.0f;
  }
  Vector3 dir, pos;
  if (shape == ParticleShape::Sphere) {
    float z = Random01() * 2.0f - 1.0f, a = Random01() * 2.0f * Mathf::PI;
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    dir = {r * std::cos(a), r * std::sin(a), z};
    pos = dir * (shapeRadius * std::cbrt(Random01()));
  } else {
    // A uniform point on the unit disc sets both where on the base and how far off the axis.
    float a = Random01() * 2.0f * Mathf::PI, r = std::sqrt(Random01());
    Vector2 disc{r * std::cos(a), r * std::sin(a)};
    float spread = std::tan(Mathf::Clamp(shapeAngle, 0.0f, 89.0f) * Mathf::Deg2Rad);
    dir = glm::normalize(Vector3(disc * spread, 1.0f));
    pos = Vector3(disc * shapeRadius, 0.0f);
  }
  Vector3 vel = dir * startSpeed;
  if (simulationSpace == ParticleSimulationSpace::World) {
    pos = transform().TransformPoint(pos);
    vel = transform().TransformDirection(vel);
  }
  particles_.push_back({pos, vel, 0.0f, std::max(startLifetime, 1e-3f)});
}

void ParticleSystem::FireBursts(float from, float to) {
  for (const auto& b : bursts)
    if (b.time >= from && b.time < to) Emit(b.count);
}

void ParticleSystem::Update() { Simulate(Time::deltaTime); }

void ParticleSystem::Simulate(float dt) {
  if (state_ == State::Paused || dt <= 0) return;
  // Idle (a parked pool copy, a finished effect): nothing moves, nothing to bound.
  if (state_ == State::Stopped && particles_.empty()) {
    ClearBounds();
    SetUpdateIdle(true);
    return;
  }
  float cycle = std::max(duration, kMinDuration);

  if (state_ == State::Playing && (loop || time_ < cycle)) {
    float from = time_, to = time_ + dt;
    float end = loop ? to : std::min(to, cycle);
    emitCarry_ += std::max(emissionRateOverTime, 0.0f) * (end - from);
    int n = static_cast<int>(emitCarry_);
    emitCarry_ -= static_cast<float>(n);
    Emit(n);
    FireBursts(from, end);
    while (loop && to >= cycle) {  // bursts of the cycles that begin inside this step
      to -= cycle;
      FireBursts(0.0f, to);
    }
    time_ = loop ? to : std::min(to, cycle);
  }

  Vector3 gravity{0, -kGravity * gravityModifier, 0};
  if (simulationSpace == ParticleSimulationSpace::Local && !particles_.empty())
    gravity = transform().InverseTransformDirection(gravity);
  // Through a plain pointer and count: stores to the particles would otherwise make the
  // compiler reload the list's ends for every particle.
  Particle* const data = particles_.data();
  size_t n = particles_.size();
  const Vector3 fall = gravity * dt;
  // Ages and moves particle i; a dead one takes the last one's place, which is stepped next.
  auto step = [&](size_t i) {
    Particle& p = data[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      p = data[--n];
      return false;
    }
    p.velocity += fall;
    p.position += p.velocity * dt;
    return true;
  };
  while (n > 0 && !step(0)) {
  }
  // The box grows over the survivors in their final order, from the first one.
  Vector3 lo = n > 0 ? data[0].position : Vec3::zero, hi = lo;
  for (size_t i = 1; i < n;) {
    if (!step(i)) continue;
    lo = glm::min(lo, data[i].position);
    hi = glm::max(hi, data[i].position);
    ++i;
  }
  particles_.resize(n);

  if (particles_.empty()) {
    ClearBounds();
  } else {
    float pad = 0.5f * std::max(startSize, endSize);
    const Bounds box = Bounds::FromMinMax(lo - pad, hi + pad);
    localBoundsPending_ = simulationSpace == ParticleSimulationSpace::Local;
    if (localBoundsPending_) localBounds_ = box;
    else bounds_ = box;
  }

  if (state_ == State::Playing && !loop && time_ >= cycle && !IsAlive(true)) state_ = State::Stopped;
  RefreshIdle();
}
