/*
 * Reads the headset's presence once at Awake and tints the picture, so a later change does not
 * show.
 */
#include "ui/VRDeviceDebug.h"

#include "platform/ui/Image.h"
#include "platform/xr/VrRuntime.h"

void VRDeviceDebug::Awake() {
  if (Image* image = GetComponent<Image>())
    image->color = VrRuntime::Current().headsetPresent() ? Color::White() : Color::Red();
}
