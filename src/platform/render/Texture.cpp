/*
 * Keeps a picture either as pixels or as a loader that will give them, and a non-empty loader_ is
 * what marks the second state. GetPixel and pixels() run Load first when a loader is waiting,
 * while SetPixels drops it unread. Whichever way pixels arrive, they are resized to width * height
 * * 4 bytes, so indexing can rely on that size.
 */
#include "platform/render/Texture.h"

#include <algorithm>

#include "platform/core/Debug.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

void (*Texture::releaseGpu)(uint32_t) = nullptr;

Texture::~Texture() {
  if (glName && releaseGpu) releaseGpu(glName);
}

std::shared_ptr<Texture> Texture::LoadPNG(const std::string& path) {
  int w = 0, h = 0, n = 0;
  stbi_set_flip_vertically_on_load(1);  // rows bottom to top, as textures keep them
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  if (!data) {
    Debug::LogError("Cannot read picture '" + path + "': " + (stbi_failure_reason() ? stbi_failure_reason() : "unknown"));
    return nullptr;
  }
  std::vector<uint8_t> rgba(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  stbi_image_free(data);
  auto t = Create(w, h, std::move(rgba));
  t->name = path;
  return t;
}

Texture::Texture(int w, int h, std::vector<uint8_t> rgba, bool mipmaps)
    : width_(w), height_(h), mipmaps_(mipmaps), pixels_(std::move(rgba)) {
  // A short buffer is filled with 255, opaque white, so an empty one gives an all-white picture.
  pixels_.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 255);
}

std::shared_ptr<Texture> Texture::Create(int width, int height, std::vector<uint8_t> rgba, bool mipmaps) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  return std::shared_ptr<Texture>(new Texture(width, height, std::move(rgba), mipmaps));
}

Texture::Texture(int w, int h, bool mipmaps, PixelLoader load)
    : width_(w), height_(h), mipmaps_(mipmaps), loader_(std::move(load)) {}

std::shared_ptr<Texture> Texture::CreateDeferred(int width, int height, bool mipmaps, PixelLoader load) {
  // An empty loader would count as already loaded and leave no pixels, so this case becomes a
  // white picture instead.
  if (!load) return Create(width, height, {}, mipmaps);
  return std::shared_ptr<Texture>(new Texture(std::max(width, 1), std::max(height, 1), mipmaps, std::move(load)));
}

void Texture::WrapPixelLoader(const std::function<PixelLoader(PixelLoader)>& wrap) {
  if (loader_) loader_ = wrap(std::move(loader_));
}

void Texture::Load() const {
  PixelLoader load = std::move(loader_);
  // A moved-from std::function is left in an unspecified state, so it is emptied explicitly. This
  // comes before the call, so reads made during loading don't start another load.
  loader_ = nullptr;
  pixels_ = load();
  pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 255);
}

std::shared_ptr<Texture> Texture::Solid(const Color& c) {
  // Adding 0.5 rounds to nearest: 0.5 becomes 127.5, then 128.
  auto to8 = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return Create(1, 1, {to8(c.r), to8(c.g), to8(c.b), to8(c.a)}, false);
}

Color Texture::GetPixel(int x, int y) const {
  if (loader_) Load();
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  // Byte offset of the pixel's red: at width 4, x 1, y 2 gives (2 * 4 + 1) * 4 = 36.
  size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
  return {pixels_[i] / 255.0f, pixels_[i + 1] / 255.0f, pixels_[i + 2] / 255.0f, pixels_[i + 3] / 255.0f};
}

void Texture::SetPixels(std::vector<uint8_t> rgba) {
  loader_ = nullptr;  // the new pixels replace any still to be read
  rgba.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 255);
  pixels_ = std::move(rgba);
  gpuDirty = true;
}

bool Texture::SavePNG(const std::string& path) const {
  // Rows are kept bottom to top; PNG rows run top to bottom.
  stbi_flip_vertically_on_write(1);
  // pixels() runs a waiting loader first; the last argument is the row length in bytes.
  int ok = stbi_write_png(path.c_str(), width_, height_, 4, pixels().data(), width_ * 4);
  // The flip setting is global to stb, so it is put back for other writers.
  stbi_flip_vertically_on_write(0);
  if (!ok) Debug::LogError("Cannot write picture '" + path + "'");
  return ok != 0;
}
