// A picture on a canvas: a texture (or plain colour without one) stretched over the
// element's rectangle, or drawn filled to a fraction, as reload bars and gauges are.
#pragma once

#include <memory>

#include "platform/ui/Graphic.h"

class Texture;

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Where a fill starts: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
// Radial360 0 bottom, 1 right, 2 top, 3 left.
using FillOrigin = int;

class Image : public Graphic {
 public:
  std::shared_ptr<Texture> sprite;  // none draws the plain colour
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  float fillAmount = 1;  // 0..1, for Filled
  FillOrigin fillOrigin = 0;
  bool fillClockwise = true;  // Radial360 only
  bool preserveAspect = false;  // fit the sprite's proportions inside the rectangle, placed by the pivot

  void Draw(const UiDrawTarget& target) override;

 private:
  void DrawRadial(const UiDrawTarget& target, const Rect& r, const Color& c);
};
