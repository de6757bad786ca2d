#include "content/Content.h"

#include "content/CatalogueAssets.h"
#include "content/Effects.h"
#include "content/Pictures.h"
#include "content/PlaneGalleryScene.h"
#include "content/SandboxScene.h"
#include "content/Sounds.h"

void RegisterContent() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterPictures();
  RegisterCatalogueAssets();
  RegisterSounds();
  RegisterSandboxScene();
  RegisterPlaneGalleryScene();
  RegisterEffects();
}
