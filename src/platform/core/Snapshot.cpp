/*
 * Builds a JSON record of the running game and holds the table of section writers that add to it.
 * Take writes the clock, scene and object list first, then calls each registered writer with a
 * null value to fill. The writers sit in a static map, so they last from one world to the next.
 */
#include "platform/core/Snapshot.h"

#include <cmath>
#include <map>

#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

using nlohmann::json;

namespace {
std::map<std::string, std::function<void(json&)>>& Sections() {
  static std::map<std::string, std::function<void(json&)>> sections;
  return sections;
}
}  // namespace

namespace Snapshot {
void AddSection(std::string name, std::function<void(json&)> fill) { Sections()[std::move(name)] = std::move(fill); }

json Num(float v) {
  if (!std::isfinite(v)) return nullptr;
  // Rounding in double keeps stray float digits out of the text: 1.23456f becomes 12345.6, then
  // 12346, then 1.2346.
  double r = std::round(static_cast<double>(v) * 1e4) / 1e4;
  return r == 0.0 ? 0.0 : r;  // no "-0.0"
}
json Vec(const Vector3& v) { return json::array({Num(v.x), Num(v.y), Num(v.z)}); }
json Vec(const Vector2& v) { return json::array({Num(v.x), Num(v.y)}); }
json Rot(const Quaternion& q) { return Vec(Quat::EulerAngles(q)); }

json Take() {
  json snap;
  snap["time"] = Num(Time::time);
  snap["frame"] = Time::frameCount;
  snap["scene"] = SceneManager::GetActiveScene().name;
  json objects = json::array();
  for (const auto& go : World::Current().objects()) {
    // An object marked for destruction still shows until the flush ends its lifeline.
    if (!go->lifeline()->alive || go->isPrototype()) continue;
    objects.push_back({{"name", go->name},
                       {"tag", go->tag},
                       {"active", go->activeInHierarchy()},
                       {"position", Vec(go->transform().position())}});
  }
  snap["objects"] = std::move(objects);
  for (const auto& [name, fill] : Sections()) {
    json section;
    fill(section);
    // Assigned last, so a section named like a built-in key, such as "scene", replaces it.
    if (!section.is_null()) snap[name] = std::move(section);
  }
  return snap;
}
}  // namespace Snapshot
