#include "content/Content.h"

#include "content/CatalogueAssets.h"
#include "content/MainMenuScene.h"
#include "content/Pictures.h"
#include "content/SandboxScene.h"
#include "content/StartupScene.h"

void RegisterContent() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterPictures();
  RegisterCatalogueAssets();
  RegisterSandboxScene();
  RegisterStartupScene();
  RegisterMainMenuScene();
}
