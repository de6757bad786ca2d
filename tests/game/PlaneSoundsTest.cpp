// The sounds of a battle with the real plane templates, on the null backend: computer planes'
// guns, hits and deaths play placed at the plane, the player's own flat; a death far from
// the listener plays the far explosion, a near one the near; engines hum while the planes
// fly and fall silent when the match is paused.
#include <string>

#include "BattleTestKit.h"
#include "plane/EngineSound.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioNullBackend.h"
#include "platform/audio/AudioSource.h"
#include "weapons/WeaponLauncher.h"

namespace {
class PlaneSoundsTest : public BattleFixture {
 protected:
  void SetUp() override {
    BattleFixture::SetUp();
    audio = AudioSystem::Current();
    std::string why;
    ASSERT_TRUE(audio->LoadMixer(CONTRAIL_ASSET_DIR "/mixer.json", why)) << why;
    MakeArena();
    Setup(2, 2);
    gm->SetupBattle();
    ASSERT_TRUE(RunUntilBattleOn());
    ASSERT_TRUE(AudioListener::current()) << "the chase camera carries the ears";
    recorded().ClearPlays();
  }

  AudioNullBackend& recorded() const { return *audio->backendAs<AudioNullBackend>(); }
  // The last play of the clip so named since the plays were cleared, or none.
  const AudioPlayRecord* LastPlay(const std::string& clip) const {
    const auto& plays = recorded().plays();
    for (auto it = plays.rbegin(); it != plays.rend(); ++it)
      if (it->clip == clip) return &*it;
    return nullptr;
  }
  static WeaponLauncher* Gun(PlaneManager* plane) {
    for (WeaponLauncher* l : plane->GetComponentsInChildren<WeaponLauncher>())
      if (l->WeaponName == "Gun") return l;
    return nullptr;
  }
  static float ListenerDistance(const Vector3& at) {
    return Vec3::Distance(at, AudioListener::current()->transform().position());
  }

  AudioSystem* audio = nullptr;
};
}  // namespace

TEST_F(PlaneSoundsTest, AComputerPlanesGunSoundsAtItThePlayersOwnIsFlat) {
  struct Case {
    PlaneManager* plane;
    bool placed;
  };
  for (const Case& c : {Case{Enemy(0), true}, Case{Ally(1), true}, Case{Ally(0), false}}) {
    SCOPED_TRACE(c.plane->gameObject()->name);
    recorded().ClearPlays();
    WeaponLauncher* gun = Gun(c.plane);
    ASSERT_TRUE(gun);
    // Loaded and past its fire-rate gate, whatever its pilot did with it so far.
    gun->Ammo = gun->AmmoMax;
    gun->nextFireTime = GameManager::globalTime - 2 * gun->FireRate;
    gun->Shoot();
    const AudioPlayRecord* shot = LastPlay("weapon/gun");
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->spatial, c.placed);
    EXPECT_GT(shot->gain, 0.0f);
    if (c.placed) {
      EXPECT_LT(Vec3::Distance(shot->position, gun->transform().position()), 0.01f);
    }
  }
}

TEST_F(PlaneSoundsTest, HitsAndDeathsSoundAtThePlaneNearOrFarByTheListenersDistance) {
  PlaneManager* far = Enemy(0);
  ASSERT_GT(ListenerDistance(far->transform().position()), 300.0f) << "the sides start far apart";
  far->damageManager->ApplyDamage(5, 1, 1, 0, nullptr);
  const AudioPlayRecord* hit = LastPlay("fx/hit");
  ASSERT_TRUE(hit);
  EXPECT_TRUE(hit->spatial);
  EXPECT_LT(Vec3::Distance(hit->position, far->transform().position()), 1.0f);

  far->damageManager->ApplyDamage(10000, 1, 1, 0, nullptr);
  EXPECT_TRUE(LastPlay("fx/explosion_far")) << "a distant death booms";
  EXPECT_FALSE(LastPlay("fx/explosion_near"));

  recorded().ClearPlays();
  PlaneManager* near = Enemy(1);
  const Transform& ears = AudioListener::current()->transform();
  near->transform().SetPosition(ears.position() + ears.forward() * 60.0f);
  near->damageManager->ApplyDamage(10000, 1, 1, 0, nullptr);
  const AudioPlayRecord* blast = LastPlay("fx/explosion_near");
  ASSERT_TRUE(blast) << "a death nearby cracks";
  EXPECT_TRUE(blast->spatial);
  EXPECT_FALSE(LastPlay("fx/explosion_far"));
}

TEST_F(PlaneSoundsTest, EnginesHumWhileThePlanesFlyAndFallSilentWhenTheMatchPauses) {
  Run(0.5f);
  EngineSound* own = Ally(0)->GetComponent<EngineSound>();
  ASSERT_TRUE(own);
  EXPECT_TRUE(own->source->isPlaying());
  EXPECT_LT(own->source->spatialBlend, 0.5f) << "the player's own hum is flat";
  for (PlaneManager* enemy : {Enemy(0), Enemy(1)}) {
    EngineSound* hum = enemy->GetComponent<EngineSound>();
    ASSERT_TRUE(hum);
    EXPECT_GE(hum->source->spatialBlend, 0.5f);
    // The sides start 1800 m apart: out of earshot of the player.
    EXPECT_EQ(hum->source->isPlaying(), ListenerDistance(enemy->transform().position()) < hum->audibleRange);
  }

  // What a pause does to the planes.
  gm->battleOn = false;
  gm->SetPlanesActive(false, true);
  Run(0.5f);
  for (const auto& p : gm->allyTeam.planes) EXPECT_FALSE(p->GetComponent<EngineSound>()->source->isPlaying());
  for (const auto& p : gm->enemyTeam.planes) EXPECT_FALSE(p->GetComponent<EngineSound>()->source->isPlaying());

  gm->SetPlanesActive(true, true);
  gm->battleOn = true;
  Run(0.1f);
  EXPECT_TRUE(own->source->isPlaying());
}
