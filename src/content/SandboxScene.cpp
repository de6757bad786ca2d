/*
 * Lays out a floor, three turning boxes, a beacon with a lamp and a camera, and reports their
 * state to the snapshot. Registration hands over two callbacks: the builder that makes the
 * objects, and a snapshot section that looks up the components afresh on each call and so keeps no
 * pointers between calls.
 */
#include "content/SandboxScene.h"

#include "platform/SceneManager.h"
#include "platform/Snapshot.h"
#include "platform/Time.h"

void Spinner::Update() { transform().Rotate(axis, degreesPerSecond * Time::deltaTime); }

void Blinker::Start() { StartCoroutine(Blink()); }

Routine Blinker::Blink() {
  for (;;) {
    co_await WaitForSeconds(interval);
    ++blinks;
    // The count guards GetChild(0). A blinker with no child still adds to `blinks`, and with
    // several children the first alone is switched.
    if (transform().childCount() > 0) {
      GameObject* light = transform().GetChild(0)->gameObject();
      light->SetActive(!light->activeSelf());
    }
  }
}

namespace {
void BuildSandbox() {
  GameObject* ground = GameObject::Create("Ground");
  ground->transform().SetLocalScale({40, 1, 40});
  ground->transform().SetPosition({0, -1, 0});

  for (int i = 0; i < 3; ++i) {
    GameObject* box = GameObject::Create("Box " + std::to_string(i + 1));
    box->transform().SetPosition({-4.0f + 4.0f * static_cast<float>(i), 1.0f, 8.0f});
    auto* spin = box->AddComponent<Spinner>();
    // The boxes stand at x = -4, 0 and 4 and turn at 45, 90 and 135 degrees per second.
    spin->degreesPerSecond = 45.0f * static_cast<float>(i + 1);
  }

  GameObject* beacon = GameObject::Create("Beacon");
  beacon->transform().SetPosition({0, 4, 12});
  beacon->AddComponent<Blinker>();
  // Parented to the beacon, so it is the child 0 that Blink switches.
  GameObject* lamp = GameObject::Create("Beacon Lamp", &beacon->transform());
  lamp->transform().SetLocalPosition({0, 1, 0});

  GameObject* camera = GameObject::Create("Main Camera");
  camera->tag = "MainCamera";
  camera->transform().SetPosition({0, 3, -6});
  camera->transform().LookAt({0, 1, 8});
}
}  // namespace

void RegisterSandboxScene() {
  SceneManager::Register("Sandbox", 100, BuildSandbox);
  Snapshot::AddSection("sandbox", [](nlohmann::json& out) {
    for (Spinner* s : FindObjectsOfType<Spinner>())
      out["spinners"].push_back({{"name", s->gameObject()->name}, {"rotation", Snapshot::Rot(s->transform().rotation())}});
    for (Blinker* b : FindObjectsOfType<Blinker>()) out["blinks"].push_back(b->blinks);
  });
}
