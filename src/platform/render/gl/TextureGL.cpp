#include "platform/render/gl/TextureGL.h"

#include <epoxy/gl.h>

#include <unordered_map>

#include "platform/render/Texture.h"

namespace {
// Live uploads by GL name, so Detach can reach every texture that still holds one.
std::unordered_map<uint32_t, Texture*>& Uploaded() {
  static std::unordered_map<uint32_t, Texture*> uploaded;
  return uploaded;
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
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
               texture.pixels().data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  if (texture.mipmaps()) {
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  } else {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  }
  texture.gpuDirty = false;
  return texture.glName;
}
}  // namespace TextureGL
