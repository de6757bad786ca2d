/*
 * Runs the registration functions in a fixed order, once per process however often it is called.
 * Battle content must come after the catalogue assets, because the player plane templates replace
 * the catalogue's placeholders registered under the same names.
 */
#include "content/Content.h"

#include "content/devscenes/FlightRangeScene.h"
#include "content/devscenes/PlaneGalleryScene.h"
#include "content/devscenes/SandboxScene.h"
#include "content/devscenes/UiTestScene.h"
#include "content/pictures/Pictures.h"
#include "content/scenes/ArenaScenes.h"
#include "content/scenes/BattleArena.h"
#include "content/scenes/HangarSet.h"
#include "content/scenes/MainMenuScene.h"
#include "content/scenes/RaceTracks.h"
#include "content/scenes/StartupScene.h"
#include "content/templates/CatalogueAssets.h"
#include "content/templates/Effects.h"
#include "content/templates/HangarPage.h"
#include "content/templates/PauseMenuTemplate.h"
#include "content/templates/ProjectileTemplates.h"
#include "content/templates/RadarTemplate.h"
#include "content/templates/SkillEffects.h"
#include "content/templates/Sounds.h"

void RegisterContent() {
  static bool done = false;
  if (done) return;
  // Set before the work starts, so a nested call from one of the functions below returns at once
  // instead of registering everything again.
  done = true;
  RegisterPictures();
  RegisterCatalogueAssets();
  RegisterSounds();
  RegisterProjectileTemplates();
  RegisterFlightRange();
  RegisterSandboxScene();
  RegisterPlaneGalleryScene();
  RegisterEffects();
  RegisterSkillEffects();
  RegisterUiTestScene();
  RegisterStartupScene();
  RegisterMainMenuScene();
  RegisterHangarSet();
  RegisterHangarPage();
  RegisterRadarTemplate();
  RegisterPauseMenuTemplate();
  RegisterBattleContent();
  RegisterArenaScenes();
  RegisterRaceTracks();
}
