#include "platform/storage/PlayerPrefs.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <variant>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Debug.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {
using Value = std::variant<int, float, std::string>;

struct Store {
  std::map<std::string, Value, std::less<>> entries;
  std::string loadedFrom;  // the data path `entries` belong to
  bool loaded = false;
  bool dirty = false;  // memory differs from the main file
  bool toldMemoryOnly = false;
  bool toldCannotSave = false;  // a folder that refuses one save refuses the next ones too
};

Store& S() {
  static Store store;
  return store;
}

constexpr const char* kTempName = "prefs.json.tmp";

// One per process: two copies of the game saving at once must not write into each other's
// half-finished file, nor rename it away from under the other.
std::string TempName() { return std::string(kTempName) + "." + std::to_string(::getpid()); }

// Anything this large is not a preferences file; reading it would only cost memory.
constexpr std::uintmax_t kMaxFileBytes = 16u << 20;
constexpr size_t kMaxNamedKeys = 8;  // dropped keys named in one warning

const char* SectionName(size_t index) {
  static const char* names[] = {"int", "float", "string"};
  return names[index];
}

enum class ReadResult { Missing, Broken, Ok };

ReadResult ReadText(const fs::path& path, std::string& text, std::string& why) {
  std::error_code ec;
  fs::file_status status = fs::status(path, ec);
  if (status.type() == fs::file_type::not_found) return ReadResult::Missing;
  if (ec) {
    why = ec.message();
    return ReadResult::Broken;
  }
  if (!fs::is_regular_file(status)) {
    why = "is not a regular file";
    return ReadResult::Broken;
  }
  std::uintmax_t size = fs::file_size(path, ec);
  if (ec || size > kMaxFileBytes) {
    why = ec ? ec.message() : "is too large";
    return ReadResult::Broken;
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  if (!in || in.bad()) {
    why = "cannot be read";
    return ReadResult::Broken;
  }
  text = ss.str();
  return ReadResult::Ok;
}

// Takes one entry of a section if its value has the section's type.
bool TakeEntry(size_t section, const json& v, Value& out) {
  switch (section) {
    case 0:
      if (v.is_number_unsigned()) {
        if (v.get<uint64_t>() > static_cast<uint64_t>(INT_MAX)) return false;
        out = static_cast<int>(v.get<uint64_t>());
        return true;
      }
      if (v.is_number_integer()) {
        int64_t n = v.get<int64_t>();
        if (n < INT_MIN || n > INT_MAX) return false;
        out = static_cast<int>(n);
        return true;
      }
      return false;
    case 1: {
      if (!v.is_number()) return false;
      double d = v.get<double>();
      if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) return false;
      out = static_cast<float>(d);
      return true;
    }
    default:
      if (!v.is_string()) return false;
      out = v.get<std::string>();
      return true;
  }
}

// Parses a preferences document. A document that is not a JSON object is broken as a whole;
// below that, every entry that can be read is kept and the rest are listed in `dropped`.
bool ParseDocument(const std::string& text, std::map<std::string, Value, std::less<>>& entries,
                   std::vector<std::string>& dropped, std::string& why) {
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    why = text.empty() ? "is empty" : "is not valid JSON";
    return false;
  }
  if (!doc.is_object()) {
    why = "does not hold a JSON object";
    return false;
  }
  // Every save writes the three sections. A hand-edited file may leave some out, but one
  // with none of them, or with one that is not an object, is not a store: taking it for an
  // empty one would let the next save overwrite the good backup.
  bool anySection = false;
  for (size_t section = 0; section < 3; ++section) {
    auto it = doc.find(SectionName(section));
    if (it == doc.end()) continue;
    if (!it->is_object()) {
      why = std::string("has a \"") + SectionName(section) + "\" section that is not an object";
      return false;
    }
    anySection = true;
  }
  if (!anySection) {
    why = "holds none of the sections \"int\", \"float\" and \"string\"";
    return false;
  }
  for (size_t section = 0; section < 3; ++section) {
    auto it = doc.find(SectionName(section));
    if (it == doc.end()) continue;
    for (const auto& [key, v] : it->items()) {
      Value value;
      // A key listed in two sections keeps its first typed value.
      if (entries.count(key) || !TakeEntry(section, v, value)) {
        dropped.push_back("\"" + key + "\"");
        continue;
      }
      entries.emplace(key, std::move(value));
    }
  }
  return true;
}

ReadResult ReadPrefs(const fs::path& path, std::map<std::string, Value, std::less<>>& entries, std::string& why) {
  std::string text;
  ReadResult r = ReadText(path, text, why);
  if (r != ReadResult::Ok) return r;
  std::vector<std::string> dropped;
  std::map<std::string, Value, std::less<>> parsed;
  if (!ParseDocument(text, parsed, dropped, why)) return ReadResult::Broken;
  if (!dropped.empty()) {
    std::string names;
    for (size_t i = 0; i < dropped.size() && i < kMaxNamedKeys; ++i) names += (i ? ", " : "") + dropped[i];
    if (dropped.size() > kMaxNamedKeys) names += " and " + std::to_string(dropped.size() - kMaxNamedKeys) + " more";
    Debug::LogWarning("Stored preferences: '" + path.string() + "' has entries of the wrong type; dropped " + names +
                      " and kept the other " + std::to_string(parsed.size()) + " keys");
  }
  entries = std::move(parsed);
  return ReadResult::Ok;
}

// Renames a damaged file (or directory) out of the way, keeping it for inspection.
std::string MoveAside(const fs::path& path) {
  for (int n = 1; n <= 1000; ++n) {
    fs::path target = path;
    target += ".broken-" + std::to_string(n);
    std::error_code ec;
    if (fs::symlink_status(target, ec).type() != fs::file_type::not_found) continue;
    fs::rename(path, target, ec);
    return ec ? std::string() : target.filename().string();
  }
  return {};
}

// Temporary files of saves killed half-way: those of processes that no longer run are
// garbage (a running copy may be mid-save in its own). The name without a process number is
// an older game's.
void RemoveStaleTemps(const fs::path& dir) {
  const std::string prefix = std::string(kTempName) + ".";
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    const std::string name = entry.path().filename().string();
    bool stale = name == kTempName;
    if (!stale && name.rfind(prefix, 0) == 0) {
      const std::string digits = name.substr(prefix.size());
      if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
      const pid_t pid = static_cast<pid_t>(std::stol(digits));
      stale = pid == ::getpid() || (::kill(pid, 0) != 0 && errno == ESRCH);
    }
    std::error_code removeEc;
    if (stale && entry.is_regular_file(removeEc)) fs::remove(entry.path(), removeEc);
  }
}

// One line for the first failure of a run; the ones after it say nothing new.
void CannotSave(const std::string& problem) {
  Store& s = S();
  if (s.toldCannotSave) return;
  s.toldCannotSave = true;
  Debug::LogWarning("Stored preferences: " + problem + "; not saved, and progress made while this lasts is lost");
}

void LoadNow() {
  Store& s = S();
  s.entries.clear();
  s.dirty = false;
  s.loaded = true;
  s.toldCannotSave = false;
  s.loadedFrom = Application::persistentDataPath();
  if (s.loadedFrom.empty()) return;

  const fs::path dir(s.loadedFrom);
  RemoveStaleTemps(dir);
  std::string why;
  ReadResult main = ReadPrefs(dir / PlayerPrefs::kFileName, s.entries, why);
  if (main == ReadResult::Ok) return;

  std::string mainProblem;
  if (main == ReadResult::Broken) {
    std::string moved = MoveAside(dir / PlayerPrefs::kFileName);
    mainProblem = "'" + (dir / PlayerPrefs::kFileName).string() + "' could not be loaded (" + why + ")" +
                  (moved.empty() ? std::string(" and could not be moved aside") : "; moved it to '" + moved + "'");
  }

  std::string backupWhy;
  ReadResult backup = ReadPrefs(dir / PlayerPrefs::kBackupName, s.entries, backupWhy);
  if (backup == ReadResult::Ok) {
    s.dirty = true;  // the main file is missing or was moved aside: the next Save rewrites it
    if (main == ReadResult::Broken)
      Debug::LogWarning("Stored preferences: " + mainProblem + " and loaded the backup");
    else
      Debug::Log("Stored preferences: no '" + std::string(PlayerPrefs::kFileName) + "'; loaded the backup");
    return;
  }
  if (backup == ReadResult::Broken) {
    std::string moved = MoveAside(dir / PlayerPrefs::kBackupName);
    Debug::LogWarning("Stored preferences: the backup '" + (dir / PlayerPrefs::kBackupName).string() +
                      "' could not be loaded either (" + backupWhy + ")" +
                      (moved.empty() ? std::string() : "; moved it to '" + moved + "'"));
  }
  if (main == ReadResult::Broken) Debug::LogWarning("Stored preferences: " + mainProblem + "; starting with none");
}

void EnsureLoaded() {
  Store& s = S();
  if (!s.loaded || s.loadedFrom != Application::persistentDataPath()) LoadNow();
}

std::string Serialize() {
  json doc = {{"int", json::object()}, {"float", json::object()}, {"string", json::object()}};
  for (const auto& [key, value] : S().entries) {
    if (const int* i = std::get_if<int>(&value))
      doc["int"][key] = *i;
    else if (const float* f = std::get_if<float>(&value))
      doc["float"][key] = *f;
    else
      doc["string"][key] = std::get<std::string>(value);
  }
  return doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

bool WriteSynced(const fs::path& path, const std::string& text, std::string& why) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    why = std::strerror(errno);
    return false;
  }
  const char* p = text.data();
  size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      why = std::strerror(errno);
      ::close(fd);
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  bool ok = ::fsync(fd) == 0;
  if (!ok) why = std::strerror(errno);
  if (::close(fd) != 0 && ok) {
    ok = false;
    why = std::strerror(errno);
  }
  return ok;
}

// Makes the renames themselves durable.
void SyncFolder(const fs::path& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

template <class T>
void Set(const std::string& key, T value) {
  EnsureLoaded();
  auto& entries = S().entries;
  auto it = entries.find(key);
  if (it != entries.end() && it->second == Value(value)) return;
  entries.insert_or_assign(key, Value(std::move(value)));
  S().dirty = true;
}

template <class T>
const T* Find(const std::string& key) {
  EnsureLoaded();
  auto it = S().entries.find(key);
  return it == S().entries.end() ? nullptr : std::get_if<T>(&it->second);
}
}  // namespace

void PlayerPrefs::SetInt(const std::string& key, int value) { Set(key, value); }
void PlayerPrefs::SetFloat(const std::string& key, float value) { Set(key, value); }
void PlayerPrefs::SetString(const std::string& key, const std::string& value) { Set(key, value); }

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
  const int* v = Find<int>(key);
  return v ? *v : defaultValue;
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
  const float* v = Find<float>(key);
  return v ? *v : defaultValue;
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
  const std::string* v = Find<std::string>(key);
  return v ? *v : defaultValue;
}

bool PlayerPrefs::HasKey(const std::string& key) {
  EnsureLoaded();
  return S().entries.count(key) != 0;
}

void PlayerPrefs::DeleteKey(const std::string& key) {
  EnsureLoaded();
  if (S().entries.erase(key)) S().dirty = true;
}

void PlayerPrefs::DeleteAll() {
  EnsureLoaded();
  Store& s = S();
  s.entries.clear();
  s.dirty = false;
  if (s.loadedFrom.empty()) return;
  const fs::path dir(s.loadedFrom);
  for (const std::string& name : {std::string(kFileName), std::string(kBackupName), TempName()}) {
    std::error_code ec;
    fs::remove(dir / name, ec);
    if (ec) {
      // The old file would come back at the next start: have Save overwrite it instead.
      s.dirty = true;
      Debug::LogWarning("Stored preferences: could not delete '" + (dir / name).string() + "' (" + ec.message() + ")");
    }
  }
  SyncFolder(dir);
}

bool PlayerPrefs::Save() {
  EnsureLoaded();
  Store& s = S();
  if (s.loadedFrom.empty()) {
    if (!s.toldMemoryOnly) Debug::Log("Stored preferences: no data folder is set; they are kept in memory only");
    s.toldMemoryOnly = true;
    return false;
  }
  if (!s.dirty) return true;

  const fs::path dir(s.loadedFrom);
  const fs::path main = dir / kFileName, backup = dir / kBackupName, temp = dir / TempName();
  std::error_code ec;
  fs::create_directories(dir, ec);
  std::string why;
  if (!WriteSynced(temp, Serialize(), why)) {
    fs::remove(temp, ec);
    CannotSave("could not write '" + temp.string() + "' (" + why + ")");
    return false;
  }
  if (fs::is_regular_file(fs::symlink_status(main, ec))) {
    // A hard link keeps the main file in place until the rename below replaces it, so a crash
    // at any point leaves a complete file to load; renaming is the fallback where links fail.
    fs::remove(backup, ec);
    if (::link(main.c_str(), backup.c_str()) != 0) fs::rename(main, backup, ec);
  }
  fs::rename(temp, main, ec);
  if (ec) {
    CannotSave("could not replace '" + main.string() + "' (" + ec.message() + ")");
    fs::remove(temp, ec);
    return false;
  }
  SyncFolder(dir);
  s.dirty = false;
  s.toldCannotSave = false;
  return true;
}

void PlayerPrefs::Load() { LoadNow(); }
