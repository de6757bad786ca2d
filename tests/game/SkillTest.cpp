// The skill framework: the phase timing every scripted skill shares (battle time only, the
// ramp's last step passing its end, phases chained in one frame), and the skill's shots with
// their effects and sounds, including the headset shot that finds nothing to aim at.
#include <vector>

#include "FlightTestKit.h"
#include "audio/AudioGroupManager.h"
#include "audio/AudioSourceManager.h"
#include "content/templates/Sounds.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioNullBackend.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/AssetRegistry.h"
#include "platform/render/ParticleSystem.h"
#include "skills/Skill.h"
#include "skills/SkillScript.h"
#include "weapons/WeaponLauncher.h"

namespace {
// A scripted skill that ramps a value from 0 to 1 over 0.15 s, holds it, and ramps it back,
// writing down every step.
class RampSkill : public SkillScript {
 public:
  // The frame number is what lets a test tell whether two steps fell in the same frame or in
  // neighbouring ones.
  struct Step {
    int phase;
    float progress;
    float value;
    uint64_t frame;
  };
  std::vector<Step> steps;
  // The frame in which the wait for each phase returned, three entries for a full run.
  std::vector<uint64_t> phaseEnds;
  float value = 0;
  int runs = 0;

  // There is no check for a run already going: a second call starts another coroutine, and both
  // write to the same `steps` and `value`.
  void UseSkill() override { StartCoroutine(SkillMain()); }

  // Each Phase calls its function once per battle frame with the elapsed time over the duration,
  // and the co_await returns in the frame that finds the time used up. The next phase takes its
  // first step in that same frame, so no frame is lost between phases.
  Routine SkillMain() {
    ++runs;
    // 0.15 is seven and a half frames of 0.02, so the ramp takes eight steps and the last has p =
    // 0.16 / 0.15. Lerp does not clamp, and the value goes past 1.
    co_await Phase(0.15f, [this](float p) { Record(0, p, Lerp(0, 1, p)); });
    phaseEnds.push_back(Time::frameCount);
    co_await Phase(skillDuration, [this](float p) { Record(1, p, 1); });
    phaseEnds.push_back(Time::frameCount);
    co_await Phase(0.15f, [this](float p) { Record(2, p, Lerp(1, 0, p)); });
    phaseEnds.push_back(Time::frameCount);
    // Needed because the last step down passes its end too and leaves the value at minus one
    // fifteenth.
    value = 0;
  }

 private:
  void Record(int phase, float p, float v) {
    steps.push_back({phase, p, v, Time::frameCount});
    value = v;
  }
};

class SkillTest : public FlightFixture {
 protected:
  void SetUp() override {
    FlightFixture::SetUp();
    gm = MakeGameManager();
    gm->battleOn = true;
  }
  // Frames of exactly 0.02 s: one physics step each, and a smoothed frame time of 0.02.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.Step(kStep);
  }
  RampSkill* MakeRamp(float hold) {
    auto* s = GameObject::Create("Skill Object")->AddComponent<RampSkill>();
    // Set after the component is made but before UseSkill; the hold reads it when it starts.
    s->skillDuration = hold;
    return s;
  }
  int CountPhase(const RampSkill& s, int phase) const {
    int n = 0;
    // Adds up steps from every run so far, not just the latest.
    for (const auto& st : s.steps) n += st.phase == phase;
    return n;
  }
  GameManager* gm = nullptr;
};

TEST_F(SkillTest, RampOfFifteenHundredthsTakesEightStepsAndOvershootsByAFifteenth) {
  Steps(1);
  RampSkill* s = MakeRamp(1);
  s->UseSkill();
  // With the step from UseSkill this makes 13: eight of the ramp and five of the hold.
  Steps(12);
  ASSERT_EQ(CountPhase(*s, 0), 8);
  const RampSkill::Step& last = s->steps[7];
  EXPECT_NEAR(last.progress, 0.16f / 0.15f, 1e-4f);
  EXPECT_NEAR(last.value, 1 + 1.0f / 15, 1e-4f) << "one fifteenth of the span past the end value";
  EXPECT_GT(CountPhase(*s, 1), 0) << "the hold has begun";
}

TEST_F(SkillTest, WholeRunChainsItsPhasesInTheFrameThatEndsEach) {
  Steps(1);
  RampSkill* s = MakeRamp(0.11f);
  s->UseSkill();
  // The run needs 8 + 6 + 8 = 22 steps, so 40 frames leave it finished with room to spare.
  Steps(40);
  ASSERT_EQ(s->phaseEnds.size(), 3u);
  EXPECT_EQ(CountPhase(*s, 0), 8);
  EXPECT_EQ(CountPhase(*s, 1), 6);  // 0.02 .. 0.12: the sixth passes 0.11
  EXPECT_EQ(CountPhase(*s, 2), 8);
  // The frame that finds a phase complete is the first step of the next one.
  const uint64_t firstHold = s->steps[8].frame;
  EXPECT_EQ(firstHold, s->phaseEnds[0]);
  // The last ramp step belongs to the frame before, so each of the two frames has one step and
  // none is skipped.
  EXPECT_EQ(s->steps[7].frame + 1, firstHold);
  EXPECT_NEAR(s->steps.back().progress, 0.16f / 0.15f, 1e-4f);
  // A tolerance of 0 asks for exactly 0.
  EXPECT_NEAR(s->value, 0, 0) << "end actions ran";
}

TEST_F(SkillTest, PauseFreezesTheSkillAndResumeContinuesFromThere) {
  Steps(1);
  RampSkill* s = MakeRamp(1);
  s->UseSkill();
  EXPECT_EQ(s->steps.size(), 1u) << "the first step comes with the use";
  // The step from the use and these two bring the timer to 0.06.
  Steps(2);
  ASSERT_EQ(s->steps.size(), 3u);
  const float held = s->value;
  gm->battleOn = false;
  // 0.6 s, four times the ramp. Had the pause counted, the next step would not be in the ramp at
  // all.
  Steps(30);
  EXPECT_EQ(s->steps.size(), 3u) << "no step while the match is paused";
  EXPECT_EQ(s->value, held);
  gm->battleOn = true;
  Steps(1);
  ASSERT_EQ(s->steps.size(), 4u);
  EXPECT_NEAR(s->steps.back().progress, 0.08f / 0.15f, 1e-4f) << "the timer went on from 0.06";
}

TEST_F(SkillTest, EveryUseStartsANewRunAlongsideTheOld) {
  Steps(1);
  RampSkill* s = MakeRamp(1);
  s->UseSkill();
  Steps(2);
  s->UseSkill();
  Steps(1);
  EXPECT_EQ(s->runs, 2);
  // The first run steps at its use and in three frames, which is four; the second at its use and
  // in one frame, which is two.
  EXPECT_EQ(CountPhase(*s, 0), 3 + 1 + 2) << "each run steps on its own";
}

TEST(SkillScriptTest, LerpIsNotClamped) {
  // 2 + 2 * 1.5 = 5, past the end value. The overshoot of the ramps relies on this.
  EXPECT_FLOAT_EQ(SkillScript::Lerp(2, 4, 1.5f), 5);
  EXPECT_FLOAT_EQ(SkillScript::Lerp(2, 4, -1), 0);
}

// A weapon skill and a scripted one on a plane, with their effects and the FX sounds.
class SkillShotTest : public SkillTest {
 protected:
  void SetUp() override {
    SkillTest::SetUp();
    audio = engine.AddSystem(AudioSystem::CreateNull());
    std::string error;
    // The mixer has to be loaded before the audio groups are authored from it below.
    ASSERT_TRUE(audio->LoadMixer(CONTRAIL_ASSET_DIR "/mixer.json", error)) << error;
    // Registers the clips, so that the lookups of "hud/beep" and "hud/go" further down find them.
    RegisterSounds();
    // Skill looks for its particles and launcher when it first becomes active, so every object it
    // points to must be in place before the release.
    engine.world().HoldActivation();
    GameObject::Create("Audio Groups")->AddComponent<AudioGroupManager>()->AuthorFromMixer(audio->mixer());
    GameObject::Create("Audio Pool")->AddComponent<AudioSourceManager>();
    plane = MakePlane<PlayableController>();
    skill = plane->gameObject()->AddComponent<Skill>();
    GameObject* armObject = GameObject::Create("Arm", &plane->transform());
    arm = Effect(armObject);
    GameObject* mainObject = GameObject::Create("Main", &plane->transform());
    main = Effect(mainObject);
    skill->arm = armObject;
    skill->main = mainObject;
    skill->armClip = AssetRegistry<AudioClip>::Find("hud/beep");
    skill->fireClip = AssetRegistry<AudioClip>::Find("hud/go");
    GameObject* skillObject = GameObject::Create("Skill Launcher", &plane->transform());
    launcher = skillObject->AddComponent<WeaponLauncher>();
    launcher->FireRate = 0.1f;
    // `launcher` on the skill is left unset, so that a test can see the skill find it through this
    // object.
    skill->skillObj = skillObject;
    skill->IsWeapon = true;
    engine.world().ReleaseActivation();
    Steps(2);
  }
  static ParticleSystem* Effect(GameObject* go) {
    auto* p = go->AddComponent<ParticleSystem>();
    // Off, so that isPlaying() tells what the skill started and not what began by itself.
    p->playOnAwake = false;
    return p;
  }
  // Counts every play recorded so far, finished or not, so a test can tell one play from two.
  int Plays(const std::string& clip) const {
    int n = 0;
    for (const auto& p : audio->backendAs<AudioNullBackend>()->plays()) n += p.clip == clip;
    return n;
  }

  AudioSystem* audio = nullptr;
  PlayableController* plane = nullptr;
  Skill* skill = nullptr;
  ParticleSystem* arm = nullptr;
  ParticleSystem* main = nullptr;
  WeaponLauncher* launcher = nullptr;
};

TEST_F(SkillShotTest, FindsItsPartsWhenFirstActive) {
  EXPECT_EQ(skill->launcher, launcher) << "a weapon skill without a launcher takes the one on its object";
  EXPECT_EQ(skill->armParticle, arm);
  EXPECT_EQ(skill->mainParticle, main);
  EXPECT_EQ(skill->skillScript, nullptr);
}

TEST_F(SkillShotTest, ArmingAndFiringPlayTheirEffectsAndSounds) {
  skill->PlayArm();
  EXPECT_TRUE(arm->isPlaying());
  EXPECT_EQ(Plays("hud/beep"), 1);
  const int ammo = launcher->Ammo;
  GameManager::globalTime = 5;  // past the launcher's fire-rate gate
  skill->ShootSkill();
  // Firing ends the arming effect as it starts the main one.
  EXPECT_FALSE(arm->isPlaying());
  EXPECT_TRUE(main->isPlaying());
  EXPECT_EQ(Plays("hud/go"), 1);
  EXPECT_EQ(launcher->Ammo, ammo - 1) << "the skill's launcher fired";
}

TEST_F(SkillShotTest, HeadsetWeaponSkillWithNothingInTheConeReturnsFalseWithoutEffects) {
  skill->PlayArm();
  // The launcher has been given no target team, so there is nothing to aim at.
  EXPECT_FALSE(skill->ShootVRSkill());
  EXPECT_TRUE(arm->isPlaying()) << "the arming effect goes on";
  EXPECT_FALSE(main->isPlaying());
  EXPECT_EQ(Plays("hud/go"), 0);
}

TEST_F(SkillShotTest, HeadsetWeaponSkillWithAPlaneAheadFires) {
  PlayableController* enemy = MakePlane<PlayableController>({0, 100, 60});
  Steps(1);
  enemy->Active = true;
  // The launcher is handed its candidates directly; with no plane among them the headset shot
  // would be refused as in the test above.
  launcher->AssignTargetTeam({enemy});
  GameManager::globalTime = 5;  // past the launcher's fire-rate gate
  const int ammo = launcher->Ammo;
  EXPECT_TRUE(skill->ShootVRSkill());
  EXPECT_EQ(launcher->Ammo, ammo - 1) << "a shot left";
  EXPECT_TRUE(main->isPlaying());
  EXPECT_EQ(Plays("hud/go"), 1);
}

TEST_F(SkillShotTest, ScriptedSkillRunsItsScriptInBothForms) {
  RampSkill* script = MakeRamp(0.1f);
  Steps(1);
  skill->IsWeapon = false;
  skill->skillObj = script->gameObject();
  // With no launcher left, a sound or a success can come from the script's path and from nowhere
  // else.
  skill->launcher = nullptr;
  // Set-up has run: point the skill at the script as its first activation would.
  skill->skillScript = script;
  skill->ShootSkill();
  EXPECT_EQ(script->runs, 1);
  EXPECT_TRUE(skill->ShootVRSkill()) << "a scripted skill always goes";
  EXPECT_EQ(script->runs, 2);
  // One for each form: the fire sound goes with scripted skills as well as with shots.
  EXPECT_EQ(Plays("hud/go"), 2);
}
}  // namespace
