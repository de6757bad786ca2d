// Size of the view the game draws into, in pixels. Set by the host (window size, or the
// --width/--height of headless and off-screen runs).
#pragma once

struct Screen {
  static int width;   // default 1280
  static int height;  // default 720
  static bool fullScreen;
  static bool vsync;  // wait for the display's refresh at each swap; default true
};
