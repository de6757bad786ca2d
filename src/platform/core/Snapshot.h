// The harness's JSON picture of the game at one moment: engine time, frame, scene, every
// object, and one section per subsystem that registered one. Keys come out sorted, so two
// runs can be compared byte for byte.
#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/math/Maths.h"

namespace Snapshot {
// `fill` writes the section's value; a section left null is omitted.
void AddSection(std::string name, std::function<void(nlohmann::json& out)> fill);
nlohmann::json Take();

// Numbers rounded to 1e-4 so that snapshots stay readable; NaN and infinities come out null.
nlohmann::json Num(float v);
nlohmann::json Vec(const Vector3& v);
nlohmann::json Vec(const Vector2& v);
nlohmann::json Rot(const Quaternion& q);  // Euler angles, each 0..360
}  // namespace Snapshot
