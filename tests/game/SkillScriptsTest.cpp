// The eight scripted skills on a player plane in steady 0.02 s frames: each one's numbers
// (the afterburner's climb to about 100 and back to exactly 60, the jump's 116 units, the
// armour's 5 to 25 in 20 frames, the cold snap's 60 to about 30 and back on every enemy,
// stealth hiding the plane for its duration), the rams switched on for their phases only,
// and a paused match freezing every skill where it is.
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FlightTestKit.h"
#include "plane/PlayerController.h"
#include "platform/render/Material.h"
#include "skills/SkillScript_Afterburner.h"
#include "skills/SkillScript_ClawCharge.h"
#include "skills/SkillScript_ColdWar.h"
#include "skills/SkillScript_HawgWild.h"
#include "skills/SkillScript_Jump.h"
#include "skills/SkillScript_Stealth.h"
#include "skills/SkillScript_TalonDive.h"
#include "skills/SkillScript_TitaniumArmor.h"
#include "weapons/Damage.h"
#include "weapons/KorvelObjectPool.h"
#include "weapons/ParticlePoolObject.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "content/templates/SkillEffects.h"
#include "platform/core/Template.h"

namespace {
// Puts one skill at a time on a player plane that nothing else moves and checks what it does to
// speed, position, armour, rams, paint and enemy planes. SetUp makes the manager with the battle
// on, since skills advance in battle time, and gives the plane a speed and ceiling of 60 that the
// tests measure against. A test then adds a script, lets it run a first frame in which it finds
// its plane, calls UseSkill and steps until the run ends. UseSkill already takes the first step of
// the run, so frame counts in the tests are one behind the steps.
class SkillScriptsTest : public FlightFixture {
 protected:
  void SetUp() override {
    FlightFixture::SetUp();
    gm = MakeGameManager();
    gm->battleOn = true;
    // A player plane held still: only the skills move it.
    player = MakePlane<PlayerController>({0, 100, 0});
    flight = player->GetComponent<FlightSystem>();
    damage = player->GetComponent<DamageManager>();
    flight->Speed = flight->SpeedMax = 60;
    Steps(2);
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.Step(kStep);
  }
  // A skill on the player plane after its first frame (when it finds the plane);
  // `author` sets its values before that.
  template <class S>
  S* Add(const std::function<void(S&)>& author = nullptr) {
    // Without the hold the component could wake before `author` has set its fields, and a script
    // that takes them over in its first frame would see the defaults.
    engine.world().HoldActivation();
    auto* s = GameObject::Create("Skill Object", &player->transform())->template AddComponent<S>();
    if (author) author(*s);
    engine.world().ReleaseActivation();
    Steps(1);
    return s;
  }
  // Frames until the script's runs have ended, at most `limit`.
  int RunOut(const SkillScript& s, int limit = 2000) {
    // The limit keeps a script that never ends from hanging the test. It is then returned like a
    // normal count with the script still running, so a caller that cares must check running() as
    // well.
    int n = 0;
    while (s.running() && n < limit) {
      Steps(1);
      ++n;
    }
    return n;
  }
  Vector3 Position() const { return player->transform().localPosition(); }

  GameManager* gm = nullptr;
  PlayerController* player = nullptr;
  FlightSystem* flight = nullptr;
  DamageManager* damage = nullptr;
};

TEST_F(SkillScriptsTest, AfterburnerTakesTheSpeedFromSixtyToAboutAHundredAndBackToExactlySixty) {
  auto* s = Add<SkillScript_Afterburner>();
  // This is an amount added to the plane's 60, not the speed to reach, hence the top near 100.
  s->targetSpeed = 40;
  s->skillDuration = 1;
  s->UseSkill();
  float top = 0;
  std::vector<float> hold;
  // Each pass samples before it steps, so the state straight after UseSkill is looked at too.
  while (s->running()) {
    EXPECT_EQ(flight->Speed, flight->SpeedMax) << "speed and ceiling move together";
    top = std::max(top, flight->Speed);
    if (s->phase() == SkillScript::RunPhase::hold) hold.push_back(flight->Speed);
    Steps(1);
  }
  // The ramp's last step passes its end by a frame's share: 0.16 / 0.15 of the 40.
  EXPECT_NEAR(top, 100 + 40.0f / 15, 1e-3f);
  // Without this, a run that skipped its hold would pass the loop below with nothing checked.
  ASSERT_FALSE(hold.empty());
  for (float v : hold) EXPECT_NEAR(v, top, 1e-4f) << "the hold keeps the boosted speed";
  // Exact on purpose. A ramp from 100 down to 60 that passed its end by the same fifteenth would
  // leave about 57.3, so the base speed has to be written back when the run ends.
  EXPECT_EQ(flight->Speed, 60);
  EXPECT_EQ(flight->SpeedMax, 60);
}

TEST_F(SkillScriptsTest, JumpWithRateTwoAndAHoldOfNinetyNineHundredthsClimbsOneHundredSixteenUnits) {
  auto* s = Add<SkillScript_Jump>();
  s->jumpRate = 2;
  // Just under a second, so that the fiftieth step of 0.02 clearly passes it. With 1 exactly,
  // rounding would decide between 50 steps and 51.
  s->skillDuration = 0.99f;
  const Vector3 start = Position();
  s->UseSkill();
  RunOut(*s);
  const Vector3 end = Position();
  // With ramps of 0.15 s, the eight steps in add up to 0.72 / 0.15 = 4.8 frames at full rate and
  // the eight steps out to 3.2. The hold gives 50 more, and 58 frames at 2 units each make 116.
  EXPECT_NEAR(end.y - start.y, 116, 1e-3f);
  EXPECT_FLOAT_EQ(end.x, start.x);
  EXPECT_FLOAT_EQ(end.z, start.z);
}

TEST_F(SkillScriptsTest, TalonDiveGoesDownAndBackWithItsRamOnForTheWholeRun) {
  engine.world().HoldActivation();
  GameObject* ramObject = GameObject::Create("Ram", &player->transform());
  ramObject->AddComponent<SphereCollider>()->SetTrigger(true);
  auto* ram = ramObject->AddComponent<Damage>();
  ram->collisionType = Damage::CollisionMode::trigger;
  // The idle state: the script has to switch this to trigger for the dive and put it back
  // afterwards.
  ram->DoCollide = Damage::CollisionMode::none;
  engine.world().ReleaseActivation();
  // The ram is handed over before the script's first frame, because that is when the script turns
  // its collider off, as the check below expects.
  auto* s = Add<SkillScript_TalonDive>([ram](SkillScript_TalonDive& t) {
    t.meleeDamageObject = ram;
    t.jumpRate = 2;
    t.skillDuration = 0.99f;
  });
  EXPECT_FALSE(ram->myCollider->enabled()) << "off until the dive";
  const Vector3 start = Position();
  s->UseSkill();
  // No frame has passed since the use, so the ram and the immunity must both be switched within
  // UseSkill itself.
  EXPECT_EQ(damage->collisionDamage, 0) << "no scenery damage while ramming";
  EXPECT_EQ(ram->DoCollide, Damage::CollisionMode::trigger);
  EXPECT_TRUE(ram->myCollider->enabled());
  RunOut(*s);
  // The same 58 full-rate frames as the jump, here applied to two axes at once: 116 down and 116
  // back.
  EXPECT_NEAR(start.y - Position().y, 116, 1e-3f);
  EXPECT_NEAR(start.z - Position().z, 116, 1e-3f);
  EXPECT_EQ(damage->collisionDamage, 10);
  EXPECT_EQ(ram->DoCollide, Damage::CollisionMode::none);
  EXPECT_FALSE(ram->myCollider->enabled()) << "an idle ram stops no shots";
}

TEST_F(SkillScriptsTest, ClawChargeRamsThroughTheRampInAndHoldOnly) {
  auto* s = Add<SkillScript_ClawCharge>();
  s->targetSpeed = 40;
  s->skillDuration = 0.5f;
  s->UseSkill();
  // Indexed by the run phase as a number: 1 is the ramp in, 2 the hold and 3 the ramp out. Entry 0
  // is there so that the number can be used as it is, and is not checked.
  std::vector<int> contactDamage[4];
  while (s->running()) {
    contactDamage[static_cast<int>(s->phase())].push_back(damage->collisionDamage);
    Steps(1);
  }
  for (int phase : {1, 2}) {
    // An empty phase would pass the loop below unnoticed.
    ASSERT_FALSE(contactDamage[phase].empty());
    for (int d : contactDamage[phase]) EXPECT_EQ(d, 0) << "phase " << phase;
  }
  ASSERT_FALSE(contactDamage[3].empty());
  for (int d : contactDamage[3]) EXPECT_EQ(d, 10) << "the ramp-out costs scenery damage again";
  EXPECT_EQ(flight->Speed, 60);
}

TEST_F(SkillScriptsTest, TitaniumArmorRaisesFiveToTwentyFiveOverTwentyFramesWithTougherPlatesMeanwhile) {
  damage->currARM = 5;
  // Set well below the final 25, so that a gain clamped to the maximum would show.
  damage->maxARM = 10;
  // Set before the script is added, because the script notes it as its base value in its first
  // frame.
  damage->ArmDur = 2;
  auto* s = Add<SkillScript_TitaniumArmor>();
  s->armorGain = 20;
  s->armorEffectivenessBoost = 4;
  EXPECT_EQ(s->baseArmorEffectiveness, 2);
  s->UseSkill();  // the first point comes with the use
  // One point from UseSkill and 19 from these frames make the 20, so 5 becomes 25.
  Steps(19);
  EXPECT_EQ(damage->currARM, 25) << "past the maximum";
  // The boost replaces the 2; it is not added to it, which would give 6.
  EXPECT_EQ(damage->ArmDur, 4);
  // The frame after the last point ends the run: the plates go back to their base value and the
  // points gained stay.
  Steps(1);
  EXPECT_EQ(damage->ArmDur, 2);
  EXPECT_FALSE(s->running());
  EXPECT_EQ(damage->currARM, 25);
}

TEST_F(SkillScriptsTest, HawgWildSlowsTheHogAndEachArmourPointAbsorbsThreeMeanwhile) {
  damage->currHP = damage->maxHP = 100;
  damage->currARM = damage->maxARM = 20;
  damage->ArmDur = 2;
  auto* s = Add<SkillScript_HawgWild>();
  s->skillDuration = 0.5f;
  s->UseSkill();
  Steps(20);
  ASSERT_EQ(s->phase(), SkillScript::RunPhase::hold);
  EXPECT_NEAR(flight->Speed, 10, 50.0f / 17.5f + 1e-3f) << "about 60 - 50";
  // At 3 damage absorbed by each point, a hit of 6 costs two points, 20 to 18.
  damage->ApplyDamage(6, 1, 1, 0, nullptr);
  EXPECT_EQ(damage->currARM, 18);
  RunOut(*s);
  // The same hit with the plates back at 2 costs three points, 18 to 15.
  damage->ApplyDamage(6, 1, 1, 0, nullptr);
  EXPECT_EQ(damage->currARM, 15);
  EXPECT_EQ(damage->ArmDur, 2);
  EXPECT_EQ(flight->Speed, 60);
}

TEST_F(SkillScriptsTest, ColdWarSlowsEveryEnemyByThirtyWithFrostOnEachAndBringsThemBack) {
  engine.world().HoldActivation();
  GameObject::Create("Pools")->AddComponent<KorvelObjectPool>();
  engine.world().ReleaseActivation();
  std::vector<PlayableController*> enemies;
  for (int i = 0; i < 3; ++i) {
    enemies.push_back(MakePlane<PlayableController>({40.0f * static_cast<float>(i + 1), 100, 0}));
    enemies.back()->GetComponent<FlightSystem>()->Speed = enemies.back()->GetComponent<FlightSystem>()->SpeedMax = 60;
    // The script collects the planes to slow in its first frame, so the team has to be filled
    // before the script is made.
    gm->enemyTeam.planes.push_back(enemies.back());
  }
  gm->currentBattleSetup.enemyTeamSize = 3;
  Steps(1);
  engine.world().HoldActivation();
  auto* s = GameObject::Create("Skill Object", &player->transform())->AddComponent<SkillScript_ColdWar>();
  s->speedModifier = -30;
  s->skillDuration = 1;
  s->fxParticle = Template::Find(kFrostEffectTemplate);
  engine.world().ReleaseActivation();
  Steps(1);
  ASSERT_EQ(s->adjustedPlanes.size(), 3u);
  s->UseSkill();
  while (s->running() && s->phase() != SkillScript::RunPhase::hold) Steps(1);
  Steps(5);
  ASSERT_EQ(s->spawnedParticles.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    // The margin is a fifteenth of the 30 taken off, the amount by which a 0.15 s ramp passes its
    // end in steps of 0.02. The speed may therefore hold near 28.
    EXPECT_NEAR(enemies[i]->flight->Speed, 30, 2 + 1e-3f);
    EXPECT_EQ(enemies[i]->flight->SpeedMax, enemies[i]->flight->Speed);
    const ParticlePoolObject* fx = s->spawnedParticles[i].get();
    ASSERT_NE(fx, nullptr);
    ASSERT_NE(fx->system, nullptr);
    EXPECT_TRUE(fx->system->isPlaying());
    EXPECT_TRUE(fx->transform().IsChildOf(&enemies[i]->transform())) << "the frost rides its plane";
  }
  EXPECT_EQ(flight->Speed, 60) << "the player's side is not touched";
  // The effects are kept apart from the script's own list, so that they can be checked after the
  // run whatever becomes of that list.
  std::vector<const ParticleSystem*> frost;
  for (const auto& r : s->spawnedParticles) frost.push_back(r->system);
  RunOut(*s);
  for (PlayableController* e : enemies) EXPECT_NEAR(e->flight->Speed, 60, 2 + 1e-3f);
  for (const ParticleSystem* f : frost) EXPECT_FALSE(f->isPlaying());
  // A second use starts from and returns to the same base speeds.
  s->UseSkill();
  RunOut(*s);
  // The margin is no wider than after the first run. If the second use took its base from a plane
  // left at 62, its own overshoot would bring it to 64 and fail here.
  for (PlayableController* e : enemies) EXPECT_NEAR(e->flight->Speed, 60, 2 + 1e-3f);
}

TEST_F(SkillScriptsTest, StealthHidesThePlaneForItsDurationAndGivesBackItsPaint) {
  auto* s = Add<SkillScript_Stealth>();
  s->skillDuration = 1;
  s->stealthMat = Material::Create("Contrail/UnlitTransparent", "test/stealth");
  MeshRenderer* r = player->meshRenderer;
  Material* painted = r->material();  // the plane's own painted copy
  // The tint sets this copy apart from the shared material, so losing it would be a visible
  // change.
  painted->SetColor("_TintColor", {1, 0, 0, 1});
  s->UseSkill();
  EXPECT_FALSE(player->canBeTargeted);
  // Stealth changes what is drawn and leaves the renderer's own material in place, which is how
  // the paint can come back.
  EXPECT_EQ(r->drawMaterial(), s->stealthMat.get());
  // 49 frames are 0.98 s and the two below make 1.02 s. The frame in between, where the second is
  // just reached, is left unchecked.
  Steps(49);
  EXPECT_FALSE(player->canBeTargeted) << "still within the second";
  Steps(2);
  EXPECT_TRUE(player->canBeTargeted);
  EXPECT_EQ(r->drawMaterial(), painted) << "the painted copy, not the bare shared look";
}

// Every skill, paused mid-run for 30 frames: nothing it changes moves while paused, and its
// run takes as many battle frames as one never paused.
TEST_F(SkillScriptsTest, APauseFreezesEverySkillAndResumingContinuesFromTheSamePoint) {
  struct Case {
    const char* name;
    // Called while activation is held, so each script has its values before it wakes.
    std::function<SkillScript*(GameObject*)> make;
  };
  const Case cases[] = {
      {"Afterburner", [](GameObject* o) { auto* s = o->AddComponent<SkillScript_Afterburner>(); s->targetSpeed = 40; s->skillDuration = 0.5f; return s; }},
      {"ClawCharge", [](GameObject* o) { auto* s = o->AddComponent<SkillScript_ClawCharge>(); s->targetSpeed = 40; s->skillDuration = 0.5f; return s; }},
      {"HawgWild", [](GameObject* o) { auto* s = o->AddComponent<SkillScript_HawgWild>(); s->skillDuration = 0.5f; return s; }},
      {"ColdWar", [](GameObject* o) { auto* s = o->AddComponent<SkillScript_ColdWar>(); s->speedModifier = -30; s->skillDuration = 0.5f; return s; }},
      {"Jump", [](GameObject* o) { auto* s = o->AddComponent<SkillScript_Jump>(); s->jumpRate = 2; s->skillDuration = 0.5f; return s; }},
      {"TalonDive", [](GameObject* o) { auto* s = o->AddComponent<SkillScript_TalonDive>(); s->jumpRate = 2; s->skillDuration = 0.5f; return s; }},
      {"Stealth", [](GameObject* o) { auto* s = o->AddComponent<SkillScript_Stealth>(); s->skillDuration = 0.5f; return s; }},
      {"TitaniumArmor", [](GameObject* o) { auto* s = o->AddComponent<SkillScript_TitaniumArmor>(); s->armorGain = 20; return s; }},
  };
  PlayableController* enemy = MakePlane<PlayableController>({60, 100, 0});
  Steps(1);
  enemy->flight->Speed = enemy->flight->SpeedMax = 60;
  gm->enemyTeam.planes.push_back(enemy);
  // What the skills change, in one list of numbers.
  auto state = [&] {
    const Vector3 p = Position();
    return std::vector<float>{flight->Speed, flight->SpeedMax, p.x, p.y, p.z, static_cast<float>(damage->currARM),
                              static_cast<float>(damage->ArmDur), static_cast<float>(damage->collisionDamage),
                              player->canBeTargeted ? 1.0f : 0.0f, enemy->flight->Speed};
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Entry 0 is the run without a pause, entry 1 the paused one.
    int frames[2] = {0, 0};
    for (int paused = 0; paused < 2; ++paused) {
      engine.world().HoldActivation();
      GameObject* o = GameObject::Create(c.name, &player->transform());
      SkillScript* s = c.make(o);
      engine.world().ReleaseActivation();
      Steps(1);
      s->UseSkill();
      // Starts at 1 for the step taken inside UseSkill. With the six frames below, a skill with a
      // 0.15 s ramp is at step seven of eight, still in the middle of it.
      int n = 1;
      Steps(6);
      n += 6;
      if (paused) {
        const std::vector<float> before = state();
        // The values could stand still while the timer ran on, so the progress and phase are
        // compared as well.
        const float progress = s->phaseProgress();
        const SkillScript::RunPhase phase = s->phase();
        gm->battleOn = false;
        // 0.6 s, longer than the 0.5 s holds, so a timer that ignored the pause would be far ahead
        // afterwards.
        Steps(30);
        EXPECT_EQ(state(), before) << "nothing moved while paused";
        EXPECT_EQ(s->phaseProgress(), progress);
        EXPECT_EQ(s->phase(), phase);
        EXPECT_TRUE(s->running());
        gm->battleOn = true;
      }
      // The 30 paused frames are left out of the count, which is what lets the two runs be
      // compared.
      n += RunOut(*s);
      frames[paused] = n;
      EXPECT_FALSE(s->running());
      // The script has to be gone before the next one starts. The plane is not moved back after a
      // jump or dive, which is harmless because a run compares positions with its own `before` and
      // nothing else.
      Destroy(o);
      Steps(1);
    }
    EXPECT_EQ(frames[1], frames[0]) << "the paused run took as many battle frames";
  }
}
}  // namespace
