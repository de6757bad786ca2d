/*
 * Copies the headset pose's rotation, without its position, onto this transform.
 */
#include "ui/MenuHeadView.h"

#include "platform/xr/VrRuntime.h"

void MenuHeadView::LateUpdate() {
  const VrRuntime& vr = VrRuntime::Current();
  if (vr.headsetPresent()) transform().SetLocalRotation(vr.headPose().rotation);
}
