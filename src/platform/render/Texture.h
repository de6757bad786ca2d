// An RGBA picture. Pixels live on the CPU side and are uploaded to the GPU by the renderer
// the first time a texture is drawn with a GL context current, so textures can be made (and
// read) in headless runs too.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Maths.h"

class Texture {
 public:
  // Rows run bottom to top (row 0 is the bottom of the picture), 4 bytes per pixel.
  static std::shared_ptr<Texture> Create(int width, int height, std::vector<uint8_t> rgba, bool mipmaps = true);
  static std::shared_ptr<Texture> Solid(const Color& c);  // 1x1
  // Reads a PNG file; nothing (and a logged error) when it cannot be read.
  static std::shared_ptr<Texture> LoadPNG(const std::string& path);
  // A picture whose pixels `load` gives when they are first read (a file in a cache), so that
  // pictures nothing draws are never read. Pixels of another size are cut or padded white.
  using PixelLoader = std::function<std::vector<uint8_t>()>;
  static std::shared_ptr<Texture> CreateDeferred(int width, int height, bool mipmaps, PixelLoader load);
  bool pixelsLoaded() const { return !loader_; }
  // Until the pixels are loaded, `wrap` gets the way they would be and returns the way they
  // will be (a cache keeps what was painted). Nothing once loaded.
  void WrapPixelLoader(const std::function<PixelLoader(PixelLoader)>& wrap);
  ~Texture();

  int width() const { return width_; }
  int height() const { return height_; }
  bool mipmaps() const { return mipmaps_; }
  const std::vector<uint8_t>& pixels() const {
    if (loader_) Load();
    return pixels_;
  }
  Color GetPixel(int x, int y) const;
  // Writes the picture as a PNG; false (and a logged error) when the file cannot be written.
  bool SavePNG(const std::string& path) const;
  // Replaces the pixels (same size); the GPU copy is refreshed at the next draw.
  void SetPixels(std::vector<uint8_t> rgba);
  std::string name;

  // Renderer-side state: the GL name and whether it matches the pixels.
  uint32_t glName = 0;
  bool gpuDirty = true;
  // Set by the renderer: frees a GL texture name when its texture dies.
  static void (*releaseGpu)(uint32_t glName);

 private:
  Texture(int w, int h, std::vector<uint8_t> rgba, bool mipmaps);
  Texture(int w, int h, bool mipmaps, PixelLoader load);
  void Load() const;
  int width_, height_;
  bool mipmaps_;
  // Loaded on first read, which may come through a const texture.
  mutable std::vector<uint8_t> pixels_;
  mutable PixelLoader loader_;
};
