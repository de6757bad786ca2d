#include "content/Content.h"

#include "content/ArenaScenes.h"
#include "content/BattleArena.h"
#include "content/CatalogueAssets.h"
#include "content/Effects.h"
#include "content/FlightRangeScene.h"
#include "content/MainMenuScene.h"
#include "content/PauseMenuTemplate.h"
#include "content/Pictures.h"
#include "content/PlaneGalleryScene.h"
#include "content/RadarTemplate.h"
#include "content/ProjectileTemplates.h"
#include "content/SandboxScene.h"
#include "content/Sounds.h"
#include "content/StartupScene.h"
#include "content/UiTestScene.h"

void RegisterContent() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterPictures();
  RegisterCatalogueAssets();
  RegisterSounds();
  RegisterProjectileTemplates();
  RegisterFlightRange();
  RegisterSandboxScene();
  RegisterPlaneGalleryScene();
  RegisterEffects();
  RegisterUiTestScene();
  RegisterStartupScene();
  RegisterMainMenuScene();
  RegisterRadarTemplate();
  RegisterPauseMenuTemplate();
  RegisterBattleContent();
  RegisterArenaScenes();
}
