#include "content/templates/Sounds.h"

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>

#include "audio/AudioGroupManager.h"
#include "audio/AudioSourceManager.h"
#include "content/meshes/PlaneModel.h"
#include "content/synth/SoundBank.h"
#include "content/templates/ProjectileTemplates.h"
#include "plane/EngineSound.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/AssetRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/storage/AssetCache.h"
#include "platform/storage/AssetFolder.h"
#include "weapons/DamageManager.h"
#include "weapons/WeaponLauncher.h"

namespace {
// How far the sounds the world plays at a point (blasts, scattered debris) carry, in metres:
// full volume up to the first distance, fading beyond, no further past the second.
struct Placement {
  std::string_view name;
  float minDistance, maxDistance;
};
constexpr Placement kPlacements[] = {
    {"fx/explosion_near", 40, 2000},
    {"fx/explosion_far", 40, 2000},
    {"fx/hit", 10, 600},
};

constexpr std::string_view kExplosionNear = "fx/explosion_near";
constexpr std::string_view kExplosionFar = "fx/explosion_far";
// Beyond this the crack of an explosion has gone and its far boom plays instead.
constexpr float kExplosionFarFrom = 300;

void Place(AudioClip& clip) {
  for (const Placement& p : kPlacements) {
    if (p.name != clip.name) continue;
    clip.pointMinDistance = p.minDistance;
    clip.pointMaxDistance = p.maxDistance;
  }
}

// Only the near clip links the pair: were the far one to look up the near one too, each
// factory would run the other's from inside its own.
void LinkExplosionVersions(const std::shared_ptr<AudioClip>& nearClip) {
  std::shared_ptr<AudioClip> farClip = AssetRegistry<AudioClip>::Find(kExplosionFar);
  if (!farClip) return;
  for (AudioClip* c : {nearClip.get(), farClip.get()}) {
    c->nearVersion = nearClip;
    c->farVersion = farClip;
    c->farFrom = kExplosionFarFrom;
  }
}

struct EngineVoice {
  const char* clip;
  float basePitch;
};

EngineVoice EngineFor(PlaneStyle style) {
  switch (style) {
    case PlaneStyle::Fighter: return {"engine/prop", 1.0f};
    case PlaneStyle::Gunship: return {"engine/prop", 0.78f};  // two big slow engines
    case PlaneStyle::Delta: return {"engine/jet", 1.0f};
    case PlaneStyle::TwinBoom: return {"engine/prop", 1.12f};  // a small pusher prop
    case PlaneStyle::Rammer: return {"engine/prop", 0.9f};     // a big radial behind the ram
    case PlaneStyle::Attacker: return {"engine/jet", 0.8f};    // two slow-turning fans
    case PlaneStyle::FlyingWing: return {"engine/jet", 1.15f};  // buried, thin and high
    case PlaneStyle::Diver: return {"engine/prop", 0.95f};
  }
  return {"engine/prop", 1.0f};
}

// A source for one sound maker: the launcher and the damage manager each restart theirs per
// sound, so they must not share one.
AudioSource* AddSource(GameObject* holder, AudioMixerGroup* group, bool player, float volume, float minDistance,
                       float maxDistance) {
  auto* s = holder->AddComponent<AudioSource>();
  s->playOnAwake = false;
  s->outputAudioMixerGroup = group;
  s->volume = volume;
  s->spatialBlend = player ? 0.0f : 1.0f;
  s->dopplerLevel = 0;  // short sounds: a shift would only smear them
  s->minDistance = minDistance;
  s->maxDistance = maxDistance;
  return s;
}

struct LauncherVoice {
  const char* clip;
  float playerVolume, volume;  // the player's (flat), a computer plane's (placed)
  float minDistance;
};

// By what the launcher fires; none for anything else.
const LauncherVoice* VoiceFor(const WeaponLauncher& launcher) {
  static constexpr LauncherVoice kGun{"weapon/gun", 0.45f, 0.9f, 12};
  static constexpr LauncherVoice kMissile{"weapon/missile_launch", 0.7f, 1.0f, 18};
  static constexpr LauncherVoice kBomb{"weapon/cluster_release", 0.7f, 1.0f, 18};
  const Template* t = launcher.MissileTemplate;
  if (!t) return nullptr;
  if (t->name() == ProjectileTemplates::kBullet) return &kGun;
  if (t->name() == ProjectileTemplates::kMissile) return &kMissile;
  if (t->name() == ProjectileTemplates::kClusterBomb) return &kBomb;
  return nullptr;
}

// Seconds of reload from which the player hears its end: the rack and the bomb bay, not the
// gun, whose short reloads would chatter after every burst. Only the end: the start comes
// with the shot that empties the launcher and would cut that shot's sound off.
constexpr float kAnnouncedReload = 3;
constexpr float kLauncherRange = 800;  // metres: a placed launcher fades no further beyond

void AddLauncherSounds(WeaponLauncher& launcher, AudioMixerGroup* group, bool player) {
  const LauncherVoice* voice = VoiceFor(launcher);
  if (!voice) return;
  if (launcher.SoundGun.empty()) launcher.SoundGun = {AssetRegistry<AudioClip>::Find(voice->clip)};
  if (!launcher.audioSource && !launcher.GetComponent<AudioSource>()) {
    launcher.audioSource = AddSource(launcher.gameObject(), group, player, player ? voice->playerVolume : voice->volume,
                                     voice->minDistance, kLauncherRange);
  }
  if (player && launcher.ReloadTime >= kAnnouncedReload)
    launcher.SoundReloaded = AssetRegistry<AudioClip>::Find("weapon/reloaded");
}

// A song's text, hashed: a stored loop made from an edited song is made again. The build's
// own stamp is in the file too, so the hash need only hold within one build.
std::string SongStamp(std::string_view id) {
  const std::string_view song = SoundBank::SongFile(id);
  if (song.empty()) return {};
  std::ifstream in(AssetFolder::File("music") + "/" + std::string(song), std::ios::binary);
  if (!in) return "no-song";
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return "song-" + std::to_string(std::hash<std::string>{}(text));
}
}  // namespace

// Each sound is described on first look-up and synthesised only when its samples are first
// read: a run without a sound device synthesises nothing.
void RegisterSounds() {
  AssetCache::SetSourceStamper(SongStamp);
  for (std::string_view id : SoundBank::Names()) {
    std::string name(id);
    AssetRegistry<AudioClip>::RegisterFactory(name, [name]() -> std::shared_ptr<AudioClip> {
      std::string music = AssetFolder::File("music");
      const SoundBank::SoundShape shape = SoundBank::Shape(name, music);
      if (shape.frames == 0) return nullptr;
      auto clip = AudioClip::CreateDeferred(
          name, AudioClip::Encoding::Float32, shape.channels, shape.sampleRate, static_cast<int>(shape.frames),
          [name, music = std::move(music)]() -> std::shared_ptr<AudioClip> {
            SoundData sound = SoundBank::Build(name, music);
            if (sound.samples.empty()) return nullptr;
            return AudioClip::Create(name, std::move(sound.samples), sound.channels, sound.sampleRate);
          });
      Place(*clip);
      if (name == kExplosionNear) LinkExplosionVersions(clip);
      return clip;
    });
  }
}

void AddSceneAudio() {
  AudioSystem* audio = AudioSystem::Current();
  GameObject* go = GameObject::Create("Audio");
  go->AddComponent<AudioGroupManager>()->AuthorFromMixer(audio ? audio->mixer() : nullptr);
  go->AddComponent<AudioSourceManager>();
}

AudioMixerGroup* MixerGroup(std::string_view path) {
  const AudioSystem* audio = AudioSystem::Current();
  if (!audio || !audio->mixer()) return nullptr;
  auto groups = audio->mixer()->FindMatchingGroups(path);
  return groups.empty() ? nullptr : groups.front();
}

void AddPlaneSounds(GameObject* plane, PlaneStyle style, bool player) {
  AudioMixerGroup* fx = MixerGroup("FX");

  const EngineVoice engine = EngineFor(style);
  EngineSound::Settings hum;
  hum.clip = AssetRegistry<AudioClip>::Find(engine.clip);
  hum.group = fx;
  hum.spatial = !player;
  hum.volume = player ? 0.3f : 0.9f;  // the player's own is a bed under everything else
  hum.basePitch = engine.basePitch;
  EngineSound::Attach(plane, hum);

  for (WeaponLauncher* launcher : plane->GetComponentsInChildren<WeaponLauncher>(true))
    AddLauncherSounds(*launcher, fx, player);

  if (auto* damage = plane->GetComponent<DamageManager>()) {
    GameObject* holder = GameObject::Create("DamageSound", &plane->transform());
    damage->HitSoundSource = AddSource(holder, fx, player, player ? 0.6f : 1.0f, 25, 2000);
    damage->HitSound = {AssetRegistry<AudioClip>::Find("fx/hit")};
    damage->deathSound = AssetRegistry<AudioClip>::Find(kExplosionNear);
  }
}
