// Halving by bilinear samples, rounded as the driver's blit rounds: each lerp (across, then
// up) to the nearest value, halves up. Even sizes weigh a 2x2 block equally, odd ones unevenly.
#include "platform/render/MipChain.h"

#include <algorithm>
#include <cmath>

namespace {
// Where the samples for each output position along one axis fall: two source indices and the
// weight of the second.
struct Tap {
  int a, b;
  float t;
};

float Lerp(float a, float b, float t) { return std::floor(a + (b - a) * t + 0.5f); }

void Taps(int src, int dst, std::vector<Tap>& taps) {
  taps.resize(static_cast<size_t>(dst));
  const float scale = static_cast<float>(src) / static_cast<float>(dst);
  for (int i = 0; i < dst; ++i) {
    const float s = (static_cast<float>(i) + 0.5f) * scale - 0.5f;
    const float f = std::floor(s);
    const int a = static_cast<int>(f);
    taps[static_cast<size_t>(i)] = {std::clamp(a, 0, src - 1), std::clamp(a + 1, 0, src - 1), s - f};
  }
}

// Even sides: each 2x2 block, the rounding above in integers. The common case, and the one
// large pictures take.
void HalveEven(const uint8_t* rgba, int w, int h, uint8_t* out) {
  const size_t row = static_cast<size_t>(w) * 4;
  for (int y = 0; y < h / 2; ++y) {
    const uint8_t* low = rgba + static_cast<size_t>(2 * y) * row;
    const uint8_t* high = low + row;
    for (int x = 0; x < w / 2; ++x, low += 8, high += 8)
      for (int c = 0; c < 4; ++c) {
        const int across = (low[c] + low[c + 4] + 1) >> 1, above = (high[c] + high[c + 4] + 1) >> 1;
        *out++ = static_cast<uint8_t>((across + above + 1) >> 1);
      }
  }
}
}  // namespace

void MipChain::Halve(const uint8_t* rgba, int w, int h, std::vector<uint8_t>& out) {
  const int dw = Below(w), dh = Below(h);
  out.resize(static_cast<size_t>(dw) * static_cast<size_t>(dh) * 4);
  if (w % 2 == 0 && h % 2 == 0) {
    HalveEven(rgba, w, h, out.data());
    return;
  }
  std::vector<Tap> xs, ys;
  Taps(w, dw, xs);
  Taps(h, dh, ys);
  const auto at = [rgba, w](int x, int y, int c) {
    return static_cast<float>(rgba[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4 + static_cast<size_t>(c)]);
  };
  uint8_t* o = out.data();
  for (const Tap& y : ys)
    for (const Tap& x : xs)
      for (int c = 0; c < 4; ++c) {
        const float low = Lerp(at(x.a, y.a, c), at(x.b, y.a, c), x.t);
        const float high = Lerp(at(x.a, y.b, c), at(x.b, y.b, c), x.t);
        *o++ = static_cast<uint8_t>(Lerp(low, high, y.t));
      }
}
