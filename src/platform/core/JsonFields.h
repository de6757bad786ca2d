// Reads the fields of one JSON object for the game's data files (catalogue records, input
// bindings and scripts, the mixer layout, settings): each reader checks a field's type and
// range and, on the first fault, throws JsonFields::Error with one line naming the place
// and the field, so every malformed file is reported in the same words.
#pragma once

#include <climits>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

struct Color;

class JsonFields {
 public:
  struct Error : std::runtime_error {
    using std::runtime_error::runtime_error;
  };

  // `where` opens every message: a file's path, or "event 3" inside one.
  JsonFields(const nlohmann::json& object, std::string where);

  // Parses a whole document, which must be one JSON object; a document that is not
  // throws "<where>: is not valid JSON" or "<where>: <notAnObject>".
  static nlohmann::json ParseObject(const std::string& text, const std::string& where,
                                    const std::string& notAnObject = "must hold a JSON object");
  // Reads a file's text, or throws "<path>: cannot be read".
  static std::string ReadFile(const std::string& path);

  [[noreturn]] void Fail(const std::string& key, const std::string& problem) const;
  [[noreturn]] void Fail(const std::string& problem) const;  // about the object as a whole

  bool Has(const std::string& key) const;
  const nlohmann::json& Get(const std::string& key) const;
  int Int(const std::string& key, int lo = INT_MIN, int hi = INT_MAX) const;
  int IntOr(const std::string& key, int fallback, int lo = INT_MIN, int hi = INT_MAX) const;
  // Finite and within lo..hi; numbers beyond a float's range never pass.
  double Number(const std::string& key, double lo, double hi) const;
  float Float(const std::string& key, float lo, float hi) const;
  bool Bool(const std::string& key) const;
  std::string Str(const std::string& key) const;
  // [r, g, b] or [r, g, b, a], each 0..1.
  Color Col(const std::string& key) const;
  std::vector<int> Ints(const std::string& key, int lo = INT_MIN, int hi = INT_MAX) const;
  const nlohmann::json& Array(const std::string& key) const;
  const nlohmann::json& Object(const std::string& key) const;

  const std::string& where() const { return where_; }

 private:
  const nlohmann::json& j_;
  std::string where_;
};
