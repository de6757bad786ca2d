#include "content/Content.h"

#include "content/ArenaScenes.h"
#include "content/CatalogueAssets.h"
#include "content/Pictures.h"
#include "content/PlaneGalleryScene.h"
#include "content/SandboxScene.h"

void RegisterContent() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterPictures();
  RegisterCatalogueAssets();
  RegisterSandboxScene();
  RegisterPlaneGalleryScene();
  RegisterArenaScenes();
}
