// The next smaller level of a picture's mipmap chain, made on the CPU as the driver's linear
// blit would make it: the driver's own mipmap generation compiles blit shaders on first use,
// which on a software renderer costs more than the whole first frame.
#pragma once

#include <cstdint>
#include <vector>

class MipChain {
 public:
  // Size of the level below a w x h level (halved and rounded down, at least 1).
  static int Below(int size) { return size > 1 ? size / 2 : 1; }
  // Fills `out` with the level below `rgba` (w x h, 4 bytes per pixel): each pixel a bilinear
  // sample of the level above at its own centre, edges clamped.
  static void Halve(const uint8_t* rgba, int w, int h, std::vector<uint8_t>& out);
};
