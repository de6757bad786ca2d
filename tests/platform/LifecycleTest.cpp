// When each hook runs, at 60 frames per second with the 0.02 s physics step.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace {
constexpr float kFrame = 1.0f / 60.0f;

struct HookLog {
  std::vector<std::string> entries;  // "Hook@frame"
  int Count(const std::string& hook) const {
    int n = 0;
    for (const auto& e : entries)
      if (e.rfind(hook + "@", 0) == 0) ++n;
    return n;
  }
  // Frame of the first call of `hook`, or -1.
  long First(const std::string& hook) const {
    for (const auto& e : entries)
      if (e.rfind(hook + "@", 0) == 0) return std::stol(e.substr(hook.size() + 1));
    return -1;
  }
  size_t IndexOf(const std::string& hook) const {
    for (size_t i = 0; i < entries.size(); ++i)
      if (entries[i].rfind(hook + "@", 0) == 0) return i;
    return entries.size();
  }
};

HookLog* g_log = nullptr;

class Recorder : public Behaviour {
 public:
  void Note(const char* hook) {
    if (g_log) g_log->entries.push_back(std::string(hook) + "@" + std::to_string(Time::frameCount));
  }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { g_log = &log; }
  void TearDown() override { g_log = nullptr; }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step(kFrame);
  }
  HookLog log;
  Engine engine;
};

struct Expect {
  const char* how;
  long awake, onEnable, start, firstFixed, firstUpdate;
  int fixedIn60, updatesIn60;
};

// Each case makes its object before the first frame or between frames 9 and 10.
TEST_F(LifecycleTest, HooksByWayOfCreation) {
  const Template* tpl = Template::Register("lifecycle-recorder", [] {
    GameObject* go = GameObject::Create("Recorded");
    go->AddComponent<Recorder>();
    return go;
  });
  SceneManager::Register("LifecycleScene", 900, [] { GameObject::Create("Recorded")->AddComponent<Recorder>(); });

  const Expect table[] = {
      // Built by a scene load before frame 1: Start in frame 1; the first physics step comes
      // in frame 2, when 2/60 s has passed the 0.02 s mark.
      {"scene", 0, 0, 1, 2, 1, 50, 60},
      // Instantiated after frame 9: Awake and OnEnable at once; frame 10 has a physics step,
      // so Start runs there, just before the first FixedUpdate.
      {"instantiate", 9, 9, 10, 10, 10, 43, 51},
      // Created inactive at frame 0 and activated after frame 9.
      {"activated", 9, 9, 10, 10, 10, 43, 51},
  };
  for (const Expect& e : table) {
    SCOPED_TRACE(e.how);
    HookLog local;  // outlives the engine, whose shutdown still reports OnDestroy
    g_log = &local;
    Engine fresh;
    GameObject* inactive = nullptr;
    if (std::string(e.how) == "scene") SceneManager::LoadSceneNow("LifecycleScene");
    if (std::string(e.how) == "activated") {
      fresh.world().HoldActivation();
      inactive = GameObject::Create("Recorded");
      inactive->AddComponent<Recorder>();
      inactive->SetActive(false);
      fresh.world().ReleaseActivation();
      EXPECT_EQ(local.Count("Awake"), 0) << "an inactive object is not awake";
    }
    for (int f = 1; f <= 60; ++f) {
      if (f == 10 && std::string(e.how) == "instantiate") Instantiate(tpl);
      if (f == 10 && inactive) inactive->SetActive(true);
      fresh.Step(kFrame);
    }
    EXPECT_EQ(local.First("Awake"), e.awake);
    EXPECT_EQ(local.First("OnEnable"), e.onEnable);
    EXPECT_EQ(local.First("Start"), e.start);
    EXPECT_EQ(local.First("FixedUpdate"), e.firstFixed);
    EXPECT_EQ(local.First("Update"), e.firstUpdate);
    EXPECT_EQ(local.Count("Awake"), 1);
    EXPECT_EQ(local.Count("Start"), 1);
    EXPECT_LT(local.IndexOf("Start"), local.IndexOf("FixedUpdate")) << "Start precedes every other per-step hook";
    EXPECT_LT(local.IndexOf("Start"), local.IndexOf("Update"));
    EXPECT_NEAR(local.Count("FixedUpdate"), e.fixedIn60, 1);
    EXPECT_EQ(local.Count("Update"), e.updatesIn60);
    EXPECT_EQ(local.Count("LateUpdate"), e.updatesIn60);
  }
  g_log = &log;
}

// A release without a hold is asserted in a debug build; a release build ignores it, so the
// next hold still holds and a scope's hold ends with its scope.
TEST_F(LifecycleTest, UnmatchedReleaseLeavesTheNextHoldWorking) {
  World& world = engine.world();
  EXPECT_DEBUG_DEATH(world.ReleaseActivation(), "without HoldActivation");
  EXPECT_FALSE(world.activationHeld());
  {
    ActivationHold hold(world);
    EXPECT_TRUE(world.activationHeld());
    GameObject::Create("Held")->AddComponent<Recorder>();
    EXPECT_EQ(log.Count("Awake"), 0) << "a component made under a hold waits for its release";
  }
  EXPECT_FALSE(world.activationHeld());
  EXPECT_EQ(log.Count("Awake"), 1);
  EXPECT_EQ(log.Count("OnEnable"), 1);
}

TEST_F(LifecycleTest, DisabledComponentIsAwakeButNotEnabledOrStarted) {
  engine.world().HoldActivation();
  auto* r = GameObject::Create("Off")->AddComponent<Recorder>();
  r->SetEnabled(false);
  engine.world().ReleaseActivation();
  Frames(3);
  EXPECT_EQ(log.Count("Awake"), 1);
  EXPECT_EQ(log.Count("OnEnable"), 0);
  EXPECT_EQ(log.Count("Start"), 0);
  EXPECT_EQ(log.Count("Update"), 0);
  r->SetEnabled(true);
  Frames(1);
  EXPECT_EQ(log.Count("OnEnable"), 1);
  EXPECT_EQ(log.Count("Start"), 1);
  EXPECT_EQ(log.Count("Update"), 1);
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesChildrenAndReactivatingDoesNotStartAgain) {
  GameObject* parent = GameObject::Create("Parent");
  GameObject* child = GameObject::Create("Child", &parent->transform());
  child->AddComponent<Recorder>();
  Frames(2);
  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  int updates = log.Count("Update");
  Frames(2);
  EXPECT_EQ(log.Count("Update"), updates);
  EXPECT_EQ(log.Count("OnDisable"), 1);
  parent->SetActive(true);
  Frames(1);
  EXPECT_EQ(log.Count("OnEnable"), 2);
  EXPECT_EQ(log.Count("Start"), 1);
  EXPECT_EQ(log.Count("Awake"), 1);
}

class Killer : public Behaviour {
 public:
  Ref<GameObject> victim;
  bool sawVictimAfterDestroy = false;
  void Update() override {
    if (Time::frameCount == 3 && victim) {
      Destroy(victim.get());
      sawVictimAfterDestroy = static_cast<bool>(victim) && victim->IsDestroyed();
    }
  }
};

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndRefsReadNone) {
  GameObject* victim = GameObject::Create("Victim");
  GameObject* child = GameObject::Create("Victim Child", &victim->transform());
  child->AddComponent<Recorder>();
  Ref<GameObject> victimRef = victim;
  Ref<Recorder> childRef = child->GetComponent<Recorder>();
  auto* killer = GameObject::Create("Killer")->AddComponent<Killer>();
  killer->victim = victim;
  Frames(3);
  EXPECT_TRUE(killer->sawVictimAfterDestroy) << "the object lives until the frame ends";
  EXPECT_FALSE(victimRef);
  EXPECT_FALSE(childRef) << "children die with their parent";
  EXPECT_EQ(log.Count("OnDisable"), 1);
  EXPECT_EQ(log.Count("OnDestroy"), 1);
  EXPECT_EQ(log.Count("Update"), 3) << "it still updated in the frame Destroy was called";
  EXPECT_EQ(GameObject::Find("Victim"), nullptr);
  Frames(1);
  EXPECT_EQ(log.Count("OnDestroy"), 1) << "destroyed once";
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesTheObject) {
  GameObject* go = GameObject::Create("Host");
  auto* r = go->AddComponent<Recorder>();
  Frames(1);
  Destroy(r);
  Destroy(r);
  Frames(1);
  EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(log.Count("OnDestroy"), 1);
  EXPECT_NE(GameObject::Find("Host"), nullptr);
}

// The scene-loaded notification comes after Awake and OnEnable of the new scene and before
// its Start; persistent objects survive and the rest go.
TEST_F(LifecycleTest, SceneLoadOrderAndPersistentObjects) {
  SceneManager::Register("OrderA", 901, [] { GameObject::Create("Keeper"); GameObject::Create("Scenery"); });
  SceneManager::Register("OrderB", 902, [] { GameObject::Create("Newcomer")->AddComponent<Recorder>(); });
  SceneManager::LoadSceneNow("OrderA");
  DontDestroyOnLoad(GameObject::Find("Keeper"));
  SceneManager::sceneLoaded.Subscribe([this](const Scene& s) {
    log.entries.push_back("Loaded:" + s.name + "@" + std::to_string(Time::frameCount));
  });
  Frames(2);
  ASSERT_TRUE(SceneManager::LoadScene("OrderB"));
  EXPECT_EQ(SceneManager::GetActiveScene().name, "OrderA") << "loads take effect at the end of the frame";
  Frames(1);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "OrderB");
  ASSERT_EQ(log.entries.size(), 3u);
  EXPECT_EQ(log.entries[0], "Awake@3");
  EXPECT_EQ(log.entries[1], "OnEnable@3");
  EXPECT_EQ(log.entries[2], "Loaded:OrderB@3");
  Frames(1);
  EXPECT_EQ(log.entries[3], "Start@4");
  EXPECT_NE(GameObject::Find("Keeper"), nullptr);
  EXPECT_EQ(GameObject::Find("Scenery"), nullptr);
  EXPECT_FALSE(SceneManager::LoadScene("NoSuchScene"));
}

TEST_F(LifecycleTest, PrototypeHoldsAuthoredValuesWithoutWaking) {
  const Template* tpl = Template::Register("lifecycle-proto", [] {
    GameObject* go = GameObject::Create("Proto");
    go->tag = "Missle";
    go->AddComponent<Recorder>();
    return go;
  });
  GameObject* proto = tpl->prototype();
  ASSERT_NE(proto, nullptr);
  EXPECT_EQ(proto->tag, "Missle");
  EXPECT_EQ(tpl->prototype(), proto) << "built once";
  EXPECT_EQ(GameObject::FindWithTag("Missle"), nullptr) << "prototypes are not found";
  Frames(2);
  EXPECT_EQ(log.Count("Awake"), 0);
  GameObject* copy = Instantiate(tpl, {1, 2, 3});
  EXPECT_NE(copy, proto);
  EXPECT_EQ(log.Count("Awake"), 1);
  EXPECT_EQ(copy->transform().position(), Vector3(1, 2, 3));
}

class Derived : public Recorder {};

TEST_F(LifecycleTest, LookUpsFollowHierarchyOrder) {
  GameObject* root = GameObject::Create("Root");
  GameObject* a = GameObject::Create("A", &root->transform());
  GameObject* a1 = GameObject::Create("A1", &a->transform());
  GameObject* b = GameObject::Create("B", &root->transform());
  for (GameObject* go : {b, a1, a, root}) go->AddComponent<Recorder>()->name = go->name;
  b->AddComponent<Derived>()->name = "B-derived";
  std::vector<std::string> order;
  for (Recorder* r : root->GetComponentsInChildren<Recorder>()) order.push_back(r->name);
  EXPECT_EQ(order, (std::vector<std::string>{"Root", "A", "A1", "B", "B-derived"}));
  EXPECT_EQ(a1->GetComponentInParent<Derived>(), nullptr);
  EXPECT_EQ(a1->GetComponentInParent<Recorder>()->name, "A1");
  EXPECT_EQ(b->GetComponent<Derived>()->name, "B-derived");

  b->tag = "Enemy";
  a->tag = "Enemy";
  a->SetActive(false);
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Enemy"), std::vector<GameObject*>{b});
  EXPECT_EQ(root->GetComponentsInChildren<Recorder>().size(), 3u) << "inactive children skipped";
  EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true).size(), 5u);
  EXPECT_EQ(FindObjectOfType<Derived>()->name, "B-derived");
  EXPECT_EQ(root->transform().Find("A/A1"), &a1->transform());
}
}  // namespace

namespace {
// Components that each override some of the per-frame hooks, logging "<name>.<hook>".
class Stepper : public Behaviour {
 public:
  void Note(const char* hook) {
    if (g_log) g_log->entries.push_back(name + "." + hook);
  }
  void Start() override { Note("Start"); }
  void FixedUpdate() override {
    Note("FixedUpdate");
    if (wakes) wakes->SetEnabled(true);
    wakes = nullptr;
  }
  Behaviour* wakes = nullptr;  // enabled from the first FixedUpdate
};
class Starter : public Behaviour {
 public:
  void Start() override { g_log->entries.push_back(name + ".Start"); }
};
class Updater : public Starter {
 public:
  void Update() override { g_log->entries.push_back(name + ".Update"); }
};
class LateUpdater : public Updater {};  // inherits its Update override
}  // namespace

// Hooks go only to the classes that override them, yet in one creation order across classes,
// and the physics step still starts every component (overrider or not) as it reaches it.
TEST_F(LifecycleTest, HookListsKeepCreationOrderAndStartsInTheFixedStep) {
  auto make = [](const char* n, auto* tag) {
    using T = std::remove_pointer_t<decltype(tag)>;
    T* c = GameObject::Create(n)->AddComponent<T>();
    c->name = n;
    return c;
  };
  Frames(1);
  auto* a = make("a", static_cast<Stepper*>(nullptr));
  make("b", static_cast<Starter*>(nullptr));
  auto* f = make("f", static_cast<Starter*>(nullptr));
  auto* c = make("c", static_cast<Updater*>(nullptr));
  make("d", static_cast<Stepper*>(nullptr));
  make("e", static_cast<LateUpdater*>(nullptr));
  f->SetEnabled(false);
  log.entries.clear();
  Frames(1);  // frames 2 to 5 each have a physics step
  EXPECT_EQ(log.entries, (std::vector<std::string>{"a.Start", "a.FixedUpdate", "b.Start", "c.Start", "d.Start",
                                                   "d.FixedUpdate", "e.Start", "c.Update", "e.Update"}));
  a->wakes = f;  // enabled during the step's walk, while f's place in it is still ahead
  log.entries.clear();
  Frames(1);
  EXPECT_EQ(log.entries,
            (std::vector<std::string>{"a.FixedUpdate", "f.Start", "d.FixedUpdate", "c.Update", "e.Update"}));
  c->gameObject()->SetActive(false);
  log.entries.clear();
  Frames(2);
  EXPECT_EQ(log.entries, (std::vector<std::string>{"a.FixedUpdate", "d.FixedUpdate", "e.Update", "a.FixedUpdate",
                                                   "d.FixedUpdate", "e.Update"}));
}

namespace {
std::vector<int>* g_ticks = nullptr;
std::vector<int>* g_lates = nullptr;

// Logs its number on Update; one of them, when armed, changes others' readiness mid-walk.
class Ticker : public Behaviour {
 public:
  void Update() override {
    g_ticks->push_back(number);
    for (Behaviour* b : disables) b->SetEnabled(false);
    for (Behaviour* b : enables) b->SetEnabled(true);
    for (Ticker* t : wakes) t->Idle(false);
    disables.clear();
    enables.clear();
    wakes.clear();
    if (spawns) {
      Ticker* t = GameObject::Create("late")->AddComponent<Ticker>();
      t->number = spawns;
      spawns = 0;
    }
  }
  void LateUpdate() override { g_lates->push_back(number); }
  void Idle(bool idle) { SetUpdateIdle(idle); }
  int number = 0;
  std::vector<Behaviour*> disables, enables;
  std::vector<Ticker*> wakes;
  int spawns = 0;
};
}  // namespace

// More Update overriders than one word of the walk's bits: what an Update changes takes
// effect for the components still ahead in the walk, never for those already passed, and
// for the whole LateUpdate walk after it; an idle component still gets its LateUpdate.
TEST_F(LifecycleTest, UpdateWalkFollowsReadinessChangedDuringIt) {
  std::vector<int> ticks, lates;
  g_ticks = &ticks;
  g_lates = &lates;
  std::vector<Ticker*> t;
  for (int i = 0; i < 130; ++i) {
    t.push_back(GameObject::Create("t")->AddComponent<Ticker>());
    t.back()->number = i;
  }
  auto allBut = [](std::vector<int> skipped, int count) {
    std::vector<int> out;
    for (int i = 0; i < count; ++i)
      if (std::find(skipped.begin(), skipped.end(), i) == skipped.end()) out.push_back(i);
    return out;
  };
  Frames(1);
  EXPECT_EQ(ticks, allBut({}, 130));
  EXPECT_EQ(lates, allBut({}, 130));

  t[5]->SetEnabled(false);
  t[120]->SetEnabled(false);
  t[10]->Idle(true);
  t[64]->Idle(true);
  ticks.clear();
  lates.clear();
  Frames(1);
  EXPECT_EQ(ticks, allBut({5, 10, 64, 120}, 130));
  EXPECT_EQ(lates, allBut({5, 120}, 130));

  t[70]->disables = {t[100]};
  t[70]->enables = {t[5], t[120]};
  t[70]->wakes = {t[10], t[127]};
  t[127]->Idle(true);
  t[70]->spawns = 130;
  ticks.clear();
  lates.clear();
  Frames(1);
  EXPECT_EQ(ticks, allBut({5, 10, 64, 100}, 130)) << "120 and 127 were made ready before their turn, 5 and 10 after";
  EXPECT_EQ(lates, allBut({100}, 130));

  ticks.clear();
  lates.clear();
  Frames(1);
  EXPECT_EQ(ticks, allBut({64, 100}, 131)) << "the component made during the walk runs from the next frame";
  EXPECT_EQ(lates, allBut({100}, 131));

  // Destroying components compacts the list; the walk keeps the order and the idle one.
  Destroy(t[0]->gameObject());
  Destroy(t[65]->gameObject());
  Frames(1);
  ticks.clear();
  lates.clear();
  Frames(1);
  EXPECT_EQ(ticks, allBut({0, 64, 65, 100}, 131));
  EXPECT_EQ(lates, allBut({0, 65, 100}, 131));
  g_ticks = nullptr;
  g_lates = nullptr;
}
