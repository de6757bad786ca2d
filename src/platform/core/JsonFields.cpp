/*
 * Reads typed, range-checked values out of a JSON object and turns each problem into an Error that
 * names the place and, for a field, its key. ParseObject and ReadFile supply the input; the typed
 * readers fetch through Get, which insists that the key exists, and check the type before
 * converting. Fail always throws, and callers rely on that: Get dereferences its iterator right
 * after the check.
 */
#include "platform/core/JsonFields.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/math/Maths.h"

using nlohmann::json;

namespace {
// Whole numbers as JSON holds them: 3 and 3.0 differ in the text, and only the first is one.
bool WholeInRange(const json& v, int lo, int hi, int& out) {
  // Unsigned values are taken first because is_number_integer accepts them too:
  // 18446744073709551615 read as int64_t would turn into -1 and could pass a range that allows it.
  if (v.is_number_unsigned()) {
    const uint64_t n = v.get<uint64_t>();
    if (n > static_cast<uint64_t>(hi)) return false;
    out = static_cast<int>(n);
    return out >= lo;
  }
  if (!v.is_number_integer()) return false;
  const int64_t n = v.get<int64_t>();
  if (n < lo || n > hi) return false;
  out = static_cast<int>(n);
  return true;
}

// " from 0 to 4", " of 0 or more" or " within 32 bits": what "a whole number" must be.
std::string RangeOf(int lo, int hi) {
  if (lo == INT_MIN && hi == INT_MAX) return " within 32 bits";
  if (hi == INT_MAX) return " of " + std::to_string(lo) + " or more";
  return " from " + std::to_string(lo) + " to " + std::to_string(hi);
}

std::string Decimal(double d) {
  // Whole values print without a fraction, so 1.0 gives "1" and not "1.000000". The 1e15 limit
  // keeps the cast within long long; larger values and infinities go through the stream.
  if (d == std::floor(d) && std::fabs(d) < 1e15) return std::to_string(static_cast<long long>(d));
  std::ostringstream ss;
  ss << d;
  return ss.str();
}
}  // namespace

JsonFields::JsonFields(const json& object, std::string where) : j_(object), where_(std::move(where)) {}

json JsonFields::ParseObject(const std::string& text, const std::string& where, const std::string& notAnObject) {
  // The last argument turns parse exceptions off: bad text gives a discarded value, reported below
  // as this class's own Error.
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) throw Error(where + ": is not valid JSON");
  if (!doc.is_object()) throw Error(where + ": " + notAnObject);
  return doc;
}

std::string JsonFields::ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  if (in) ss << in.rdbuf();
  // An empty file is not a failure: copying nothing sets the fail state on ss, not on in, so the
  // result is an empty string.
  if (!in || in.bad()) throw Error(path + ": cannot be read");
  return ss.str();
}

void JsonFields::Fail(const std::string& key, const std::string& problem) const {
  throw Error(where_ + ": field \"" + key + "\" " + problem);
}

void JsonFields::Fail(const std::string& problem) const { throw Error(where_ + ": " + problem); }

bool JsonFields::Has(const std::string& key) const { return j_.is_object() && j_.contains(key); }

const json& JsonFields::Get(const std::string& key) const {
  if (!j_.is_object()) Fail("must be an object");
  auto it = j_.find(key);
  if (it == j_.end()) Fail(key, "is missing");
  return *it;
}

int JsonFields::Int(const std::string& key, int lo, int hi) const {
  int out = 0;
  if (!WholeInRange(Get(key), lo, hi, out)) Fail(key, "must be a whole number" + RangeOf(lo, hi));
  return out;
}

int JsonFields::IntOr(const std::string& key, int fallback, int lo, int hi) const {
  // The fallback covers only an absent key and is not range-checked. A key that is present with
  // null or a wrong type still fails.
  return Has(key) ? Int(key, lo, hi) : fallback;
}

double JsonFields::Number(const std::string& key, double lo, double hi) const {
  const json& v = Get(key);
  // NAN stands for "not a number at all", so the one test below refuses wrong types along with
  // values out of range.
  const double d = v.is_number() ? v.get<double>() : NAN;
  if (!(std::isfinite(d) && d >= lo && d <= hi))
    Fail(key, "must be a number from " + Decimal(lo) + " to " + Decimal(hi));
  return d;
}

float JsonFields::Float(const std::string& key, float lo, float hi) const {
  // The range is checked in double before narrowing, so 1e39 is refused and not converted, even
  // when hi is the largest float.
  return static_cast<float>(Number(key, lo, hi));
}

bool JsonFields::Bool(const std::string& key) const {
  const json& v = Get(key);
  if (!v.is_boolean()) Fail(key, "must be true or false");
  return v.get<bool>();
}

std::string JsonFields::Str(const std::string& key) const {
  const json& v = Get(key);
  if (!v.is_string()) Fail(key, "must be a string");
  return v.get<std::string>();
}

Color JsonFields::Col(const std::string& key) const {
  const json& v = Get(key);
  auto component = [](const json& c) {
    return c.is_number() && std::isfinite(c.get<double>()) && c.get<double>() >= 0 && c.get<double>() <= 1;
  };
  if (!v.is_array() || v.size() < 3 || v.size() > 4 || !std::all_of(v.begin(), v.end(), component))
    Fail(key, "must be a colour [r, g, b] or [r, g, b, a] with numbers 0..1");
  // Alpha defaults to opaque: [1, 0.5, 0] gives an alpha of 1.
  return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() == 4 ? v[3].get<float>() : 1.0f};
}

// An empty list is accepted and gives an empty vector; a single bad item rejects the whole list.
std::vector<int> JsonFields::Ints(const std::string& key, int lo, int hi) const {
  const json& v = Get(key);
  std::vector<int> out;
  if (!v.is_array()) Fail(key, "must be a list of whole numbers");
  for (const json& item : v) {
    int n = 0;
    if (!WholeInRange(item, lo, hi, n)) Fail(key, "must be a list of whole numbers" + RangeOf(lo, hi));
    out.push_back(n);
  }
  return out;
}

// Returns a reference into the JSON, not a copy, and leaves the elements for the caller to check.
const json& JsonFields::Array(const std::string& key) const {
  const json& v = Get(key);
  if (!v.is_array()) Fail(key, "must be a list");
  return v;
}

const json& JsonFields::Object(const std::string& key) const {
  const json& v = Get(key);
  if (!v.is_object()) Fail(key, "must be an object");
  return v;
}
