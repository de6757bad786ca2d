// GPU copies of textures, made the first time a texture is drawn and refreshed when its
// pixels change. Only the GL renderer uses this, with its context current.
#pragma once

#include <cstdint>

class Texture;

namespace TextureGL {
// Installs the hook that frees a texture's GL name when the texture dies.
void Attach();
// Frees every GL texture made so far and marks the textures for upload again: the context is
// about to go, and a later one starts from nothing.
void Detach();
// The texture's GL name, uploaded (RGBA, mipmapped when the texture asks) if needed.
uint32_t Prepare(Texture& texture);
}  // namespace TextureGL
