/*
 * Paints the emblems, HUD icons, aircraft paint patterns, plane thumbnails and the desktop icon
 * from code, and registers them as textures under string ids. RegisterPictures only stores
 * factories: looking up an id makes a LazyPicture, and its first use runs the painter on a fresh
 * canvas. Painters work in 0..1 coordinates with y up and layer their shapes, so later calls cover
 * earlier ones and the order within a painter matters. The thumbnails and the desktop icon share
 * PlaneFromAbove, which projects the plane's model instead of drawing it by hand.
 */
#include "content/pictures/Pictures.h"

#include <cmath>
#include <iterator>
#include <string>

#include "content/meshes/PlaneModel.h"
#include "content/pictures/Canvas2D.h"
#include "content/pictures/DeviceIcons.h"
#include "content/pictures/LazyPicture.h"
#include "platform/core/AssetRegistry.h"
#include "platform/render/Texture.h"

namespace {
const Color kInk{0.08f, 0.08f, 0.1f, 1};
const Color kWhite{1, 1, 1, 1};
const Color kGold{1.0f, 0.8f, 0.2f, 1};
const Color kRed{0.85f, 0.15f, 0.12f, 1};
const Color kBlue{0.15f, 0.35f, 0.85f, 1};

using Painter = void (*)(Canvas2D&);

// Emblems: bold shapes with a dark outline so they read on any paint.
void Star(Canvas2D& c) {
  // The ink disc is 0.04 larger in radius than the blue one, and what still shows of it forms the
  // outline.
  c.Circle({0.5f, 0.5f}, 0.48f, kInk);
  c.Circle({0.5f, 0.5f}, 0.44f, kBlue);
  c.Star({0.5f, 0.5f}, 0.42f, 0.17f, 5, 0, kWhite);
}
void Chevron(Canvas2D& c) {
  // Draws a V pointing down, where y sets the height and grow spreads the shape for the ink layer
  // beneath. The gold V at 0.64 has its point at 0.39 and its arm ends at 0.96; the one at 0.34
  // sits 0.3 lower.
  auto chevron = [&](float y, const Color& col, float grow) {
    c.Polygon({{0.08f - grow, y + 0.1f + grow}, {0.5f, y - 0.25f - grow}, {0.92f + grow, y + 0.1f + grow},
               {0.92f + grow, y + 0.32f + grow}, {0.5f, y - 0.03f + grow}, {0.08f - grow, y + 0.32f + grow}},
              col);
  };
  chevron(0.64f, kInk, 0.03f);
  chevron(0.64f, kGold, 0);
  chevron(0.34f, kInk, 0.03f);
  chevron(0.34f, kGold, 0);
}
void Roundel(Canvas2D& c) {
  c.Circle({0.5f, 0.5f}, 0.48f, kInk);
  c.Circle({0.5f, 0.5f}, 0.45f, kBlue);
  c.Circle({0.5f, 0.5f}, 0.31f, kWhite);
  c.Circle({0.5f, 0.5f}, 0.16f, kRed);
}
void Bolt(Canvas2D& c) {
  std::vector<Vector2> bolt{{0.58f, 0.96f}, {0.2f, 0.45f}, {0.46f, 0.45f}, {0.36f, 0.04f}, {0.8f, 0.58f}, {0.54f, 0.58f}};
  std::vector<Vector2> outline;
  outline.reserve(bolt.size());
  // Scaling about the picture's centre makes the ink copy, so the rim is thicker far from the
  // middle. The top point moves from 0.96 to about 0.997, which leaves hardly any room for a
  // larger factor.
  for (auto p : bolt) outline.push_back(Vector2(0.5f) + (p - Vector2(0.5f)) * 1.08f);
  c.Polygon(outline, kInk);
  c.Polygon(bolt, kGold);
}
void Wings(Canvas2D& c) {
  // The sign mirrors one wing into the other. Its three feathers get shorter going down, 0.42,
  // 0.33 and 0.24, and the discs drawn last hide their roots.
  for (float s : {-1.0f, 1.0f}) {
    for (int i = 0; i < 3; ++i) {
      float y = 0.62f - 0.1f * static_cast<float>(i);
      float len = 0.42f - 0.09f * static_cast<float>(i);
      c.Polygon({{0.5f + s * 0.1f, y + 0.02f}, {0.5f + s * (0.1f + len), y + 0.12f}, {0.5f + s * (0.1f + len * 0.8f), y - 0.05f},
                 {0.5f + s * 0.1f, y - 0.08f}},
                i % 2 ? kWhite : kInk);
    }
  }
  c.Circle({0.5f, 0.55f}, 0.13f, kInk);
  c.Circle({0.5f, 0.55f}, 0.1f, kRed);
}
void Crown(Canvas2D& c) {
  std::vector<Vector2> crown{{0.12f, 0.22f}, {0.88f, 0.22f}, {0.92f, 0.72f}, {0.7f, 0.48f}, {0.5f, 0.82f}, {0.3f, 0.48f}, {0.08f, 0.72f}};
  std::vector<Vector2> outline;
  outline.reserve(crown.size());
  for (auto p : crown) outline.push_back(Vector2(0.5f) + (p - Vector2(0.5f)) * 1.1f);
  c.Polygon(outline, kInk);
  c.Polygon(crown, kGold);
  // The comparison with 0.5f is exact because x comes straight from the list. It lifts the middle
  // jewel to the taller point of the crown.
  for (float x : {0.08f, 0.5f, 0.92f}) c.Circle({x, x == 0.5f ? 0.85f : 0.75f}, 0.05f, kRed);
}
void Diamond(Canvas2D& c) {
  c.Polygon({{0.5f, 0.98f}, {0.95f, 0.5f}, {0.5f, 0.02f}, {0.05f, 0.5f}}, kInk);
  c.Polygon({{0.5f, 0.92f}, {0.89f, 0.5f}, {0.5f, 0.08f}, {0.11f, 0.5f}}, kRed);
  c.Polygon({{0.5f, 0.75f}, {0.72f, 0.5f}, {0.5f, 0.25f}, {0.28f, 0.5f}}, kWhite);
}
void Flame(Canvas2D& c) {
  auto flame = [&](float scale, const Color& col) {
    std::vector<Vector2> pts;
    for (int i = 0; i <= 40; ++i) {
      float t = static_cast<float>(i) / 40.0f * 2.0f * Mathf::PI;
      // The sine of three times the angle gives the outline three bulges. At the top it is at its
      // lowest, so for scale 1 the radius there is 0.24, and the lift of 0.25 carries the tip to
      // 0.4 + 0.24 + 0.25 = 0.89.
      float r = 0.32f * (1.0f + 0.25f * std::sin(t * 3.0f)) * scale;
      // Pull the top into a tongue of flame.
      float lift = std::max(0.0f, std::sin(t)) * 0.25f * scale;
      pts.push_back({0.5f + std::cos(t) * r * 0.8f, 0.4f + std::sin(t) * r + lift});
    }
    c.Polygon(pts, col);
  };
  // All three layers scale about (0.5, 0.4), so they nest from the ink rim to the gold core and
  // must be drawn from largest to smallest.
  flame(1.1f, kInk);
  flame(1.0f, Color(0.95f, 0.35f, 0.08f, 1));
  flame(0.6f, kGold);
}

// Icons: white on transparent so the HUD can tint them.
void Gun(Canvas2D& c) {
  c.Rect({0.1f, 0.5f}, {0.9f, 0.62f}, kWhite);     // barrel
  c.Rect({0.1f, 0.38f}, {0.55f, 0.66f}, kWhite);   // receiver
  c.Polygon({{0.18f, 0.4f}, {0.34f, 0.4f}, {0.28f, 0.12f}, {0.12f, 0.12f}}, kWhite);  // grip
  for (int i = 0; i < 3; ++i) c.Circle({0.7f + 0.07f * static_cast<float>(i), 0.76f}, 0.025f, kWhite);  // tracer dots
}
void Missile(Canvas2D& c) {
  c.Rect({0.18f, 0.44f}, {0.74f, 0.56f}, kWhite);
  c.Polygon({{0.74f, 0.44f}, {0.92f, 0.5f}, {0.74f, 0.56f}}, kWhite);  // nose
  c.Polygon({{0.18f, 0.56f}, {0.3f, 0.56f}, {0.18f, 0.72f}, {0.1f, 0.72f}}, kWhite);
  c.Polygon({{0.18f, 0.44f}, {0.3f, 0.44f}, {0.18f, 0.28f}, {0.1f, 0.28f}}, kWhite);
  c.Polygon({{0.05f, 0.47f}, {0.16f, 0.47f}, {0.16f, 0.53f}, {0.05f, 0.53f}}, Color(1, 1, 1, 0.5f));  // exhaust
}
void Cluster(Canvas2D& c) {
  c.Circle({0.5f, 0.62f}, 0.2f, kWhite);
  c.Rect({0.46f, 0.78f}, {0.54f, 0.9f}, kWhite);
  for (int i = 0; i < 5; ++i) {
    // The angles run from 207 to 333 degrees in even steps, which spreads the five dots evenly
    // about straight down.
    float a = Mathf::PI * (1.15f + 0.175f * static_cast<float>(i));
    c.Circle({0.5f + std::cos(a) * 0.34f, 0.45f + std::sin(a) * 0.34f}, 0.06f, kWhite);
  }
}
void SkillBoost(Canvas2D& c) {
  for (int i = 0; i < 2; ++i) {
    float x = 0.2f + 0.3f * static_cast<float>(i);
    c.Polygon({{x, 0.2f}, {x + 0.3f, 0.5f}, {x, 0.8f}, {x + 0.1f, 0.5f}}, kWhite);
  }
}
void SkillShield(Canvas2D& c) {
  c.Polygon({{0.5f, 0.92f}, {0.85f, 0.78f}, {0.8f, 0.4f}, {0.5f, 0.08f}, {0.2f, 0.4f}, {0.15f, 0.78f}}, kWhite);
  c.Polygon({{0.5f, 0.8f}, {0.72f, 0.7f}, {0.68f, 0.42f}, {0.5f, 0.2f}}, Color(1, 1, 1, 0.45f));
}
void SkillStealth(Canvas2D& c) {
  c.Ring({0.5f, 0.5f}, 0.3f, 0.42f, kWhite);
  // This ring ends at 0.2 and the outer one starts at 0.3, so its translucent white lies on clear
  // canvas and looks fainter. Where they overlapped, it would vanish into the solid white.
  c.Ring({0.5f, 0.5f}, 0.12f, 0.2f, Color(1, 1, 1, 0.6f));
  c.Polygon({{0.12f, 0.82f}, {0.18f, 0.88f}, {0.88f, 0.18f}, {0.82f, 0.12f}}, kWhite);
}
void SkillClimb(Canvas2D& c) {
  c.Polygon({{0.5f, 0.92f}, {0.85f, 0.55f}, {0.62f, 0.55f}, {0.62f, 0.1f}, {0.38f, 0.1f}, {0.38f, 0.55f}, {0.15f, 0.55f}},
            kWhite);
}
void SkillClaw(Canvas2D& c) {
  // Three raking slashes, thick at the top and tapering to a point.
  for (int i = 0; i < 3; ++i) {
    float x = 0.22f + 0.22f * static_cast<float>(i);
    c.Polygon({{x, 0.9f}, {x + 0.14f, 0.9f}, {x + 0.2f, 0.1f}}, kWhite);
  }
}
void SkillHawg(Canvas2D& c) {
  // A fan of tracer streaks leaving a muzzle on the left.
  for (int i = 0; i < 5; ++i) {
    // The five streaks fan from -0.4 to 0.4 radians about the horizontal. The middle one runs from
    // x 0.34 to 0.94, and each widens from 0.05 to 0.08 on the way out.
    float a = (-0.4f + 0.2f * static_cast<float>(i));
    Vector2 d{std::cos(a), std::sin(a)};
    Vector2 n{-d.y, d.x};
    Vector2 from = Vector2(0.16f, 0.5f) + d * 0.18f, to = Vector2(0.16f, 0.5f) + d * 0.78f;
    c.Polygon({from + n * 0.025f, to + n * 0.04f, to - n * 0.04f, from - n * 0.025f}, kWhite);
  }
  c.Circle({0.14f, 0.5f}, 0.1f, kWhite);
}
void SkillFreeze(Canvas2D& c) {
  // A snowflake: six spokes, each with a pair of barbs.
  for (int i = 0; i < 6; ++i) {
    // The added quarter turn points the first spoke straight up; the others follow at 60 degree
    // steps.
    float a = Mathf::PI / 3.0f * static_cast<float>(i) + Mathf::PI / 2.0f;
    Vector2 d{std::cos(a), std::sin(a)};
    Vector2 n{-d.y, d.x};
    Vector2 o{0.5f, 0.5f};
    c.Polygon({o + n * 0.035f, o + d * 0.44f + n * 0.035f, o + d * 0.44f - n * 0.035f, o - n * 0.035f}, kWhite);
    for (float s : {-1.0f, 1.0f}) {
      Vector2 base = o + d * 0.28f;
      // Leans the barb outwards along the spoke, while s puts one on either side of it.
      Vector2 tip = base + (d * 0.1f + n * (0.13f * s));
      c.Polygon({base + d * 0.04f, tip, base - d * 0.04f}, kWhite);
    }
  }
}
void SkillDive(Canvas2D& c) {
  // An arrow plunging down to the right, with a strike flash at its head.
  c.Polygon({{0.12f, 0.82f}, {0.24f, 0.9f}, {0.66f, 0.4f}, {0.55f, 0.32f}}, kWhite);
  c.Polygon({{0.42f, 0.24f}, {0.86f, 0.12f}, {0.76f, 0.56f}}, kWhite);
  c.Star({0.82f, 0.16f}, 0.14f, 0.05f, 4, 45, Color(1, 1, 1, 0.6f));
}

// Paint patterns, in the model's top-down paint UVs (u across the span, v nose to tail is
// v = 1 at the nose). Light areas take the paint colour, darker ones keep their shade.
const Color kPaintBase{1, 1, 1, 1};
const Color kPaintDark{0.3f, 0.3f, 0.32f, 1};
const Color kPaintMid{0.62f, 0.62f, 0.6f, 1};
void PaintSolid(Canvas2D& c) { c.Rect({0, 0}, {1, 1}, kPaintBase); }
void PaintStripes(Canvas2D& c) {
  c.Rect({0, 0}, {1, 1}, kPaintBase);
  // The stripes must stay mirrored about u = 0.5, the spine. Each is 0.03 wide and they leave a
  // gap of 0.03 between them.
  c.Rect({0.455f, 0}, {0.485f, 1}, kPaintDark);  // twin racing stripes down the spine
  c.Rect({0.515f, 0}, {0.545f, 1}, kPaintDark);
  for (float x : {0.2f, 0.8f}) c.Rect({x - 0.012f, 0.3f}, {x + 0.012f, 0.62f}, kPaintDark);  // wing bands
}
void PaintCamo(Canvas2D& c) {
  c.Rect({0, 0}, {1, 1}, kPaintBase);
  // Fixed blotches: the same camouflage every run.
  const float blobs[][3] = {{0.12f, 0.2f, 0.09f}, {0.3f, 0.55f, 0.11f}, {0.55f, 0.3f, 0.1f}, {0.78f, 0.62f, 0.12f},
                            {0.9f, 0.18f, 0.08f}, {0.45f, 0.82f, 0.1f}, {0.7f, 0.9f, 0.07f}, {0.2f, 0.85f, 0.08f}};
  for (size_t i = 0; i < std::size(blobs); ++i) {
    const auto& b = blobs[i];
    c.Circle({b[0], b[1]}, b[2], i % 2 ? kPaintDark : kPaintMid);
    // A smaller circle of the same shade, shifted outwards in u and towards the tail, breaks up
    // the round shape. The first blotch, radius 0.09 at (0.12, 0.2), gets one of radius 0.063 at
    // (0.183, 0.164).
    c.Circle({b[0] + b[2] * 0.7f, b[1] - b[2] * 0.4f}, b[2] * 0.7f, i % 2 ? kPaintDark : kPaintMid);
  }
}
void PaintCheckers(Canvas2D& c) {
  c.Rect({0, 0}, {1, 1}, kPaintBase);
  // Of the 16 by 16 cells, only the three outer columns on either side and the top three rows, v
  // above 0.8125, take dark squares.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      if ((x + y) % 2 == 0 && (x < 3 || x > 12 || y > 12))  // wing tips and nose
        c.Rect({x / 16.0f, y / 16.0f}, {(x + 1) / 16.0f, (y + 1) / 16.0f}, kPaintDark);
}
void PaintTwoTone(Canvas2D& c) {
  c.Rect({0, 0}, {1, 1}, kPaintBase);
  c.Polygon({{0, 0}, {1, 0}, {1, 0.35f}, {0.5f, 0.55f}, {0, 0.35f}}, kPaintMid);  // tail half in a second shade
  c.Rect({0, 0.53f}, {1, 0.56f}, kPaintDark);
}

// Work is put off twice: the factory runs at lookup and the painter at first use. The size and the
// mipmap flag given to LazyPicture must match the painted canvas, or the picture stays white, so
// both sizes come from the same variable. The painter is a plain function pointer, so the lambdas
// can keep it without owning anything.
void Register(const std::string& id, int size, Painter paint) {
  AssetRegistry<Texture>::RegisterFactory(id, [id, size, paint] {
    return LazyPicture::Make(id, size, size, true, [size, paint] {
      Canvas2D canvas(size, size);
      paint(canvas);
      return canvas.ToTexture();
    });
  });
}

// A plane seen from above: its faces flattened onto the x-z plane, lit from the top, nose
// turned `turn` radians anticlockwise from straight up, `scale` picture widths per model unit.
void PlaneFromAbove(Canvas2D& canvas, PlaneStyle style, Vector2 centre, float scale, float turn) {
  // The model is built anew for each painting and dropped afterwards; the lambda below refers to
  // it and must not outlive this call.
  MeshData m = BuildPlaneModel(style);
  const float c = std::cos(turn), s = std::sin(turn);
  // Three indices make a triangle, and the bound skips an incomplete one at the end. There is no
  // depth test, so the order of faces in the model decides which one covers another.
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const Vector3& n = m.normals[m.indices[i]];
    if (n.y <= 0.05f) continue;  // faces seen from above only
    // Rotates model x and z by turn, then scales and moves them. The nose points along +z, so a
    // turn of -0.7854 sends it towards (0.707, 0.707), the upper right.
    auto flat = [&](uint32_t k) {
      const Vector3& p = m.positions[k];
      return Vector2(centre.x + (p.x * c - p.z * s) * scale, centre.y + (p.x * s + p.z * c) * scale);
    };
    // Colour and normal come from the triangle's first corner and serve the whole face. An alpha
    // above 0.5 selects a pale grey shaded by how far the face looks up, from about 0.57 to full
    // brightness; other faces keep their own colour unshaded.
    const Color& base = m.colors[m.indices[i]];
    float light = 0.55f + 0.45f * n.y;
    Color col = base.a > 0.5f ? Color(0.9f * light, 0.92f * light, 0.95f * light, 1) : Color(base.r, base.g, base.b, 1);
    canvas.Triangle(flat(m.indices[i]), flat(m.indices[i + 1]), flat(m.indices[i + 2]), col);
  }
}

void RegisterThumbnail(const std::string& id, PlaneStyle style) {
  AssetRegistry<Texture>::RegisterFactory(id, [id, style] {
    return LazyPicture::Make(id, 128, 128, true, [style] {
      // Unlike the icons, a thumbnail has an opaque background. The faint ring goes down before
      // the plane, so the wings pass over it.
      Canvas2D canvas(128, 128, Color(0.1f, 0.16f, 0.25f, 1.0f));
      canvas.Ring({0.5f, 0.5f}, 0.44f, 0.47f, Color(1, 1, 1, 0.25f));
      // Model units to picture: the widest wingspan fits.
      PlaneFromAbove(canvas, style, {0.5f, 0.5f}, 1.0f / 12.0f, 0);
      return canvas.ToTexture();
    });
  });
}

// The desktop icon: a fighter climbing across a sky disc to the upper right, a contrail
// behind each wingtip, all inside the disc.
void AppIcon(Canvas2D& c) {
  // The plane sits off centre towards the upper right, which leaves room in the disc for the
  // trails behind it.
  const Vector2 centre(0.6f, 0.6f);
  c.Circle({0.5f, 0.5f}, 0.48f, Color(0.1f, 0.3f, 0.62f, 1));
  c.Circle({0.5f, 0.5f}, 0.44f, Color(0.2f, 0.48f, 0.85f, 1));
  c.Ring({0.5f, 0.5f}, 0.455f, 0.48f, Color(1, 1, 1, 0.85f));
  const Vector2 along(0.7071f, 0.7071f);  // the flight path, towards the upper right
  // The flight direction turned a quarter anticlockwise, so side 1 is the plane's left and -1 its
  // right.
  const Vector2 across(-along.y, along.x);
  for (float side : {-1.0f, 1.0f}) {
    const Vector2 root = centre - along * 0.03f + across * (0.27f * side);
    const Vector2 tail = centre - along * 0.4f + across * (0.27f * side);
    // Thin at the wingtip, spreading as it ages.
    c.Polygon({tail - across * 0.03f, tail + across * 0.03f, root + across * 0.008f, root - across * 0.008f},
              Color(1, 1, 1, 0.9f));
  }
  // Drawn after the contrails so that the plane covers their inner ends. The turn is 45 degrees
  // clockwise and must agree with the direction in along; at this scale the trails' offset of 0.27
  // equals 4.32 model units.
  PlaneFromAbove(c, PlaneStyle::Fighter, centre, 1.0f / 16.0f, -0.7854f);
}
}  // namespace

// Ids are plain strings that lookups must match exactly, and the number is the side of the square
// picture in pixels. The single-colour paint makes do with 64, while the patterned ones get 256.
void RegisterPictures() {
  RegisterDeviceIcons();
  Register("paint/solid", 64, PaintSolid);
  Register("paint/stripes", 256, PaintStripes);
  Register("paint/camo", 256, PaintCamo);
  Register("paint/checkers", 256, PaintCheckers);
  Register("paint/twotone", 256, PaintTwoTone);
  Register("decal/star", 128, Star);
  Register("decal/chevron", 128, Chevron);
  Register("decal/roundel", 128, Roundel);
  Register("decal/lightning_bolt", 128, Bolt);
  Register("decal/wings", 128, Wings);
  Register("decal/crown", 128, Crown);
  Register("decal/diamond", 128, Diamond);
  Register("decal/flame", 128, Flame);
  Register("icon/gun", 64, Gun);
  Register("icon/missile", 64, Missile);
  Register("icon/cluster", 64, Cluster);
  Register("icon/skill_kestrel", 64, SkillBoost);
  Register("icon/skill_bulwark", 64, SkillShield);
  Register("icon/skill_stiletto", 64, SkillFreeze);
  Register("icon/skill_heron", 64, SkillClimb);
  Register("icon/skill_anvil", 64, SkillClaw);
  Register("icon/skill_boar", 64, SkillHawg);
  Register("icon/skill_gannet", 64, SkillDive);
  Register("icon/skill_wraith", 64, SkillStealth);
  Register("icon/contrail", 256, AppIcon);
  // The eight names after "thumb/" are the same ones that follow "icon/skill_" above, so renaming
  // one means changing both lists.
  RegisterThumbnail("thumb/kestrel", PlaneStyle::Fighter);
  RegisterThumbnail("thumb/bulwark", PlaneStyle::Gunship);
  RegisterThumbnail("thumb/stiletto", PlaneStyle::Delta);
  RegisterThumbnail("thumb/heron", PlaneStyle::TwinBoom);
  RegisterThumbnail("thumb/anvil", PlaneStyle::Rammer);
  RegisterThumbnail("thumb/boar", PlaneStyle::Attacker);
  RegisterThumbnail("thumb/gannet", PlaneStyle::Diver);
  RegisterThumbnail("thumb/wraith", PlaneStyle::FlyingWing);
}
