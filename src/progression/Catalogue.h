// Loads the catalogue from its asset folders: one JSON file per record, a folder's records in
// file-name order (the same on every run, since saved data stores array indexes). Records
// name each other by ID and name templates, meshes, materials and pictures by string id; all
// of it is checked as it loads, and a bad file stops the load with one message naming the file
// and the field. Nothing is handed out, and no ownership is looked up, unless the whole
// catalogue loaded: a broken catalogue never touches the saved progress.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "progression/CatalogueRecords.h"

struct CatalogueArrays {
  std::vector<PaintJobConfig*> paintJobs;
  std::vector<PlaneConfig*> planes;
  std::vector<PaintColorConfig*> paintColors;
  std::vector<TeamConfig*> teams;
  std::vector<DecalConfig*> decals;
};

class Catalogue {
 public:
  // Tells whether the saved ownership record `prefix + id` verifies as owned under `slot`.
  using OwnershipCheck = std::function<bool(const std::string& prefix, int id, int slot)>;

  // Loads PaintJobs, Planes, PaintColors, Teams and Decals under `root`, in that order, then
  // sets each record's isOwned through `owned` in the same order. On failure `out` is left
  // untouched, `owned` is never called and `error` holds one line.
  static bool Load(const std::string& root, const OwnershipCheck& owned, CatalogueArrays& out, std::string& error);
  // The folder the game ships: catalogue in the assets folder (AssetFolder).
  static std::string DefaultRoot();
  // The folder the game manager loads: DefaultRoot() unless a test pointed it elsewhere
  // (an empty path goes back to the default).
  static std::string Root();
  static void SetRoot(std::string root);
};
