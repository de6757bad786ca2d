#include "content/Content.h"

#include "content/CatalogueAssets.h"
#include "content/FlightRangeScene.h"
#include "content/Pictures.h"
#include "content/SandboxScene.h"

void RegisterContent() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterPictures();
  RegisterCatalogueAssets();
  RegisterFlightRange();
  RegisterSandboxScene();
}
