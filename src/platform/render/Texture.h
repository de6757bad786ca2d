// An RGBA picture. Pixels live on the CPU side and are uploaded to the GPU by the renderer
// the first time a texture is drawn with a GL context current, so textures can be made (and
// read) in headless runs too.
#pragma once

#include <cstdint>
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
  ~Texture();

  int width() const { return width_; }
  int height() const { return height_; }
  bool mipmaps() const { return mipmaps_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }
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
  int width_, height_;
  bool mipmaps_;
  std::vector<uint8_t> pixels_;
};
