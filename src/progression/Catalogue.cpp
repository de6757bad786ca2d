/*
 * Reads planes, paint jobs, paint colours, teams and decals from folders of JSON files and links
 * the records by ID. Load builds everything in local batches and publishes the result only when
 * the checks have passed; a failure leaves `out` and the stored records untouched. The folder
 * order matters: paint jobs come before planes, and planes and paint colours before teams, while
 * links that point forward are checked once their targets are loaded. The arrays hold plain
 * pointers, and the records behind them end up owned by static storage that outlives the call.
 */
#include "progression/Catalogue.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/AssetRegistry.h"
#include "platform/core/JsonFields.h"
#include "platform/core/Template.h"
#include "platform/storage/AssetFolder.h"

using nlohmann::json;
namespace fs = std::filesystem;

class Material;
class Mesh;

namespace {
// Records live for the whole run; each successful load adds its own set.
template <class T>
std::vector<std::unique_ptr<T>>& Storage() {
  // There is one list per record type. Growth of the vector moves the owning pointers and not the
  // records, so pointers from earlier loads stay valid after a reload.
  static std::vector<std::unique_ptr<T>> storage;
  return storage;
}

// A record's fields: the shared reader, plus the look-ups of named assets and templates.
// Numbers in a record (IDs, costs, stats, paint indexes) are never negative.
class Fields : public JsonFields {
 public:
  using JsonFields::JsonFields;

  // This and the next two hide the base readers of the same name, so that Load cannot leave out
  // the bound of 0.
  int Int(const std::string& key) const { return JsonFields::Int(key, 0); }
  int IntOr(const std::string& key, int fallback) const { return JsonFields::IntOr(key, fallback, 0); }
  std::vector<int> Ints(const std::string& key) const { return JsonFields::Ints(key, 0); }
  template <class T>
  std::shared_ptr<T> Asset(const std::string& key, const char* what) const {
    // Callers use the result without a null check, relying on Fail not to return. For the ID hawk
    // and the kind mesh, the message says that the field names no mesh "hawk".
    std::string id = Str(key);
    auto asset = AssetRegistry<T>::Find(id);
    if (!asset) Fail(key, std::string("names no ") + what + " \"" + id + "\"");
    return asset;
  }
  const Template* Tpl(const std::string& key) const {
    std::string id = Str(key);
    const Template* t = Template::Find(id);
    if (!t) Fail(key, "names no template \"" + id + "\"");
    return t;
  }
};

using LoadError = JsonFields::Error;

struct RecordFile {
  // Kept for error messages and for the record's sourceFile.
  std::string path;
  json doc;
};

// Reads one level of the folder and skips files whose extension is not exactly .json in lower
// case. A missing folder, or one without records, throws, so all five kinds need at least one
// file.
std::vector<RecordFile> ReadFolder(const fs::path& root, const char* folder) {
  fs::path dir = root / folder;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) throw LoadError(dir.string() + ": the folder is missing");
  std::vector<fs::path> files;
  // Given an error code, the iterator's constructor does not throw: a folder that cannot be opened
  // yields no entries and ends in the "holds no records" error below.
  for (const auto& entry : fs::directory_iterator(dir, ec))
    if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
  // Directory order is unspecified; sorting makes the order of the arrays repeatable. The
  // comparison is textual, so 10.json comes before 2.json.
  std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
    return a.filename().string() < b.filename().string();
  });
  std::vector<RecordFile> out;
  for (const auto& p : files)
    out.push_back({p.string(), JsonFields::ParseObject(JsonFields::ReadFile(p.string()), p.string(),
                                                       "must hold one record (a JSON object)")});
  if (out.empty()) throw LoadError(dir.string() + ": the folder holds no records");
  return out;
}

template <class T>
T* Keep(std::unique_ptr<T> record, std::vector<std::unique_ptr<T>>& batch) {
  // Only the ownership moves. The record keeps its address, so the returned pointer stays good for
  // as long as some owner holds the record.
  batch.push_back(std::move(record));
  return batch.back().get();
}

// A linear search in which the first match wins: with a repeated ID, the record earlier in the
// list is found. Gives null when there is none, and the callers turn that into an error.
template <class T, class IdOf>
T* FindById(const std::vector<T*>& records, int id, IdOf idOf) {
  auto it = std::find_if(records.begin(), records.end(), [&](const T* r) { return idOf(*r) == id; });
  return it == records.end() ? nullptr : *it;
}

// An empty string means no override, so calling SetRoot with one brings the default folder back.
std::string& RootOverride() {
  static std::string root;
  return root;
}
}  // namespace

std::string Catalogue::DefaultRoot() { return AssetFolder::File("catalogue"); }

std::string Catalogue::Root() { return RootOverride().empty() ? DefaultRoot() : RootOverride();
}

void Catalogue::SetRoot(std::string root) { RootOverride() = std::move(root); }

bool Catalogue::Load(const std::string& root, const OwnershipCheck& owned, CatalogueArrays& out, std::string& error) {
  // These batches own the records until the very end. On a failed load they free them on return,
  // together with `arrays`, which merely points at them.
  std::vector<std::unique_ptr<PaintJobConfig>> paintJobs;
  std::vector<std::unique_ptr<PlaneConfig>> planes;
  std::vector<std::unique_ptr<PaintColorConfig>> paintColors;
  std::vector<std::unique_ptr<TeamConfig>> teams;
  std::vector<std::unique_ptr<DecalConfig>> decals;
  CatalogueArrays arrays;
  const auto paintJobId = [](const PaintJobConfig& j) { return j.paintJobID; };
  const auto planeId = [](const PlaneConfig& p) { return p.planeID; };
  try {
    for (auto& f : ReadFolder(root, "PaintJobs")) {
      Fields r(f.doc, f.path);
      auto p = std::make_unique<PaintJobConfig>();
      p->planeID = r.Int("planeID");
      p->paintJobID = r.Int("paintJobID");
      p->cost = r.Int("cost");
      p->displayName = r.Str("displayName");
      p->material = r.Asset<Material>("material", "material");
      p->sourceFile = f.path;
      arrays.paintJobs.push_back(Keep(std::move(p), paintJobs));
    }
    for (auto& f : ReadFolder(root, "Planes")) {
      Fields r(f.doc, f.path);
      auto p = std::make_unique<PlaneConfig>();
      p->displayName = r.Str("displayName");
      p->planeID = r.Int("planeID");
      p->cost = r.Int("cost");
      p->defaultPaintJobID = r.Int("defaultPaintJobID");
      // The plane's list keeps the order of the JSON array and points at the same records as
      // arrays.paintJobs, so an ownership flag set later shows through both.
      for (int id : r.Ints("paintJobs")) {
        PaintJobConfig* job = FindById(arrays.paintJobs, id, paintJobId);
        if (!job) r.Fail("paintJobs", "names paint job " + std::to_string(id) + ", which no record carries");
        p->paintJobs.push_back(job);
      }
      if (p->paintJobs.empty()) r.Fail("paintJobs", "must name at least one paint job");
      // A plane unlock owns its default paint job, and the hangar shows it: it must be one of its own.
      if (!FindById(p->paintJobs, p->defaultPaintJobID, paintJobId))
        r.Fail("defaultPaintJobID", "names paint job " + std::to_string(p->defaultPaintJobID) +
                                        ", which is not in the plane's \"paintJobs\"");
      p->speedStat = r.Int("speedStat");
      p->agilityStat = r.Int("agilityStat");
      p->armorStat = r.Int("armorStat");
      // Optional, unlike the stats around it: a record without the field gets 2.
      p->armorDurability = r.IntOr("armorDurability", 2);
      p->hpStat = r.Int("hpStat");
      if (p->hpStat <= 0) r.Fail("hpStat", "must be above 0");
      p->basicAttack = r.Asset<Texture>("basicAttack", "picture");
      p->secondaryAttack = r.Asset<Texture>("secondaryAttack", "picture");
      p->skillAttack = r.Asset<Texture>("skillAttack", "picture");
      p->gObject = r.Tpl("gObject");
      p->aiObject = r.Tpl("aiObject");
      p->planeMesh = r.Asset<Mesh>("planeMesh", "mesh");
      p->thumbnail = r.Asset<Texture>("thumbnail", "picture");
      p->sourceFile = f.path;
      arrays.planes.push_back(Keep(std::move(p), planes));
    }
    // Paint jobs were read before there were planes to look up, so this link can be checked only
    // now. Their Fields readers are gone, so the message is put together from sourceFile.
    for (const PaintJobConfig* job : arrays.paintJobs)
      if (!FindById(arrays.planes, job->planeID, planeId))
        throw LoadError(job->sourceFile + ": field \"planeID\" names plane " + std::to_string(job->planeID) +
                        ", which no record carries");
    for (auto& f : ReadFolder(root, "PaintColors")) {
      Fields r(f.doc, f.path);
      auto c = std::make_unique<PaintColorConfig>();
      c->displayName = r.Str("displayName");
      c->paintColorID = r.Int("paintColorID");
      c->cost = r.Int("cost");
      c->color = r.Col("color");
      c->sourceFile = f.path;
      arrays.paintColors.push_back(Keep(std::move(c), paintColors));
    }
    for (auto& f : ReadFolder(root, "Teams")) {
      Fields r(f.doc, f.path);
      auto t = std::make_unique<TeamConfig>();
      t->teamID = r.Int("teamID");
      t->displayName = r.Str("displayName");
      // Turns a field holding a plane ID into a pointer to the loaded record; the key is passed
      // along so that an error names the right one of the four fields.
      auto plane = [&](const char* key) {
        int id = r.Int(key);
        PlaneConfig* p = FindById(arrays.planes, id, planeId);
        if (!p) r.Fail(key, "names plane " + std::to_string(id) + ", which no record carries");
        return p;
      };
      t->planeOne = plane("planeOne");
      t->planeTwo = plane("planeTwo");
      t->planeThree = plane("planeThree");
      t->planeFour = plane("planeFour");
      t->planeOne_paint = r.IntOr("planeOne_paint", 0);
      t->planeTwo_paint = r.IntOr("planeTwo_paint", 0);
      t->planeThree_paint = r.IntOr("planeThree_paint", 0);
      t->planeFour_paint = r.IntOr("planeFour_paint", 0);
      t->cost = r.Int("cost");
      // Stored unchecked for now, since decals are loaded last; the loop after that folder checks
      // it. The paint colour below can be checked at once.
      t->decalID = r.Int("decalID");
      t->paintColorID = r.Int("paintColorID");
      if (!FindById(arrays.paintColors, t->paintColorID, [](const PaintColorConfig& c) { return c.paintColorID; }))
        r.Fail("paintColorID", "names paint colour " + std::to_string(t->paintColorID) + ", which no record carries");
      t->sourceFile = f.path;
      arrays.teams.push_back(Keep(std::move(t), teams));
    }
    for (auto& f : ReadFolder(root, "Decals")) {
      Fields r(f.doc, f.path);
      auto d = std::make_unique<DecalConfig>();
      d->displayName = r.Str("displayName");
      d->decalID = r.Int("decalID");
      d->cost = r.IntOr("cost", 10);
      d->tex = r.Asset<Texture>("tex", "picture");
      d->sourceFile = f.path;
      arrays.decals.push_back(Keep(std::move(d), decals));
    }
    // A team unlock owns its decal, and the team's planes wear it.
    for (const TeamConfig* t : arrays.teams)
      if (!FindById(arrays.decals, t->decalID, [](const DecalConfig& d) { return d.decalID; }))
        throw LoadError(t->sourceFile + ": field \"decalID\" names decal " + std::to_string(t->decalID) +
                        ", which no record carries");
  } catch (const LoadError& e) {
    // The LoadError texts built here already name the file or folder. Other exceptions, such as
    // one from the file system, get the root put in front in the next handler.
    error = e.what();
    return false;
  } catch (const std::exception& e) {
    error = root + ": the catalogue could not be read (" + e.what() + ")";
    return false;
  }
  // Runs after the checks, so no ownership is asked for a catalogue that fails to load. With an
  // empty check the isOwned flags stay as the records were constructed.
  if (owned) {
    // The prefix tells the kinds apart, as IDs may repeat between them: paint job 7 asks with
    // "pj_" and 7, plane 7 with "p_" and 7.
    for (PaintJobConfig* p : arrays.paintJobs) p->isOwned = owned("pj_", p->paintJobID, 3);
    for (PlaneConfig* p : arrays.planes) p->isOwned = owned("p_", p->planeID, 4);
    for (PaintColorConfig* c : arrays.paintColors) c->isOwned = owned("pc_", c->paintColorID, 3);
    for (TeamConfig* t : arrays.teams) t->isOwned = owned("t_", t->teamID, 3);
    for (DecalConfig* d : arrays.decals) d->isOwned = owned("d_", d->decalID, 3);
  }
  // Adds to what earlier loads left in storage instead of replacing it. Moving the owners leaves
  // the records in place, so the pointers in `arrays` and between records remain valid.
  auto keepAll = [](auto& batch, auto& storage) {
    for (auto& r : batch) storage.push_back(std::move(r));
  };
  keepAll(paintJobs, Storage<PaintJobConfig>());
  keepAll(planes, Storage<PlaneConfig>());
  keepAll(paintColors, Storage<PaintColorConfig>());
  keepAll(teams, Storage<TeamConfig>());
  keepAll(decals, Storage<DecalConfig>());
  // Done last: static storage owns the records by now, so these pointers survive when the emptied
  // batches go out of scope.
  out = std::move(arrays);
  return true;
}
