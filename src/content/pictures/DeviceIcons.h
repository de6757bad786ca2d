// Small white pictures of the devices the game is played with: a mouse, a gamepad and a
// headset, registered as "icon/device_mouse", "icon/device_gamepad" and "icon/device_headset".
#pragma once

void RegisterDeviceIcons();
