/*
 * Wraps a paint function in a deferred texture, and passes its pixels on only if size and mipmap
 * setting match what was promised beforehand.
 */
#include "content/pictures/LazyPicture.h"

#include <vector>

#include "platform/core/Debug.h"
#include "platform/render/Texture.h"

namespace LazyPicture {
std::shared_ptr<Texture> Make(std::string name, int width, int height, bool mipmaps,
                              std::function<std::shared_ptr<Texture>()> paint) {
  auto texture = Texture::CreateDeferred(width, height, mipmaps, [name, width, height, mipmaps, paint = std::move(paint)] {
    std::shared_ptr<Texture> painted = paint();
    if (!painted || painted->width() != width || painted->height() != height || painted->mipmaps() != mipmaps) {
      Debug::LogError("picture '" + name + "' was not painted as described; it stays white");
      return std::vector<uint8_t>();
    }
    return painted->pixels();
  });
  // Moved only now because the lambda above had to copy the name first for its error message.
  texture->name = std::move(name);
  return texture;
}
}  // namespace LazyPicture
