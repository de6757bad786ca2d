/*
 * Turns the marker to the main camera on each physics step and writes reported lock progress into
 * its material. Both weapons' locks share one renderer and material and differ only in the shader
 * properties they set. The camera is looked up again whenever the old one is gone.
 */
#include "plane/ThreeDIndicator.h"

#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"

namespace {
// Property ids, looked up once: launchers report a lock every physics step.
struct Ids {
  int cPulse = Shader::PropertyToID("_cPulse");
  int cTarget = Shader::PropertyToID("_cTarget");
  int circleColor = Shader::PropertyToID("_CircleColor");
  int sPulse = Shader::PropertyToID("_sPulse");
  int sTarget = Shader::PropertyToID("_sTarget");
  int squareColor = Shader::PropertyToID("_SquareColor");
};
const Ids& PropertyIds() {
  static const Ids ids;
  return ids;
}
}  // namespace

void ThreeDIndicator::Indicator::Setup() {
  if (rend) mat = rend->material();
}

void ThreeDIndicator::Start() {
  mainCam = Camera::main();
  if (Camera* cam = mainCam.get()) mainCamTrans = &cam->transform();
  primaryWeapon.Setup();
}

void ThreeDIndicator::FixedUpdate() {
  if (!mainCam) {
    // The old camera went with its scene (or never was): its transform went too.
    mainCamTrans = nullptr;
    mainCam = Camera::main();
    return;
  }
  // After a camera change one step finds the camera, the next takes its transform, and turning
  // resumes on the one after.
  if (!mainCamTrans) {
    mainCamTrans = &mainCam->transform();
    return;
  }
  if (billboardTransform) billboardTransform->LookAt(mainCamTrans->position());
}

void ThreeDIndicator::UpdateIndicator(float amount, bool isPrimary) {
  const Ids& ids = PropertyIds();
  if (isPrimary) SetTargetAmount(primaryWeapon, amount, ids.cPulse, ids.cTarget, ids.circleColor);
  else SetTargetAmount(primaryWeapon, amount, ids.sPulse, ids.sTarget, ids.squareColor);
}

void ThreeDIndicator::SetIndicator(bool enemy) {
  if (enemy) return;
  baseColor = lockColor = SideColours::kAlly;
  // Zero progress writes the green to both shapes at once, without waiting for a launcher to
  // report.
  UpdateIndicator(0, true);
  UpdateIndicator(0, false);
}

void ThreeDIndicator::SetTargetAmount(Indicator& indicator, float amount, int pulse, int target, int color) {
  // Taken here too, since a report may arrive before Start has run.
  if (!indicator.mat) indicator.Setup();
  Material* mat = indicator.mat;
  if (!mat) return;  // a marker without a renderer shows nothing
  // With the default range of 6 to 10, half a lock gives 8. The amount isn't clamped, so a value
  // above 1 goes past the range.
  mat->SetFloat(target, Lerp(targetRange.x, targetRange.y, amount));
  const bool locked = amount >= 1;
  mat->SetFloat(pulse, locked ? 1.0f : 0.0f);
  mat->SetColor(color, locked ? lockColor : baseColor);
}
