#include "platform/render/gl/TextureGL.h"

#include <epoxy/gl.h>

#include <unordered_map>
#include <vector>

#include "platform/render/MipChain.h"
#include "platform/render/Texture.h"

namespace {
// Live uploads by GL name, so Detach can reach every texture that still holds one.
std::unordered_map<uint32_t, Texture*>& Uploaded() {
  static std::unordered_map<uint32_t, Texture*> uploaded;
  return uploaded;
}

// Uploads the levels below level 0 of the bound texture, each halved from the one above.
void UploadMipmaps(const uint8_t* rgba, int w, int h) {
  static std::vector<uint8_t> above, below;  // reused: GL calls come from one thread
  const uint8_t* src = rgba;
  for (int level = 1; w > 1 || h > 1; ++level) {
    MipChain::Halve(src, w, h, below);
    w = MipChain::Below(w);
    h = MipChain::Below(h);
    glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, below.data());
    above.swap(below);
    src = above.data();
  }
}

void Release(uint32_t name) {
  GLuint n = name;
  glDeleteTextures(1, &n);
  Uploaded().erase(name);
}
}  // namespace

namespace TextureGL {
void Attach() { Texture::releaseGpu = Release; }

void Detach() {
  for (auto& [name, texture] : Uploaded()) {
    GLuint n = name;
    glDeleteTextures(1, &n);
    texture->glName = 0;
    texture->gpuDirty = true;
  }
  Uploaded().clear();
  Texture::releaseGpu = nullptr;
}

uint32_t Prepare(Texture& texture) {
  if (texture.glName && !texture.gpuDirty) return texture.glName;
  if (!texture.glName) {
    GLuint n = 0;
    glGenTextures(1, &n);
    texture.glName = n;
    Uploaded()[n] = &texture;
  }
  glBindTexture(GL_TEXTURE_2D, texture.glName);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const std::vector<uint8_t>& pixels = texture.pixels();
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  if (texture.mipmaps()) {
    // Made here rather than by glGenerateMipmap: see MipChain.
    UploadMipmaps(pixels.data(), texture.width(), texture.height());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  } else {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  }
  texture.gpuDirty = false;
  return texture.glName;
}
}  // namespace TextureGL
