/*
 * Paints the help sheets that show the controls, one for each pairing of a match type with an
 * input device. Sheets() holds the content as data: an id, the pairing, and rows that join a text
 * with a function painting its icon. RegisterInstructionPictures() registers a factory for each
 * sheet, whose painting callback creates a painter and passes it to PaintSheet() for the layout.
 * Device scenes and row icons share the same small shapes and colours, so a control looks alike in
 * both. Shapes are painted back to front, so the order of the calls decides what covers what.
 */
#include "content/pictures/Instructions.h"

#include <string>
#include <vector>

#include "content/pictures/InstructionsPainter.h"
#include "content/pictures/LazyPicture.h"
#include "platform/core/AssetRegistry.h"
#include "platform/render/Texture.h"

namespace {
// The layout numbers below are pixels on a picture of this size, with y up. Apart from the
// footer's width and centring they are fixed, so a new size means placing everything again.
constexpr int kWidth = 1024, kHeight = 576;  // 16:9, shown about 70 degrees across

const Color kText{0.95f, 0.96f, 0.98f, 1};
const Color kSubtle{0.68f, 0.75f, 0.86f, 1};
const Color kBody{0.2f, 0.25f, 0.34f, 1};
const Color kBodyEdge{0.46f, 0.54f, 0.66f, 1};
const Color kDark{0.1f, 0.12f, 0.17f, 1};
const Color kGun{1.0f, 0.74f, 0.24f, 1};       // main weapon, everywhere it appears
const Color kSecond{0.38f, 0.74f, 1.0f, 1};    // missiles and the skill
const Color kSteer{0.55f, 0.92f, 0.55f, 1};    // steering arrows
const Color kBattleAccent{1.0f, 0.62f, 0.2f, 1};
const Color kRaceAccent{0.3f, 0.86f, 1.0f, 1};

enum class Match { Battle, Race };
enum class Device { Mouse, Gamepad, Touch, Headset };

using P = InstructionsPainter;

// Replaces the alpha instead of multiplying it, so a colour that is already translucent loses its
// old value.
Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

// ---- small pieces

void Keycap(P& p, Vector2 centre, const std::string& label, const Color& edge, float width = 0) {
  // A width of 0 means the cap is fitted to its label, with 13 pixels spare on each side. Callers
  // pass a fixed width where caps must line up or match each other. The face is three stacked
  // boxes: the side showing 4 pixels below, the coloured edge, and a dark top inset by 3. The text
  // is lowered by about a third of its size because it is placed by its baseline.
  const float size = 19;
  const float w = width > 0 ? width : p.TextWidth(label, size, FontStyle::Bold) + 26;
  const Vector2 half{w * 0.5f, 22};
  p.RoundRect(centre - half - Vector2(0, 4), centre + half, 9, Color(0.05f, 0.06f, 0.09f, 1));  // the key's side
  p.RoundRect(centre - half, centre + half, 9, edge);
  p.RoundRect(centre - half + Vector2(3), centre + half - Vector2(3), 7, Color(0.16f, 0.19f, 0.26f, 1));
  p.Text(label, centre - Vector2(0, size * 0.36f), size, kText, TextAlign::Center, FontStyle::Bold);
}

// A mouse seen from above, `h` tall: a dome over the buttons, a rounder heel; a button is lit
// in `left` or `right` unless that colour is clear.
std::vector<Vector2> MouseOutline(Vector2 c, float w, float h, float grow) {
  // The two half ellipses are placed so that the outline is exactly h tall when grow is 0: the
  // dome ends at 0.08 + 0.42 = 0.5 h above the centre, and the heel's centre lies its own radius
  // of 0.3 h above the bottom edge. With h = 170 that gives 85 pixels each way. grow widens the
  // radii but leaves the centres alone, which yields an even border.
  const float split = c.y + h * 0.08f, top = h * 0.42f + grow, heel = h * 0.3f + grow, hw = w * 0.5f + grow;
  const float bottom = c.y - h * 0.5f + h * 0.3f;
  std::vector<Vector2> pts;
  constexpr int kArc = 24;
  for (int i = 0; i <= kArc; ++i) {
    const float a = Mathf::PI * static_cast<float>(i) / kArc;  // right side of the dome round to the left
    pts.push_back({c.x + std::cos(a) * hw, split + std::sin(a) * top});
  }
  // The heel carries on from the left side round to the right. The straight flanks are not listed:
  // they are the edge between the two arcs and the one that closes the polygon, so both arcs must
  // keep running in the same direction.
  for (int i = 0; i <= kArc; ++i) {
    const float a = Mathf::PI + Mathf::PI * static_cast<float>(i) / kArc;
    pts.push_back({c.x + std::cos(a) * hw, bottom + std::sin(a) * heel});
  }
  return pts;
}

void Mouse(P& p, Vector2 c, float h, const Color& left, const Color& right) {
  // split and top repeat the formulas of MouseOutline() for a grow of 0. They have to change
  // together, or the lit buttons would no longer fit the dome.
  const float w = h * 0.62f, split = c.y + h * 0.08f, top = h * 0.42f;
  p.Polygon(MouseOutline(c, w, h, 3), kBodyEdge);
  p.Polygon(MouseOutline(c, w, h, 0), kBody);
  // Fills a quarter of the dome as a fan from the point where the buttons meet, starting at the
  // angle from and turning anticlockwise. A quarter turn as the start gives the left button, 0 the
  // right one. A clear colour skips the button and leaves the body showing.
  auto button = [&](float from, const Color& col) {
    if (col.a <= 0) return;
    std::vector<Vector2> pts{{c.x, split}};
    constexpr int kArc = 12;
    for (int i = 0; i <= kArc; ++i) {
      const float a = from + 0.5f * Mathf::PI * static_cast<float>(i) / kArc;
      pts.push_back({c.x + std::cos(a) * w * 0.5f, split + std::sin(a) * top});
    }
    p.Polygon(pts, col);
  };
  button(0.5f * Mathf::PI, left);
  button(0, right);
  // The gap scales with the mouse but stays at least 2 pixels: 3.4 for the large one at h = 170,
  // while the icon at h = 50 would get only 1. The lines come after the buttons so that they cover
  // the buttons' inner edges.
  const float gap = std::max(2.0f, h * 0.02f);
  p.Line({c.x - w * 0.5f, split}, {c.x + w * 0.5f, split}, gap, kDark);
  p.Line({c.x, split}, {c.x, split + top}, gap, kDark);
  p.RoundRect({c.x - w * 0.07f, split + h * 0.08f}, {c.x + w * 0.07f, split + h * 0.24f}, w * 0.07f, kBodyEdge);
}

// Four arrows around a centre: the steering directions.
void Cross(P& p, Vector2 centre, float inner, float outer, float width, const Color& c) {
  const Vector2 dirs[4] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
  for (const Vector2& d : dirs) p.Arrow(centre + d * inner, centre + d * outer, width, c);
}

// The middle is an opaque dark ellipse and not a hole, so it hides whatever was painted behind it,
// even when c is translucent. The band is 7 pixels thick at any size, so r must stay above about
// 11.3 for the inner width, r * 0.62 - 7, to remain positive.
void Ring3D(P& p, Vector2 centre, float r, const Color& c) {
  p.Ellipse(centre, {r * 0.62f, r}, c);
  p.Ellipse(centre, {r * 0.62f - 7, r - 7}, Color(0.07f, 0.1f, 0.18f, 1));
}

void Coin(P& p, Vector2 centre, float r) {
  p.Circle(centre, r, Color(0.75f, 0.55f, 0.1f, 1));
  p.Circle(centre, r * 0.86f, Color(1.0f, 0.82f, 0.25f, 1));
  p.Polygon({centre + Vector2(-r * 0.18f, r * 0.55f), centre + Vector2(r * 0.32f, r * 0.55f),
             centre + Vector2(r * 0.02f, r * 0.05f), centre + Vector2(r * 0.3f, r * 0.05f),
             centre + Vector2(-r * 0.22f, -r * 0.6f), centre + Vector2(-r * 0.02f, -r * 0.08f),
             centre + Vector2(-r * 0.3f, -r * 0.08f)},
            Color(0.55f, 0.36f, 0.05f, 1));  // a bolt: speed
}

// A plane from above, nose up, `s` long.
void PlaneShape(P& p, Vector2 c, float s, const Color& col) {
  // The outline is given in units of s from -0.5 to 0.5, so the wingspan equals the length. The
  // points run from the nose down the right side and back up the left as a mirror image; a change
  // to one side needs its twin with x negated.
  auto at = [&](float x, float y) { return c + Vector2(x, y) * s; };
  p.Polygon({at(0, 0.5f), at(0.06f, 0.32f), at(0.06f, 0.1f), at(0.5f, -0.05f), at(0.5f, -0.14f), at(0.06f, -0.1f),
             at(0.05f, -0.34f), at(0.2f, -0.44f), at(0.2f, -0.5f), at(0, -0.46f), at(-0.2f, -0.5f), at(-0.2f, -0.44f),
             at(-0.05f, -0.34f), at(-0.06f, -0.1f), at(-0.5f, -0.14f), at(-0.5f, -0.05f), at(-0.06f, 0.1f),
             at(-0.06f, 0.32f)},
            col);
}

// The ticks cross the ring, from 12 pixels inside its outer edge to 10 outside. Those distances do
// not scale with r.
void Reticle(P& p, Vector2 c, float r, const Color& col) {
  p.Ring(c, r - 4, r, col);
  for (const Vector2 d : {Vector2(1, 0), Vector2(-1, 0), Vector2(0, 1), Vector2(0, -1)})
    p.Line(c + d * (r - 12), c + d * (r + 10), 4, col);
}

// Each tooth takes four corners: two on the outer radius, then two on the inner one. Starting half
// a step early centres the first tooth on the x axis, with corners at -5.625 and +5.625 degrees
// for 32 steps. The hub is painted dark over the teeth, not cut out.
void Gear(P& p, Vector2 c, float r, const Color& col) {
  std::vector<Vector2> teeth;
  constexpr int kTeeth = 8;
  for (int i = 0; i < kTeeth * 4; ++i) {
    const float a = 2.0f * Mathf::PI * (static_cast<float>(i) - 0.5f) / (kTeeth * 4);
    const float rr = (i % 4 < 2) ? r : r * 0.76f;
    teeth.push_back(c + Vector2(std::cos(a), std::sin(a)) * rr);
  }
  p.Polygon(teeth, col);
  p.Circle(c, r * 0.34f, kDark);
}

// A headset seen from the front, `w` wide: the visor, its face panel and the strap over the top.
void Headset(P& p, Vector2 c, float w, const Color& edge) {
  // The strap is an ellipse with a smaller dark one painted over it, which leaves a 7 pixel band.
  // The visor follows because it has to cover the lower part of both.
  const float h = w * 0.46f;
  const Vector2 half{w * 0.5f, h * 0.5f};
  p.Ellipse(c + Vector2(0, h * 0.35f), {w * 0.42f, h * 0.75f}, edge);
  p.Ellipse(c + Vector2(0, h * 0.35f), {w * 0.42f - 7, h * 0.75f - 7}, Color(0.09f, 0.12f, 0.2f, 1));
  p.RoundRect(c - half - Vector2(3), c + half + Vector2(3), h * 0.36f, edge);
  p.RoundRect(c - half, c + half, h * 0.33f, kBody);
  p.RoundRect(c - half * 0.82f, c + half * 0.82f, h * 0.25f, Color(0.13f, 0.16f, 0.24f, 1));
  p.RoundRect(c + Vector2(-half.x * 0.6f, half.y * 0.35f), c + Vector2(half.x * 0.2f, half.y * 0.55f), h * 0.05f,
              WithAlpha(kText, 0.25f));  // a glint on the panel
}

// A phone on its side, with the screen's left half marked for steering.
void Phone(P& p, Vector2 lo, Vector2 hi, bool weapons) {
  p.RoundRect(lo - Vector2(3), hi + Vector2(3), 30, kBodyEdge);
  p.RoundRect(lo, hi, 28, Color(0.06f, 0.07f, 0.1f, 1));
  // The screen is inset more at the short ends than along the long sides. From the corners
  // TouchScene() passes, (40, 150) and (470, 420), it spans (74, 166) to (436, 404) with its
  // middle at x = 255.
  const Vector2 slo = lo + Vector2(34, 16), shi = hi - Vector2(34, 16);
  p.Rect(slo, shi, Color(0.16f, 0.24f, 0.36f, 1));
  const float mid = 0.5f * (slo.x + shi.x);
  // The steering tint stops 26 pixels below the screen's top. TouchScene() writes its caption in
  // that strip, at y = 382 between 378 and 404, so the two move together.
  p.Rect(slo, {mid, shi.y - 26}, WithAlpha(kSteer, 0.16f));
  p.Rect({mid - 1.5f, slo.y}, {mid + 1.5f, shi.y}, WithAlpha(kText, 0.35f));
  const Vector2 finger{0.5f * (slo.x + mid), 0.5f * (slo.y + shi.y) - 8};
  Cross(p, finger, 30, 62, 7, kSteer);
  p.Circle(finger, 22, Color(0.96f, 0.85f, 0.72f, 1));
  p.Circle(finger, 10, Color(0.88f, 0.74f, 0.6f, 1));
  if (!weapons) return;
  // The buttons hang in a column from the top right, 62 pixels apart with a radius of 25, which
  // leaves 12 between them. On the phone drawn here their centres are at y = 358, 296 and 234.
  const float bx = shi.x - 42;
  const Color colours[3] = {kGun, kSecond, kSecond};
  for (int i = 0; i < 3; ++i) {
    const Vector2 b{bx, shi.y - 46 - 62.0f * static_cast<float>(i)};
    p.Circle(b, 25, colours[i]);
    p.Circle(b, 21, Color(0.12f, 0.15f, 0.22f, 1));
    if (i == 0) {  // a round of ammunition
      p.RoundRect(b + Vector2(-5, -11), b + Vector2(5, 6), 2, kGun);
      p.Ellipse(b + Vector2(0, 7), {5, 8}, kGun);
    } else if (i == 1) {  // a missile
      p.Rect(b + Vector2(-3, -10), b + Vector2(3, 8), kSecond);
      p.Polygon({b + Vector2(-3, 8), b + Vector2(3, 8), b + Vector2(0, 15)}, kSecond);
      p.Polygon({b + Vector2(-3, -10), b + Vector2(-9, -14), b + Vector2(-3, -3)}, kSecond);
      p.Polygon({b + Vector2(3, -10), b + Vector2(9, -14), b + Vector2(3, -3)}, kSecond);
    } else {  // the skill
      // Ten corners, 36 degrees apart, alternate between radius 14 and 6 to make five tips.
      // Starting at a quarter turn points the first tip straight up.
      std::vector<Vector2> star;
      for (int k = 0; k < 10; ++k) {
        const float a = Mathf::PI * 0.5f + Mathf::PI * static_cast<float>(k) / 5.0f;
        star.push_back(b + Vector2(std::cos(a), std::sin(a)) * (k % 2 ? 6.0f : 14.0f));
      }
      p.Polygon(star, kSecond);
    }
  }
}

// ---- the devices, large, with what each part does

void MouseScene(P& p, Match match) {
  const bool battle = match == Match::Battle;
  const Vector2 c{250, 300};
  // The arrows begin 112 pixels out, clear of the mouse, which reaches 85 up and down. A race
  // passes clear colours, so neither button is lit.
  Cross(p, c, 112, 156, 9, kSteer);
  Mouse(p, c, 170, battle ? kGun : Color::Clear(), battle ? kSecond : Color::Clear());
  p.Text("dive", c + Vector2(18, 128), 18, kSteer);
  p.Text("climb", c + Vector2(18, -142), 18, kSteer);
  p.Text("turn", c + Vector2(-134, -32), 18, kSteer, TextAlign::Center);
  p.Text("turn", c + Vector2(134, -32), 18, kSteer, TextAlign::Center);
  if (battle) {
    p.Text("guns", c + Vector2(-66, 82), 18, kGun, TextAlign::Right, FontStyle::Bold);
    p.Text("missiles", c + Vector2(66, 82), 18, kSecond, TextAlign::Left, FontStyle::Bold);
  }
}

void GamepadScene(P& p, Match match) {
  const bool battle = match == Match::Battle;
  // Parts are placed in the pad's own units around o and enlarged by s through at(). Sizes
  // multiplied by s grow with the pad, while borders, corner radii given as plain numbers and text
  // sizes stay in pixels.
  const float s = 1.45f;
  const Vector2 o{250, 300};
  auto at = [&](float x, float y) { return o + Vector2(x, y) * s; };
  // In a race the weapon controls are still drawn, but in the neutral edge colour, so the pad
  // keeps its shape and only steering and Start stand out.
  const Color gun = battle ? kGun : kBodyEdge, second = battle ? kSecond : kBodyEdge;
  // Triggers and shoulder buttons behind the body.
  p.RoundRect(at(-112, 48), at(-64, 82), 10, second);
  p.RoundRect(at(64, 48), at(112, 82), 10, gun);
  p.RoundRect(at(-124, 36), at(-52, 56), 8, second);
  p.RoundRect(at(52, 36), at(124, 56), 8, gun);
  // Both grips and the body get their border shapes first and their fills afterwards. Finishing
  // one part at a time would leave border lines running across the places where grips and body
  // overlap.
  for (float side : {-1.0f, 1.0f}) p.Ellipse(at(side * 86, -26), Vector2(50, 72) * s + Vector2(3), kBodyEdge);
  p.RoundRect(at(-132, -30) - Vector2(3), at(132, 48) + Vector2(3), 40 * s, kBodyEdge);
  for (float side : {-1.0f, 1.0f}) p.Ellipse(at(side * 86, -26), Vector2(50, 72) * s, kBody);
  p.RoundRect(at(-132, -30), at(132, 48), 40 * s, kBody);
  // Left stick, lit: it steers.
  const Vector2 stick = at(-80, 14);
  p.Circle(stick, 30 * s, kDark);
  p.Circle(stick, 22 * s, kSteer);
  p.Circle(stick, 15 * s, Color(0.3f, 0.6f, 0.32f, 1));
  Cross(p, stick, 33 * s, 50 * s, 7, kSteer);
  // D-pad and right stick, unused in flight.
  const Vector2 pad = at(-38, -28);
  p.Rect(pad - Vector2(6, 18) * s, pad + Vector2(6, 18) * s, kDark);
  p.Rect(pad - Vector2(18, 6) * s, pad + Vector2(18, 6) * s, kDark);
  p.Circle(at(40, -28), 20 * s, kDark);
  p.Circle(at(40, -28), 14 * s, Color(0.28f, 0.33f, 0.42f, 1));
  // Face buttons: A fires the guns, B the missiles.
  const Vector2 face = at(84, 14);
  // A and B take colour only in a battle, matching the letters added below; the other two face
  // buttons stay dark in both matches.
  p.Circle(face + Vector2(0, -17) * s, 10 * s, battle ? Color(0.3f, 0.8f, 0.35f, 1) : kDark);
  p.Circle(face + Vector2(17, 0) * s, 10 * s, battle ? Color(0.9f, 0.3f, 0.25f, 1) : kDark);
  p.Circle(face + Vector2(-17, 0) * s, 10 * s, kDark);
  p.Circle(face + Vector2(0, 17) * s, 10 * s, kDark);
  if (battle) {
    p.Text("A", face + Vector2(0, -17) * s - Vector2(0, 6), 16, kText, TextAlign::Center, FontStyle::Bold);
    p.Text("B", face + Vector2(17, 0) * s - Vector2(0, 6), 16, kText, TextAlign::Center, FontStyle::Bold);
  }
  // Start pauses.
  p.RoundRect(at(10, 18), at(30, 28), 5, kText);
  p.RoundRect(at(-30, 18), at(-10, 28), 5, kDark);
  p.Text("Start", at(20, 34), 15, kText, TextAlign::Center);
  p.Text("steer", stick + Vector2(0, -54 * s - 20), 18, kSteer, TextAlign::Center, FontStyle::Bold);
  if (battle) {
    p.Text("guns: RT, RB, A", at(88, 92), 18, kGun, TextAlign::Center, FontStyle::Bold);
    p.Text("missiles: LT, LB, B", at(-88, 92), 18, kSecond, TextAlign::Center, FontStyle::Bold);
  }
}

void TouchScene(P& p, Match match) {
  const bool battle = match == Match::Battle;
  Phone(p, {40, 150}, {470, 420}, battle);
  p.Text("drag to steer", {150, 382}, 18, kSteer, TextAlign::Center, FontStyle::Bold);
  if (battle) p.Text("tap to fire", {390, 120}, 18, kText, TextAlign::Center, FontStyle::Bold);
}

void HeadsetScene(P& p, Match match) {
  const bool battle = match == Match::Battle;
  const Vector2 head{170, 270};
  Cross(p, head, 100, 140, 8, kSteer);
  Headset(p, head, 150, kBodyEdge);
  p.Text("look to steer", head + Vector2(0, -168), 18, kSteer, TextAlign::Center, FontStyle::Bold);
  const Vector2 target{392, 360};
  // The line of sight, dashed.
  const Vector2 from = head + Vector2(70, 30), d = target - from;
  // Nine dashes, each about half of its ninth of the way: the first runs from 0.02 to 0.075, the
  // last ends at 0.964, just short of the target's centre. The target is painted afterwards and
  // covers the dashes where they meet, so this loop has to stay ahead of it.
  for (int i = 0; i < 9; ++i) {
    const float t0 = static_cast<float>(i) / 9.0f + 0.02f, t1 = t0 + 0.055f;
    p.Line(from + d * t0, from + d * t1, 4, WithAlpha(kText, 0.7f));
  }
  if (battle) {
    PlaneShape(p, target, 62, Color(0.85f, 0.3f, 0.25f, 1));
    Reticle(p, target, 52, kGun);
    p.Text("enemy ahead: guns fire", target + Vector2(0, -82), 17, kGun, TextAlign::Center, FontStyle::Bold);
  } else {
    Ring3D(p, target, 52, kRaceAccent);
    p.Text("next ring", target + Vector2(0, -78), 17, kRaceAccent, TextAlign::Center, FontStyle::Bold);
  }
}

// ---- the legend on the right: one row per control

struct Row {
  // Paints the icon around the given point, in pixels of the whole picture. Nothing clips it, so
  // the function itself must stay small enough for the column left of the text.
  void (*icon)(P&, Vector2);
  std::string text;
};

// The clear colour leaves the other button unlit. Mouse and key are shifted to opposite sides so
// that the pair sits around c.
void IconGunMouse(P& p, Vector2 c) {
  Mouse(p, c - Vector2(34, 0), 50, kGun, Color::Clear());
  Keycap(p, c + Vector2(24, 0), "Ctrl", kGun, 60);
}
void IconSecondMouse(P& p, Vector2 c) {
  Mouse(p, c - Vector2(34, 0), 50, Color::Clear(), kSecond);
  Keycap(p, c + Vector2(24, 0), "Alt", kSecond, 60);
}
void IconEsc(P& p, Vector2 c) { Keycap(p, c, "Esc", kBodyEdge, 64); }
// The offsets are fitted to the size of a keycap: W's side ends 4 pixels above c, exactly where
// the top of S begins, and keys 40 wide at a spacing of 44 leave 4 between them.
void IconKeys(P& p, Vector2 c) {
  Keycap(p, c + Vector2(0, 30), "W", kSteer, 40);
  Keycap(p, c + Vector2(-44, -18), "A", kSteer, 40);
  Keycap(p, c + Vector2(0, -18), "S", kSteer, 40);
  Keycap(p, c + Vector2(44, -18), "D", kSteer, 40);
}
void IconCycleKeys(P& p, Vector2 c) {
  Keycap(p, c + Vector2(-26, 0), "Tab", kSecond, 56);
  Keycap(p, c + Vector2(30, 0), "E", kSecond, 40);
}
void IconCyclePad(P& p, Vector2 c) { Keycap(p, c, "Y", kSecond, 48); }
void IconStick(P& p, Vector2 c) {
  p.Circle(c, 22, kDark);
  p.Circle(c, 16, kSteer);
  Cross(p, c, 26, 44, 5, kSteer);
}
// This and the missile icon below share one fixed width, so the two caps match although their
// labels differ in length.
void IconGunPad(P& p, Vector2 c) { Keycap(p, c, "RT  RB  A", kGun, 116); }
void IconSecondPad(P& p, Vector2 c) { Keycap(p, c, "LT  LB  B", kSecond, 116); }
void IconStart(P& p, Vector2 c) { Keycap(p, c, "Start", kBodyEdge, 84); }
void IconDrag(P& p, Vector2 c) {
  Cross(p, c, 22, 44, 5, kSteer);
  p.Circle(c, 15, Color(0.96f, 0.85f, 0.72f, 1));
}
// The same three buttons as on the phone, in the same order and colours but without their symbols.
void IconButtons(P& p, Vector2 c) {
  const Color colours[3] = {kGun, kSecond, kSecond};
  for (int i = 0; i < 3; ++i) {
    p.Circle(c + Vector2(-36.0f + 36.0f * static_cast<float>(i), 0), 15, colours[i]);
    p.Circle(c + Vector2(-36.0f + 36.0f * static_cast<float>(i), 0), 11, Color(0.12f, 0.15f, 0.22f, 1));
  }
}
void IconLook(P& p, Vector2 c) {
  Cross(p, c, 34, 50, 5, kSteer);
  Headset(p, c, 56, kBodyEdge);
}
void IconAim(P& p, Vector2 c) {
  PlaneShape(p, c, 40, Color(0.85f, 0.3f, 0.25f, 1));
  Reticle(p, c, 30, kGun);
}
// Two triangles at opposite corners outside the ring set the lock apart from the gun sight of
// IconAim().
void IconLock(P& p, Vector2 c) {
  PlaneShape(p, c, 40, Color(0.85f, 0.3f, 0.25f, 1));
  p.Ring(c, 27, 32, kSecond);
  p.Polygon({c + Vector2(-36, 36), c + Vector2(-18, 36), c + Vector2(-36, 18)}, kSecond);
  p.Polygon({c + Vector2(36, -36), c + Vector2(18, -36), c + Vector2(36, -18)}, kSecond);
}
void IconGear(P& p, Vector2 c) { Gear(p, c, 24, kBodyEdge); }
// The further ring is smaller and fainter and is painted first, so the nearer one lies on top
// where they touch.
void IconRing(P& p, Vector2 c) {
  Ring3D(p, c + Vector2(-22, 0), 26, WithAlpha(kRaceAccent, 0.45f));
  Ring3D(p, c + Vector2(12, 0), 30, kRaceAccent);
}
void IconCoin(P& p, Vector2 c) { Coin(p, c, 24); }

// The strings are plain pointers to literals, which live as long as the program, so copies of a
// sheet can be kept by the factories. A sheet built from temporary strings would break that.
struct Sheet {
  const char* id;
  Match match;
  Device device;
  const char* deviceName;
  std::vector<Row> rows;
};

const char* Goal(Match m) {
  return m == Match::Battle ? "Shoot down the other team: the first side to reach the kill goal wins."
                            : "Every lap must beat your best time to keep the race going.";
}

void PaintSheet(P& p, const Sheet& s) {
  const bool battle = s.match == Match::Battle;
  const Color accent = battle ? kBattleAccent : kRaceAccent;
  p.Gradient({0.035f, 0.05f, 0.09f, 1}, {0.09f, 0.14f, 0.25f, 1});
  // A faint panel behind the device, for depth.
  p.RoundRect({14, 104}, {490, 466}, 150, Color(0.14f, 0.2f, 0.33f, 0.35f));

  // The device name starts 26 pixels after the measured title. The size and style given to
  // TextWidth() must be the ones the title is drawn with, or the gap comes out wrong.
  const char* title = battle ? "BATTLE" : "RACE";
  p.Text(title, {56, 502}, 50, accent, TextAlign::Left, FontStyle::Bold);
  p.Text(s.deviceName, {56 + p.TextWidth(title, 50, FontStyle::Bold) + 26, 502}, 28, kSubtle);
  p.Rect({56, 478}, {968, 481}, WithAlpha(accent, 0.75f));

  switch (s.device) {
    case Device::Mouse: MouseScene(p, s.match); break;
    case Device::Gamepad: GamepadScene(p, s.match); break;
    case Device::Touch: TouchScene(p, s.match); break;
    case Device::Headset: HeadsetScene(p, s.match); break;
  }

  float y = 430;
  for (const Row& row : s.rows) {
    // The returned line count places the icon beside the middle of the text. 13.5 is half the line
    // step of 27, and 7 lifts the point from the baseline to the middle of the letters. With y =
    // 430 and two lines the icon's centre is 438 - 13.5 + 7 = 431.5.
    const int lines = p.TextBlock(row.text, {660, y + 8}, 22, 320, 27, kText);
    const float centre = y + 8 - 13.5f * static_cast<float>(lines - 1) + 7;
    row.icon(p, {580, centre});
    // A row takes 84 pixels, or 70 when the sheet has more than four rows, and more if its text
    // needs it: three lines take 27 * 3 + 30 = 111. Nothing stops the list at the footer, whose
    // top is at 78, so new rows or longer texts must leave room.
    y -= std::max(s.rows.size() > 4 ? 70.0f : 84.0f, 27.0f * static_cast<float>(lines) + 30.0f);
  }

  p.Rect({0, 0}, {static_cast<float>(kWidth), 76}, Color(0, 0, 0, 0.35f));
  p.Rect({0, 76}, {static_cast<float>(kWidth), 78}, WithAlpha(accent, 0.5f));
  p.Text(Goal(s.match), {kWidth * 0.5f, 30}, 23, kText, TextAlign::Center, FontStyle::Bold);
}

// Texts used by more than one sheet are kept here, so that battle and race word the same control
// alike. An edit changes every sheet that uses the text.
const char* kSteerKeys = "W dives, S climbs, A and D roll; the arrows too";
const char* kSteerStick = "Left stick to steer: push up to dive, pull down to climb";
const char* kSteerDrag = "Drag on the left half of the screen to steer: up to dive, down to climb";
const char* kSteerLook = "Look where you want to fly: the plane follows your view";
const char* kRings = "Fly through the rings in order";
const char* kCoins = "Speed coins raise your top speed for a moment";
const char* kSecondText = "missiles, or the special skill once it is ready";

std::vector<Sheet> Sheets() {
  // Made a std::string because a literal and a char pointer cannot be joined with +; the gamepad
  // row below needs that.
  const std::string second = kSecondText;
  return {
      {"instructions/battle_mouse", Match::Battle, Device::Mouse, "Mouse and keyboard",
       // The mouse's steering is the big picture's; the rows add the keys.
       {{IconKeys, kSteerKeys},
        {IconGunMouse, "Left button or Ctrl: guns"},
        {IconSecondMouse, "Right button or Alt: missiles, or the skill when ready"},
        {IconCycleKeys, "Tab or E: lock on the next enemy ahead"},
        {IconEsc, "Esc: pause"}}},
      {"instructions/race_mouse", Match::Race, Device::Mouse, "Mouse and keyboard",
       {{IconKeys, kSteerKeys}, {IconRing, kRings}, {IconCoin, kCoins}, {IconEsc, "Esc: pause"}}},
      {"instructions/battle_gamepad", Match::Battle, Device::Gamepad, "Gamepad",
       {{IconStick, kSteerStick},
        {IconGunPad, "Right trigger, RB or A: fire the guns"},
        {IconSecondPad, "Left trigger, LB or B: " + second},
        {IconCyclePad, "Y: lock on the next enemy ahead"},
        {IconStart, "Start: pause"}}},
      {"instructions/race_gamepad", Match::Race, Device::Gamepad, "Gamepad",
       {{IconStick, kSteerStick}, {IconRing, kRings}, {IconCoin, kCoins}, {IconStart, "Start: pause"}}},
      {"instructions/battle_touch", Match::Battle, Device::Touch, "Touch screen",
       {{IconDrag, kSteerDrag},
        {IconButtons, "Tap the buttons on the right: guns, missiles, and the special skill once it is ready"}}},
      {"instructions/race_touch", Match::Race, Device::Touch, "Touch screen",
       {{IconDrag, kSteerDrag}, {IconRing, kRings}, {IconCoin, kCoins}}},
      {"instructions/battle_vr", Match::Battle, Device::Headset, "Headset",
       {{IconLook, kSteerLook},
        {IconAim, "Keep an enemy ahead: the guns fire by themselves"},
        {IconLock, "Hold it there to lock on: missiles fire at a locked target, and the skill once it is armed"},
        {IconGear, "Look at the gear to pause"}}},
      {"instructions/race_vr", Match::Race, Device::Headset, "Headset",
       {{IconLook, kSteerLook}, {IconRing, kRings}, {IconCoin, kCoins}, {IconGear, "Look at the gear to pause"}}},
  };
}
}  // namespace

void RegisterInstructionPictures() {
  // The list is a temporary that is gone after the loop, while the factories stay registered. Each
  // lambda therefore captures its sheet by value; a reference would dangle by the time a picture
  // is asked for.
  for (const Sheet& sheet : Sheets()) {
    const std::string id = sheet.id;
    AssetRegistry<Texture>::RegisterFactory(id, [sheet] {
      // Painting is passed on as a callback instead of being done here. The size given to Make()
      // and the one given to the painter come from the same constants and must agree.
      return LazyPicture::Make(sheet.id, kWidth, kHeight, true, [sheet] {
        P p(kWidth, kHeight, Color(0.04f, 0.06f, 0.1f, 1));
        PaintSheet(p, sheet);
        return p.ToTexture();
      });
    });
  }
}
