#include "plane/EngineSound.h"

#include <algorithm>
#include <cmath>

#include "plane/FlightSystem.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace {
// Hums attached so far: spreads start points and detunes without drawing on the game's
// seeded random numbers, which would change how a seeded battle plays out.
int g_attached = 0;

constexpr float kGoldenFraction = 0.618034f;
constexpr float kMaxDetune = 0.015f;  // +-1.5%: apart enough not to phase, too little to hear as out of tune
// Motion shifts the pitch of passing planes, but at full level two fast planes closing
// would sweep an octave.
constexpr float kDopplerLevel = 0.3f;
}  // namespace

EngineSound* EngineSound::Attach(GameObject* plane, const Settings& settings) {
  GameObject* holder = GameObject::Create("EngineSound", &plane->transform());
  auto* source = holder->AddComponent<AudioSource>();
  source->clip = settings.clip;
  source->loop = true;
  source->playOnAwake = false;  // the hum starts when the plane flies
  source->outputAudioMixerGroup = settings.group;
  source->spatialBlend = settings.spatial ? 1.0f : 0.0f;
  source->dopplerLevel = settings.spatial ? kDopplerLevel : 0.0f;
  source->minDistance = settings.minDistance;
  source->maxDistance = std::max(settings.audibleRange, settings.minDistance);

  auto* hum = plane->AddComponent<EngineSound>();
  hum->source = source;
  hum->volume = settings.volume;
  hum->basePitch = settings.basePitch;
  hum->audibleRange = settings.spatial ? settings.audibleRange : 0.0f;
  const float spread = std::fmod(static_cast<float>(g_attached) * kGoldenFraction, 1.0f);
  ++g_attached;
  hum->startOffset_ = spread;
  hum->detune_ = 1.0f + kMaxDetune * (2.0f * spread - 1.0f);
  return hum;
}

float EngineSound::PitchFor(float speed, float speedBase) const {
  const float ratio = speedBase > 0 ? std::clamp(speed / speedBase, 0.0f, maxSpeedRatio) : 1.0f;
  return basePitch * (idlePitch + (1.0f - idlePitch) * ratio);
}

float EngineSound::RangeFactor(float distance) const {
  if (!(audibleRange > 0)) return 1.0f;
  const float fadeFrom = 0.6f * audibleRange;
  const float t = std::clamp((distance - fadeFrom) / (audibleRange - fadeFrom), 0.0f, 1.0f);
  return 1.0f - t * t * (3.0f - 2.0f * t);
}

void EngineSound::Awake() {
  if (!flight) flight = GetComponent<FlightSystem>();
}

void EngineSound::OnEnable() { level_ = 0; }

void EngineSound::Update() {
  if (!source) return;
  float target = flight && flight->Active ? 1.0f : 0.0f;
  if (target > 0 && audibleRange > 0) {
    const AudioListener* listener = AudioListener::current();
    const Vector3 ears = listener ? listener->transform().position() : Vec3::zero;
    target = RangeFactor(Vec3::Distance(source->transform().position(), ears));
  }
  const float step = fadeSeconds > 0 ? Time::deltaTime / fadeSeconds : 1.0f;
  level_ = level_ < target ? std::min(level_ + step, target) : std::max(level_ - step, target);

  if (level_ <= 0) {
    // Silent: give the voice back rather than hold a muted loop.
    if (source->isPlaying()) source->Stop();
    return;
  }
  source->volume = volume * level_;
  if (flight) source->pitch = PitchFor(flight->MoveSpeed, flight->SpeedBase) * detune_;
  if (!source->isPlaying()) {
    source->Play();
    if (source->clip) source->SetTime(startOffset_ * source->clip->length());
  }
}
