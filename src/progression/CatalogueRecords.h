// The catalogue's records: everything the player can own. Loaded once from the asset folders
// and kept for the whole run; the run-time fields (isOwned, saved and last choices) live here
// so every menu sees the same state.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/math/Maths.h"

class Material;
class Mesh;
class Template;
class Texture;

struct PaintJobConfig {
  int planeID = 0;         // the plane this scheme belongs to
  int paintJobID = 0;      // unique across all paint jobs
  int cost = 0;            // coins
  std::string displayName;
  std::shared_ptr<Material> material;  // its properties are copied onto the plane's material
  bool isOwned = false;
  std::string sourceFile;  // the record's file, for messages
};

struct PaintColorConfig {
  std::string displayName;
  int paintColorID = 0;
  int cost = 0;  // coins
  Color color;   // written to the plane material's "_TintColor"
  bool isOwned = false;
  std::string sourceFile;
};

struct DecalConfig {
  std::string displayName;
  int decalID = 0;
  int cost = 10;  // coins
  std::shared_ptr<Texture> tex;  // written to "_Decal"; shown in team unlock notices
  bool isOwned = false;
  std::string sourceFile;
};

struct PlaneConfig {
  std::string displayName;
  int planeID = 0;
  int cost = 0;  // medals needed to unlock it
  int defaultPaintJobID = 0;
  bool isOwned = false;
  int savedPaintJob = -1;   // ID of the chosen paint job
  int lastPaintJob = 0;     // index of that choice in paintJobs
  int savedDecal = -1;      // ID of the chosen decal
  int lastDecal = 0;        // index in the decal array
  int savedPaintColor = -1;  // ID of the chosen paint colour
  int lastPaintColor = 0;    // index in the paint-colour array
  std::vector<PaintJobConfig*> paintJobs;  // in the order the hangar steps through them
  int speedStat = 0;
  int agilityStat = 0;  // the hangar shows three times this value
  int armorStat = 0;    // starting and maximum armour
  int armorDurability = 2;
  int hpStat = 0;       // starting and maximum health
  std::shared_ptr<Texture> basicAttack, secondaryAttack, skillAttack;  // weapon and skill icons
  const Template* gObject = nullptr;   // the player-flown plane
  const Template* aiObject = nullptr;  // the computer-flown plane
  std::shared_ptr<Mesh> planeMesh;     // shown on the hangar stand
  std::shared_ptr<Texture> thumbnail;  // shown in the "New Plane Unlocked!" notice
  std::string sourceFile;
};

struct TeamConfig {
  int teamID = 0;
  std::string displayName;
  PlaneConfig* planeOne = nullptr;
  PlaneConfig* planeTwo = nullptr;
  PlaneConfig* planeThree = nullptr;
  PlaneConfig* planeFour = nullptr;
  int planeOne_paint = 0, planeTwo_paint = 0, planeThree_paint = 0, planeFour_paint = 0;  // carried only
  int cost = 0;  // medals
  int decalID = 0;
  int paintColorID = 0;
  bool isOwned = false;
  std::string sourceFile;
};
