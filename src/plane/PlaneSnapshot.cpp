/*
 * Builds a JSON array with one object per plane found and registers the builder as the "planes"
 * section. The field of view belongs to the main camera, so the planes in one snapshot share the
 * same value.
 */
#include "plane/PlaneSnapshot.h"

#include "plane/FlightSystem.h"
#include "plane/PlaneManager.h"
#include "platform/core/Snapshot.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"

using nlohmann::json;

namespace {
void Fill(json& out) {
  out = json::array();
  const Camera* cam = Camera::main();
  for (PlaneManager* plane : FindObjectsOfType<PlaneManager>()) {
    const GameObject* go = plane->gameObject();
    json p = {{"name", go->name},
              {"tag", go->tag},
              {"Active", plane->Active},
              {"position", Snapshot::Vec(go->transform().position())},
              {"rotation", Snapshot::Rot(go->transform().rotation())},
              {"fieldOfView", cam ? Snapshot::Num(cam->fieldOfView) : json(nullptr)}};
    // The cached pointer is filled in by the subclass and may still be null, so the component is
    // looked up as a fallback.
    const FlightSystem* flight = plane->flight ? plane->flight : plane->GetComponent<FlightSystem>();
    if (flight) {
      p["velocity"] = flight->planebod ? Snapshot::Vec(flight->planebod->velocity()) : json(nullptr);
      p["Speed"] = Snapshot::Num(flight->Speed);
      p["SpeedMax"] = Snapshot::Num(flight->SpeedMax);
      p["MoveSpeed"] = Snapshot::Num(flight->MoveSpeed);
    }
    out.push_back(std::move(p));
  }
}
}  // namespace

void RegisterPlaneSnapshot() { Snapshot::AddSection("planes", Fill); }
