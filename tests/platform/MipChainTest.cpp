// Mipmaps made on the CPU against the GL driver's own glGenerateMipmap: every level of every
// shape, even and odd, must come out as the driver would have made it.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/render/MipChain.h"
#include "platform/render/Texture.h"
#include "platform/render/gl/TextureGL.h"
#include "platform/window/Window.h"

namespace {
std::vector<uint8_t> Pattern(int w, int h) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  uint32_t state = 12345u + static_cast<uint32_t>(w * 31 + h);
  for (auto& v : px) {
    state = state * 1664525u + 1013904223u;
    v = static_cast<uint8_t>(state >> 24);
  }
  return px;
}

std::vector<uint8_t> ReadLevel(GLuint name, int level, int w, int h) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  glBindTexture(GL_TEXTURE_2D, name);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  return px;
}

TEST(MipChain, HalvingAveragesEachTwoByTwoBlockAndClampsAtOddEdges) {
  // 2x2 -> 1x1: each row's pair averaged, then the two rows, each rounded half up as the
  // driver does (a single rounding would give 50 for the first channel).
  std::vector<uint8_t> out;
  const std::vector<uint8_t> quad = {0, 10, 255, 1, 100, 10, 255, 2, 0, 11, 0, 3, 101, 11, 0, 4};
  MipChain::Halve(quad.data(), 2, 2, out);
  EXPECT_EQ(out, (std::vector<uint8_t>{51, 11, 128, 3}));
  // A column of three halves to its middle texel, sampled at its very centre.
  const std::vector<uint8_t> column = {0, 0, 0, 0, 200, 200, 200, 200, 7, 7, 7, 7};
  MipChain::Halve(column.data(), 1, 3, out);
  EXPECT_EQ(out, (std::vector<uint8_t>{200, 200, 200, 200}));
  EXPECT_EQ(MipChain::Below(1), 1);
  EXPECT_EQ(MipChain::Below(7), 3);
}

TEST(RenderMipChain, EveryLevelMatchesTheDriversOwnMipmaps) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  WindowOptions options;
  options.width = 64;
  options.height = 64;
  options.hidden = true;
  std::string error;
  auto window = Window::Create(options, error);
  ASSERT_TRUE(window) << error;
  TextureGL::Attach();
  const int shapes[][2] = {{64, 64}, {256, 128}, {37, 20}, {1, 9}, {5, 3}, {100, 1}};
  for (const auto& shape : shapes) {
    const int w0 = shape[0], h0 = shape[1];
    auto texture = Texture::Create(w0, h0, Pattern(w0, h0));
    const GLuint ours = TextureGL::Prepare(*texture);
    GLuint theirs = 0;
    glGenTextures(1, &theirs);
    glBindTexture(GL_TEXTURE_2D, theirs);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w0, h0, 0, GL_RGBA, GL_UNSIGNED_BYTE, texture->pixels().data());
    glGenerateMipmap(GL_TEXTURE_2D);
    int level = 0, w = w0, h = h0;
    for (;; ++level) {
      const auto a = ReadLevel(ours, level, w, h), b = ReadLevel(theirs, level, w, h);
      int worst = 0;
      for (size_t i = 0; i < a.size(); ++i) worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
      EXPECT_LE(worst, 1) << w0 << "x" << h0 << " level " << level << " (" << w << "x" << h << ")";
      if (w == 1 && h == 1) break;
      w = MipChain::Below(w);
      h = MipChain::Below(h);
    }
    GLint complete = 0;
    glBindTexture(GL_TEXTURE_2D, ours);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &complete);
    EXPECT_EQ(complete, 1) << w0 << "x" << h0 << ": the chain reaches 1x1";
    glDeleteTextures(1, &theirs);
    texture.reset();
  }
  TextureGL::Detach();
}
}  // namespace
