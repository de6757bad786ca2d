// TrueType fonts for UI text: metrics for layout, and glyph atlases baked into textures, one
// per pixel size, made on first use. Sizes are em sizes: a 32-pixel font's em square is 32
// canvas units high. Covers Latin-1 (U+0020..U+00FF); other characters show as '?'.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

class Texture;

enum class FontStyle { Normal, Bold };

// One glyph of an atlas: its box from the pen position on the baseline (y up), and where it
// lies in the atlas texture (v up, as textures keep their rows).
struct Glyph {
  float x0, y0, x1, y1;
  float u0, v0, u1, v1;
};

struct FontAtlas {
  static constexpr uint32_t kFirst = 32, kCount = 224;
  int pixelSize = 0;
  std::shared_ptr<Texture> texture;  // white, with the coverage in alpha
  std::array<Glyph, kCount> glyphs{};
  const Glyph& Get(uint32_t codepoint) const;
};

class Font {
 public:
  // DejaVu Sans (or its bold face) from the system's fonts; none (with a logged error, once)
  // when the file cannot be read.
  static Font* Get(FontStyle style);
  static std::unique_ptr<Font> Load(const std::string& path);
  // Drops every baked atlas, so that their textures die with the engine that drew them.
  static void ClearAtlases();
  ~Font();

  float Ascent(float size) const;   // above the baseline
  float Descent(float size) const;  // below the baseline, positive
  float LineHeight(float size) const;  // baseline to baseline
  float Advance(uint32_t codepoint, float size) const;
  float Kerning(uint32_t left, uint32_t right, float size) const;
  // Width of one line: advances plus kerning, no wrapping.
  float MeasureWidth(std::string_view utf8, float size) const;
  std::shared_ptr<FontAtlas> Atlas(int pixelSize);

  // Decodes the code point at `i` and moves `i` past it; malformed bytes read as '?'.
  static uint32_t NextCodepoint(std::string_view s, size_t& i);
  // The code point a character is drawn and measured as.
  static uint32_t Shown(uint32_t codepoint);

 private:
  struct Impl;
  Font();
  float Scale(float size) const;
  std::unique_ptr<Impl> impl_;
  std::map<int, std::shared_ptr<FontAtlas>> atlases_;
};
