// How much the renderer draws: the knobs a graphics preset turns. The game sets them (from
// the player's stored choice and the command line); the renderer reads them every frame, so
// a change shows on the next frame.
#pragma once

struct QualitySettings {
  static float renderScale;      // scene resolution over the window's, 0.5..1; default 1
  static int msaaSamples;        // scene samples per pixel: 1 (none), 2 or 4; default 4
  static float drawDistance;     // metres past which things smaller than this are not drawn; default 1e9
  static float cloudDensity;     // share of cloud puffs drawn, 0..1; default 1
  static float particleDensity;  // share of effect particles drawn, 0..1; default 1

  static void Reset();  // the defaults
};
