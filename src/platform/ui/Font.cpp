/*
 * Loads the regular and bold faces on first use, measures UTF-8 text with them and builds glyph
 * atlases. Text is decoded by NextCodepoint, and Shown maps whatever lies outside the atlas range
 * to '?', so measuring and drawing agree on the glyph. Metrics stay in font units and are scaled
 * per call, while atlases are rasterised once per pixel size and cached in the font.
 */
#include "platform/ui/Font.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

#include <stb/stb_truetype.h>

#include "platform/core/Debug.h"
#include "platform/render/Texture.h"

namespace {
constexpr const char* kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr int kMaxAtlasSide = 4096;

// The tried flags make a failed load final: later calls return null without reading the file or
// logging again.
struct Faces {
  std::unique_ptr<Font> regular, bold;
  bool triedRegular = false, triedBold = false;
};
Faces& Loaded() {
  static Faces faces;
  return faces;
}
}  // namespace

struct Font::Impl {
  // The font info points into these bytes, so they must stay alive and unmoved as long as it is
  // used.
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  int ascent = 0, descent = 0, lineGap = 0;  // font units; descent is negative
  std::array<int, FontAtlas::kCount> glyphIndex{};
  std::array<int, FontAtlas::kCount> advance{};  // font units
};

const Glyph& FontAtlas::Get(uint32_t codepoint) const { return glyphs[Font::Shown(codepoint) - kFirst]; }

Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() = default;

Font* Font::Get(FontStyle style) {
  Faces& f = Loaded();
  const bool bold = style == FontStyle::Bold;
  std::unique_ptr<Font>& slot = bold ? f.bold : f.regular;
  bool& tried = bold ? f.triedBold : f.triedRegular;
  if (!slot && !tried) {
    tried = true;
    slot = Load(bold ? kBold : kRegular);
  }
  return slot.get();
}

std::unique_ptr<Font> Font::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::unique_ptr<Font> font(new Font());
  Impl& m = *font->impl_;
  if (in) m.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // A file that is missing or empty leaves no data and takes the same error path as a malformed
  // one.
  const int offset = m.data.empty() ? -1 : stbtt_GetFontOffsetForIndex(m.data.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&m.info, m.data.data(), offset)) {
    Debug::LogError("Cannot read font '" + path + "' (install fonts-dejavu-core)");
    return nullptr;
  }
  stbtt_GetFontVMetrics(&m.info, &m.ascent, &m.descent, &m.lineGap);
  for (uint32_t i = 0; i < FontAtlas::kCount; ++i) {
    m.glyphIndex[i] = stbtt_FindGlyphIndex(&m.info, static_cast<int>(FontAtlas::kFirst + i));
    int lsb = 0;
    stbtt_GetGlyphHMetrics(&m.info, m.glyphIndex[i], &m.advance[i], &lsb);
  }
  return font;
}

// Atlases are shared pointers, so one still held elsewhere survives; the next Atlas call for that
// size builds a new one.
void Font::ClearAtlases() {
  Faces& f = Loaded();
  if (f.regular) f.regular->atlases_.clear();
  if (f.bold) f.bold->atlases_.clear();
}

uint32_t Font::Shown(uint32_t codepoint) {
  return codepoint >= FontAtlas::kFirst && codepoint < FontAtlas::kFirst + FontAtlas::kCount ? codepoint : '?';
}

// Needs i < s.size() and moves i past what it read. Bytes C3 A9 give (0x03 << 6) | 0x29 = 0xE9. A
// broken sequence yields '?' and leaves i on the offending byte, which is decoded next as a fresh
// lead.
uint32_t Font::NextCodepoint(std::string_view s, size_t& i) {
  const auto lead = static_cast<uint8_t>(s[i++]);
  if (lead < 0x80) return lead;
  const int extra = (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : 0;
  if (extra == 0) return '?';  // a stray continuation byte or an invalid lead
  // Keeps the lead's payload bits: masks 0x1F, 0x0F and 0x07 for one, two and three extra bytes.
  uint32_t cp = lead & (0x3Fu >> extra);
  for (int k = 0; k < extra; ++k) {
    if (i >= s.size() || (static_cast<uint8_t>(s[i]) & 0xC0) != 0x80) return '?';
    cp = (cp << 6) | (static_cast<uint8_t>(s[i++]) & 0x3Fu);
  }
  return cp;
}

float Font::Scale(float size) const { return stbtt_ScaleForMappingEmToPixels(&impl_->info, size); }
float Font::Ascent(float size) const { return static_cast<float>(impl_->ascent) * Scale(size); }
// The stored descent is negative; the sign is flipped so callers get a distance below the
// baseline.
float Font::Descent(float size) const { return static_cast<float>(-impl_->descent) * Scale(size); }
float Font::LineHeight(float size) const {
  return static_cast<float>(impl_->ascent - impl_->descent + impl_->lineGap) * Scale(size);
}

float Font::Advance(uint32_t codepoint, float size) const {
  return static_cast<float>(impl_->advance[Shown(codepoint) - FontAtlas::kFirst]) * Scale(size);
}

float Font::Kerning(uint32_t left, uint32_t right, float size) const {
  const int a = impl_->glyphIndex[Shown(left) - FontAtlas::kFirst];
  const int b = impl_->glyphIndex[Shown(right) - FontAtlas::kFirst];
  return static_cast<float>(stbtt_GetGlyphKernAdvance(&impl_->info, a, b)) * Scale(size);
}

// Adds advances plus the kerning of each neighbouring pair; zero in previous means there is no
// left neighbour yet. Line breaks get no special treatment and measure as '?'.
float Font::MeasureWidth(std::string_view utf8, float size) const {
  float width = 0;
  uint32_t previous = 0;
  for (size_t i = 0; i < utf8.size();) {
    const uint32_t cp = NextCodepoint(utf8, i);
    if (previous) width += Kerning(previous, cp, size);
    width += Advance(cp, size);
    previous = cp;
  }
  return width;
}

std::shared_ptr<FontAtlas> Font::Atlas(int pixelSize) {
  // Clamped before the lookup, so sizes of zero and below share the atlas for 1.
  pixelSize = std::max(pixelSize, 1);
  if (auto it = atlases_.find(pixelSize); it != atlases_.end()) return it->second;

  auto atlas = std::make_shared<FontAtlas>();
  atlas->pixelSize = pixelSize;
  std::array<stbtt_packedchar, FontAtlas::kCount> packed{};
  std::vector<unsigned char> coverage;
  int w = 256, h = 256;
  for (;;) {
    coverage.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    stbtt_pack_context pc;
    bool ok = stbtt_PackBegin(&pc, coverage.data(), w, h, 0, 1, nullptr) != 0;
    // STBTT_POINT_SIZE makes the size mean the em, as Scale does; a plain number would mean ascent
    // to descent, and glyphs would not match their advances.
    ok = ok && stbtt_PackFontRange(&pc, impl_->data.data(), 0, STBTT_POINT_SIZE(static_cast<float>(pixelSize)),
                                   static_cast<int>(FontAtlas::kFirst), static_cast<int>(FontAtlas::kCount),
                                   packed.data()) != 0;
    stbtt_PackEnd(&pc);
    // Each failed attempt doubles the smaller side and packs afresh: 256x256, 512x256, 512x512, up
    // to 4096x4096.
    if (ok || (w >= kMaxAtlasSide && h >= kMaxAtlasSide)) break;
    (w <= h ? w : h) *= 2;
  }

  // The packer writes rows top down; textures keep them bottom up.
  std::vector<uint8_t> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 255);
  // Colour stays white and coverage goes into alpha. At height 256, packed row 0 lands in texture
  // row 255.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      rgba[(static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4 + 3] =
          coverage[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
  atlas->texture = Texture::Create(w, h, std::move(rgba), false);
  atlas->texture->name = "font atlas " + std::to_string(pixelSize);

  for (uint32_t i = 0; i < FontAtlas::kCount; ++i) {
    stbtt_aligned_quad q;
    float x = 0, y = 0;
    stbtt_GetPackedQuad(packed.data(), w, h, static_cast<int>(i), &x, &y, &q, 0);
    // The packer's y points down, so edges are negated and swapped: y0 = -10, y1 = 2 become -2 and
    // 10. The texture rows were flipped, hence 1 - t.
    atlas->glyphs[i] = {q.x0, -q.y1, q.x1, -q.y0, q.s0, 1 - q.t1, q.s1, 1 - q.t0};
  }
  atlases_.emplace(pixelSize, atlas);
  return atlas;
}
