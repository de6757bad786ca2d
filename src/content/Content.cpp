#include "content/Content.h"

#include "content/SandboxScene.h"
#include "content/UiTestScene.h"

void RegisterContent() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterSandboxScene();
  RegisterUiTestScene();
}
