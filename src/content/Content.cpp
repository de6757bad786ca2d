#include "content/Content.h"

#include "content/SandboxScene.h"

void RegisterContent() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterSandboxScene();
}
