// A generated picture painted when it is first drawn or read rather than when it is looked
// up, so that start-up paints only what its first screen shows however large the catalogue.
#pragma once

#include <functional>
#include <memory>
#include <string>

class Texture;

namespace LazyPicture {
// A `width` x `height` picture named `name` that `paint` paints on first use. A painting of
// another size or kind is a mistake: it is logged and the picture is left white.
std::shared_ptr<Texture> Make(std::string name, int width, int height, bool mipmaps,
                              std::function<std::shared_ptr<Texture>()> paint);
}  // namespace LazyPicture
