/*
 * Turns a flown lap into evenly spaced poses, plays it back by interpolation and converts it to
 * and from one line of text. Because a pose's place in the list is its time, no time is stored per
 * pose and a missed step has to be filled. Record fills the list, the owner sets lapTime at the
 * finish, and from then on PoseAt and Encode accept the lap. Decode reads the field order Encode
 * writes, so the two must change together.
 */
#include "race/GhostLap.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace {
constexpr const char* kFormat = "ghost1";  // first word of the stored text
constexpr float kFarthest = 1e6f;          // no track reaches this far from its centre

void Append(std::string& s, float v, int decimals) {
  char buffer[32];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, decimals);
  s.push_back(' ');
  s.append(buffer, r.ptr);
}

// Reads numbers separated by single spaces, failing on anything else.
struct Reader {
  const char* p;
  const char* end;
  bool Float(float& v) {
    if (p == end || *p != ' ') return false;
    ++p;
    const auto r = std::from_chars(p, end, v);
    if (r.ec != std::errc() || !std::isfinite(v)) return false;
    p = r.ptr;
    return true;
  }
  bool Int(int& v) {
    if (p == end || *p != ' ') return false;
    ++p;
    const auto r = std::from_chars(p, end, v);
    if (r.ec != std::errc()) return false;
    p = r.ptr;
    return true;
  }
};
}  // namespace

void GhostLap::Clear() {
  lapTime = 0;
  poses.clear();
  overflowed = false;
}

void GhostLap::Record(float t, const Vector3& position, const Quaternion& rotation) {
  // With one pose held and t = 0.25, the current pose is added for 0.1 and again for 0.2; 0.3 is
  // still ahead, so the loop stops.
  while (static_cast<float>(poses.size()) * kStep <= t) {
    if (static_cast<int>(poses.size()) >= kMaxPoses) {
      overflowed = true;
      return;
    }
    poses.push_back({position, rotation});
  }
}

bool GhostLap::PoseAt(float t, Pose& out) const {
  if (!Complete() || t < 0 || t > lapTime) return false;
  const float f = t / kStep;
  const size_t i = static_cast<size_t>(f);
  // Past the last sample there is nothing to blend towards, so it is held: 481 poses end at 48.0,
  // and t = 48.05 returns the last one.
  if (i + 1 >= poses.size()) {
    out = poses.back();
    return true;
  }
  const float k = f - static_cast<float>(i);
  out.position = Vec3::Lerp(poses[i].position, poses[i + 1].position, k);
  out.rotation = Quat::Slerp(poses[i].rotation, poses[i + 1].rotation, k);
  return true;
}

std::string GhostLap::Encode() const {
  if (!Complete()) return {};
  std::string s = kFormat;
  s.reserve(poses.size() * 64);
  Append(s, lapTime, 4);
  s += ' ';
  s += std::to_string(poses.size());
  for (const Pose& p : poses) {
    for (float v : {p.position.x, p.position.y, p.position.z}) Append(s, v, 2);
    for (float v : {p.rotation.w, p.rotation.x, p.rotation.y, p.rotation.z}) Append(s, v, 4);
  }
  return s;
}

bool GhostLap::Decode(const std::string& text, GhostLap& out) {
  out.Clear();
  const size_t head = std::strlen(kFormat);
  if (text.compare(0, head, kFormat) != 0) return false;
  Reader r{text.data() + head, text.data() + text.size()};
  float lapTime = 0;
  int count = 0;
  if (!r.Float(lapTime) || !r.Int(count)) return false;
  // The poses must cover the lap they claim, one per step, within a step either way.
  const float expected = lapTime / kStep + 1;
  // A 48 s lap expects 481 poses, so counts from 479 to 483 pass. Bounding count here also caps
  // the loop below.
  if (!(lapTime > 0) || count < 2 || count > kMaxPoses || std::fabs(static_cast<float>(count) - expected) > 2) return false;
  out.Reserve();
  for (int i = 0; i < count; ++i) {
    Pose p;
    float w = 0;
    if (!r.Float(p.position.x) || !r.Float(p.position.y) || !r.Float(p.position.z) || !r.Float(w) ||
        !r.Float(p.rotation.x) || !r.Float(p.rotation.y) || !r.Float(p.rotation.z))
      break;
    p.rotation.w = w;
    const float length = glm::length(p.rotation);
    if (glm::length(p.position) > kFarthest || length < 0.5f || length > 1.5f) break;
    p.rotation /= length;  // four decimals leave it a little off unit length
    out.poses.push_back(p);
  }
  // A break above leaves fewer poses than count, so this one test catches a bad pose anywhere; r.p
  // short of the end means trailing text.
  if (static_cast<int>(out.poses.size()) != count || r.p != r.end) {
    out.Clear();
    return false;
  }
  out.lapTime = lapTime;
  return true;
}
