/*
 * Assembles the mesh of one plane style from tapered boxes, wings, fins, tubes and plain boxes.
 * BuildPlaneModel picks the function for the style, which feeds a single MeshBuilder, and then
 * moves the finished arrays out. The builder's colour, decal flag and transform stay in force
 * until changed, so the order of calls matters: Canopy leaves the colour on glass, Wings leaves it
 * on paint with decals off, and functions that shift parts put the identity transform back. Where
 * one painted hull box follows another, both use the same size and offset at the joint, so the
 * skin has no step there.
 */
#include "content/meshes/PlaneModel.h"

namespace {
const Color kPaint{1, 1, 1, 1};              // tinted by the paint
const Color kGlass{0.12f, 0.2f, 0.3f, 0};    // canopy
const Color kMetal{0.35f, 0.36f, 0.38f, 0};  // engines, exhausts, spinners

// The glass is two boxes: a cabin from z0 to z1, and a windscreen sloping down over the next 0.9,
// so the canopy really ends at z1 + 0.9. The cabin's centre line is raised by half its height at
// both ends, which keeps its underside level at y. With height 0.7 the rear is 0.42 high and
// raised by 0.21.
void Canopy(MeshBuilder& b, float z0, float z1, float y, float width, float height) {
  b.SetColor(kGlass);
  b.AddTaperedBox(z0, {width * 0.7f, height * 0.6f}, y + height * 0.3f, z1, {width * 0.5f, height * 0.4f},
                  y + height * 0.2f);
  b.AddTaperedBox(z1, {width * 0.5f, height * 0.4f}, y + height * 0.2f, z1 + 0.9f, {width * 0.2f, 0.1f}, y);
}

// Adds the main wings as a mirrored pair, the only wing panels here that carry the emblem. It sets
// the paint colour itself, so it can follow Canopy directly, but metal parts after it need their
// colour set again.
void Wings(MeshBuilder& b, float root, float lead0, float trail0, float span, float lead1, float trail1, float t,
           float rise, float y) {
  b.SetColor(kPaint);
  b.SetDecal(true);
  b.AddWing(root, lead0, trail0, span, lead1, trail1, t, rise, y);
  // Only the two x values change sign; chords, rise and height are shared, so an edit to one side
  // cannot leave the other behind.
  b.AddWing(-root, lead0, trail0, -span, lead1, trail1, t, rise, y);
  b.SetDecal(false);
}

void Fighter(MeshBuilder& b) {
  b.SetColor(kPaint);
  b.AddTaperedBox(-4.0f, {0.35f, 0.45f}, 0.25f, -1.0f, {0.9f, 1.0f}, 0.0f);  // tail cone
  b.AddTaperedBox(-1.0f, {0.9f, 1.0f}, 0.0f, 2.4f, {1.0f, 1.0f}, 0.0f);      // body
  b.AddTaperedBox(2.4f, {1.0f, 1.0f}, 0.0f, 3.6f, {0.6f, 0.6f}, -0.05f);     // nose
  b.SetColor(kMetal);
  b.AddTube(0, -0.05f, 3.6f, 0.28f, 4.1f, 0.05f, 8);  // spinner
  b.AddBox({0, -0.05f, 4.05f}, {2.4f, 0.18f, 0.05f});  // propeller
  // The body's top is at 0.5, so a canopy base at 0.45 is sunk 0.05 into it and leaves no gap.
  Canopy(b, -0.2f, 1.0f, 0.45f, 0.8f, 0.7f);
  Wings(b, 0.45f, 1.4f, -0.2f, 4.2f, 0.7f, -0.1f, 0.16f, 0.25f, -0.15f);
  b.SetColor(kPaint);
  // These panels call AddWing directly, after Wings has turned decals off, so the tailplane gets
  // paint but no emblem.
  b.AddWing(0.2f, -2.9f, -3.8f, 1.6f, -3.3f, -3.85f, 0.08f, 0.05f, 0.2f);   // tailplane
  b.AddWing(-0.2f, -2.9f, -3.8f, -1.6f, -3.3f, -3.85f, 0.08f, 0.05f, 0.2f);
  b.SetDecal(true);
  // AddFin starts its base at y = 0, so the transform lifts it. At 0.35 the base stays inside the
  // tail cone, whose top runs from 0.475 at the rear to 0.5 at the front.
  b.SetTransform(glm::translate(Matrix4(1.0f), Vector3(0, 0.35f, 0)));
  b.AddFin(0, -2.6f, -3.9f, 1.3f, -3.4f, -4.0f, 0.1f);
  // Without this reset, parts added later would be lifted along with the fin.
  b.SetTransform(Matrix4(1.0f));
  b.SetDecal(false);
}

void Gunship(MeshBuilder& b) {
  b.SetColor(kPaint);
  b.AddTaperedBox(-4.2f, {0.6f, 0.7f}, 0.3f, -0.8f, {1.5f, 1.5f}, 0.0f);
  b.AddTaperedBox(-0.8f, {1.5f, 1.5f}, 0.0f, 2.6f, {1.5f, 1.4f}, 0.0f);
  b.AddTaperedBox(2.6f, {1.5f, 1.4f}, 0.0f, 3.9f, {0.8f, 0.7f}, -0.1f);
  Canopy(b, 1.0f, 2.4f, 0.6f, 1.1f, 0.6f);
  Wings(b, 0.7f, 1.2f, -0.6f, 5.2f, 0.6f, -0.3f, 0.22f, 0.1f, 0.0f);
  b.SetColor(kMetal);
  for (float side : {-1.0f, 1.0f}) {
    b.AddTube(2.1f * side, -0.1f, -0.9f, 0.35f, 1.9f, 0.42f, 10);  // nacelle
    b.AddTube(2.1f * side, -0.1f, 1.9f, 0.2f, 2.3f, 0.04f, 8);     // spinner
    // The bar is 2.0 long around x = 2.1, so it spans 1.1 to 3.1 and clears the body, whose half
    // width is 0.75. Moving the nacelles inwards uses up that gap.
    b.AddBox({2.1f * side, -0.1f, 2.3f}, {2.0f, 0.16f, 0.05f});    // propeller
  }
  b.SetColor(kPaint);
  b.AddWing(0.3f, -3.0f, -4.1f, 2.2f, -3.5f, -4.2f, 0.1f, 0.05f, 0.3f);
  b.AddWing(-0.3f, -3.0f, -4.1f, -2.2f, -3.5f, -4.2f, 0.1f, 0.05f, 0.3f);
  b.SetDecal(true);
  b.SetTransform(glm::translate(Matrix4(1.0f), Vector3(0, 0.55f, 0)));
  b.AddFin(0, -2.5f, -4.1f, 1.6f, -3.5f, -4.3f, 0.14f);
  b.SetTransform(Matrix4(1.0f));
  b.SetDecal(false);
}

void Delta(MeshBuilder& b) {
  b.SetColor(kPaint);
  b.AddTaperedBox(-3.6f, {0.7f, 0.6f}, 0.0f, 1.0f, {0.9f, 0.8f}, 0.05f);
  b.AddTaperedBox(1.0f, {0.9f, 0.8f}, 0.05f, 4.3f, {0.1f, 0.1f}, 0.0f);  // long pointed nose
  Canopy(b, 0.6f, 1.8f, 0.4f, 0.7f, 0.6f);
  // One broad triangle each side: the leading edge sweeps from the nose to the tip.
  Wings(b, 0.4f, 1.8f, -3.6f, 3.6f, -2.9f, -3.6f, 0.14f, -0.1f, -0.1f);
  b.SetColor(kMetal);
  // The tube's front radius of 0.3 matches half the body's height where the body ends at z = -3.6.
  b.AddTube(0, 0, -4.1f, 0.32f, -3.6f, 0.3f, 10);  // exhaust
  b.SetColor(kPaint);
  b.SetDecal(true);
  b.SetTransform(glm::translate(Matrix4(1.0f), Vector3(0, 0.3f, 0)));
  b.AddFin(0, -1.4f, -3.6f, 1.7f, -3.0f, -3.9f, 0.1f);
  b.SetTransform(Matrix4(1.0f));
  b.SetDecal(false);
}

void TwinBoom(MeshBuilder& b) {
  b.SetColor(kPaint);
  b.AddTaperedBox(-1.2f, {0.6f, 0.6f}, 0.15f, 1.0f, {1.1f, 1.1f}, 0.0f);  // central pod
  b.AddTaperedBox(1.0f, {1.1f, 1.1f}, 0.0f, 2.8f, {0.5f, 0.5f}, -0.05f);
  Canopy(b, 0.8f, 2.0f, 0.4f, 0.9f, 0.6f);
  b.SetColor(kMetal);
  b.AddTube(0, 0.1f, -1.6f, 0.12f, -1.2f, 0.25f, 8);  // pusher hub
  // Its blades reach x = 1.0 on either side, while the inner faces of the booms come no closer
  // than 1.34.
  b.AddBox({0, 0.1f, -1.6f}, {2.0f, 0.16f, 0.05f});   // pusher propeller
  Wings(b, 0.5f, 1.1f, -0.4f, 4.6f, 0.5f, -0.2f, 0.16f, 0.15f, 0.0f);
  b.SetColor(kPaint);
  for (float side : {-1.0f, 1.0f}) {
    // Boom and fin are both built around x = 0 and moved out together, so the fin stands on its
    // boom. The fin's base at y = 0 lies inside the boom, which spans -0.08 to 0.18 at its rear
    // end.
    b.SetTransform(glm::translate(Matrix4(1.0f), Vector3(1.5f * side, 0.0f, 0.0f)));
    b.AddTaperedBox(-4.2f, {0.22f, 0.26f}, 0.05f, 1.6f, {0.32f, 0.34f}, 0.0f);  // boom
    b.SetDecal(true);
    b.AddFin(0, -3.2f, -4.2f, 1.0f, -3.7f, -4.3f, 0.09f);
    b.SetDecal(false);
  }
  // SetTransform replaces the last boom's shift rather than adding to it, so this panel is centred
  // again. The height of 0.95 puts it just under the fin tops at 1.0.
  b.SetTransform(glm::translate(Matrix4(1.0f), Vector3(0, 0.95f, 0)));
  // One panel running from boom to boom is enough because it has no rise; a rise would tilt it to
  // one side instead of giving two mirrored halves.
  b.AddWing(-1.5f, -3.7f, -4.3f, 1.5f, -3.7f, -4.3f, 0.08f, 0.0f);  // high tailplane between the fins
  b.SetTransform(Matrix4(1.0f));
}

void Rammer(MeshBuilder& b) {
  b.SetColor(kPaint);
  b.AddTaperedBox(-3.8f, {0.4f, 0.5f}, 0.25f, -0.8f, {1.2f, 1.2f}, 0.0f);
  b.AddTaperedBox(-0.8f, {1.2f, 1.2f}, 0.0f, 2.0f, {1.3f, 1.3f}, 0.0f);
  b.SetColor(kMetal);
  // The ram: a riveted wedge of plate around the engine, pointed like a chisel.
  b.AddTaperedBox(2.0f, {1.5f, 1.5f}, 0.0f, 3.2f, {1.2f, 1.1f}, -0.05f);
  b.AddTaperedBox(3.2f, {1.2f, 1.1f}, -0.05f, 4.3f, {0.25f, 0.9f}, -0.1f);
  // The plates' outer faces stay at x = 0.68 while the ram narrows from a half width of 0.75 to
  // 0.6, so they start buried in it and stand 0.08 proud by z = 3.2.
  for (float side : {-1.0f, 1.0f}) b.AddBox({0.62f * side, -0.05f, 2.6f}, {0.12f, 1.3f, 1.4f});  // cheek plates
  // This box begins at z = 4.25, overlapping the wedge's end at 4.3 so that the two join without a
  // gap.
  b.AddBox({0, -0.1f, 4.35f}, {0.3f, 0.7f, 0.2f});  // the striking edge
  Canopy(b, -0.4f, 0.7f, 0.55f, 0.8f, 0.6f);
  Wings(b, 0.55f, 1.0f, -0.6f, 3.4f, 0.4f, -0.4f, 0.2f, 0.2f, -0.2f);
  b.SetColor(kPaint);
  b.AddWing(0.2f, -2.8f, -3.7f, 1.5f, -3.2f, -3.75f, 0.1f, 0.05f, 0.2f);
  b.AddWing(-0.2f, -2.8f, -3.7f, -1.5f, -3.2f, -3.75f, 0.1f, 0.05f, 0.2f);
  b.SetDecal(true);
  b.SetTransform(glm::translate(Matrix4(1.0f), Vector3(0, 0.4f, 0)));
  b.AddFin(0, -2.4f, -3.8f, 1.2f, -3.3f, -3.9f, 0.12f);
  b.SetTransform(Matrix4(1.0f));
  b.SetDecal(false);
}

void Attacker(MeshBuilder& b) {
  b.SetColor(kPaint);
  b.AddTaperedBox(-4.0f, {0.7f, 0.6f}, 0.2f, -1.0f, {1.3f, 1.3f}, 0.0f);
  b.AddTaperedBox(-1.0f, {1.3f, 1.3f}, 0.0f, 2.8f, {1.2f, 1.3f}, 0.0f);
  b.AddTaperedBox(2.8f, {1.2f, 1.3f}, 0.0f, 4.0f, {0.7f, 0.8f}, -0.1f);
  Canopy(b, 1.4f, 2.6f, 0.6f, 0.9f, 0.6f);
  b.SetColor(kMetal);
  b.AddTube(0, -0.35f, 4.0f, 0.12f, 5.0f, 0.1f, 6);  // the nose cannon
  // Straight, thick wings with the weapon pylons under them.
  Wings(b, 0.65f, 1.1f, -0.5f, 5.4f, 0.7f, -0.3f, 0.26f, 0.25f, -0.3f);
  b.SetColor(kMetal);
  for (float side : {-1.0f, 1.0f}) {
    b.AddTube(1.05f * side, 0.85f, -2.6f, 0.42f, -0.8f, 0.46f, 10);  // engines high on the rear body
    for (float x : {2.2f, 3.6f}) b.AddBox({x * side, -0.6f, 0.3f}, {0.22f, 0.4f, 1.2f});  // pylons
  }
  b.SetColor(kPaint);
  // With no rise, the tips stay at y = 0.25, which is the height the twin fins are moved to below.
  // Change the tip's x or y here and the fins' transform has to follow.
  b.AddWing(0.4f, -3.1f, -4.0f, 2.4f, -3.4f, -4.05f, 0.1f, 0.0f, 0.25f);
  b.AddWing(-0.4f, -3.1f, -4.0f, -2.4f, -3.4f, -4.05f, 0.1f, 0.0f, 0.25f);
  b.SetDecal(true);
  for (float side : {-1.0f, 1.0f}) {
    b.SetTransform(glm::translate(Matrix4(1.0f), Vector3(2.4f * side, 0.25f, 0)));
    b.AddFin(0, -3.2f, -4.1f, 1.3f, -3.6f, -4.2f, 0.1f);  // twin fins at the tailplane tips
  }
  b.SetTransform(Matrix4(1.0f));
  b.SetDecal(false);
}

void FlyingWing(MeshBuilder& b) {
  b.SetColor(kPaint);
  b.AddTaperedBox(-2.2f, {1.6f, 0.35f}, 0.0f, 1.6f, {1.4f, 0.7f}, 0.05f);  // blended centre body
  b.AddTaperedBox(1.6f, {1.4f, 0.7f}, 0.05f, 3.4f, {0.3f, 0.15f}, -0.05f);
  Canopy(b, 0.6f, 1.8f, 0.3f, 0.8f, 0.45f);
  // Sharply swept panels from the nose to the tips, thin and flat.
  Wings(b, 0.6f, 2.6f, -2.2f, 5.4f, -2.4f, -3.2f, 0.12f, 0.05f, 0.0f);
  b.SetColor(kPaint);
  // The sawtooth trailing edge: two notches each side.
  for (float side : {-1.0f, 1.0f}) {
    // Equal leading and trailing z at the tip shrink its chord to nothing, so each panel is a
    // triangular tooth. At x = 2.4 the first tooth has tapered to z = -2.6 while the second starts
    // back at -3.6, and that jump makes the notch.
    b.AddWing(0.6f * side, -2.2f, -3.4f, 2.4f * side, -2.6f, -2.6f, 0.1f, 0.02f, 0.0f);
    b.AddWing(2.4f * side, -2.6f, -3.6f, 4.0f * side, -2.8f, -2.8f, 0.08f, 0.02f, 0.02f);
  }
  b.SetColor(kMetal);
  for (float side : {-1.0f, 1.0f}) b.AddBox({0.8f * side, 0.2f, -1.9f}, {0.5f, 0.12f, 0.3f});  // buried exhausts
}

void Diver(MeshBuilder& b) {
  b.SetColor(kPaint);
  b.AddTaperedBox(-4.0f, {0.35f, 0.45f}, 0.3f, -0.8f, {1.0f, 1.1f}, 0.0f);
  b.AddTaperedBox(-0.8f, {1.0f, 1.1f}, 0.0f, 2.6f, {1.0f, 1.0f}, 0.0f);
  b.AddTaperedBox(2.6f, {1.0f, 1.0f}, 0.0f, 3.5f, {0.7f, 0.7f}, -0.05f);
  b.SetColor(kMetal);
  b.AddTube(0, -0.05f, 3.5f, 0.3f, 4.0f, 0.05f, 8);
  b.AddBox({0, -0.05f, 3.95f}, {2.6f, 0.2f, 0.05f});
  // A long glasshouse for the pilot and the gunner.
  Canopy(b, -1.4f, 1.1f, 0.45f, 0.8f, 0.65f);
  // Gull wings: the inner panels dip down, the outer ones rise from the crank.
  b.SetColor(kPaint);
  // The inner panel starts at y = -0.1 and drops 0.55, reaching about -0.65 at the crank. The
  // outer one begins there at -0.62 and climbs 0.5, so x, y and chord at 1.8 must be kept in step
  // between the two.
  b.AddWing(0.45f, 1.2f, -0.4f, 1.8f, 1.1f, -0.4f, 0.2f, -0.55f, -0.1f);
  b.AddWing(-0.45f, 1.2f, -0.4f, -1.8f, 1.1f, -0.4f, 0.2f, -0.55f, -0.1f);
  Wings(b, 1.8f, 1.1f, -0.4f, 4.8f, 0.6f, -0.2f, 0.16f, 0.5f, -0.62f);
  b.SetColor(kMetal);
  for (float side : {-1.0f, 1.0f}) {
    b.AddBox({1.8f * side, -1.0f, 0.5f}, {0.18f, 0.7f, 0.3f});        // gear leg at the crank
    // AddTaperedBox takes no x, so the spat needs a transform to sit under its leg. The leg
    // carries its x in its own centre, which is why the identity must be back before the loop
    // reaches the other side.
    b.SetTransform(glm::translate(Matrix4(1.0f), Vector3(1.8f * side, 0, 0)));
    b.AddTaperedBox(0.0f, {0.3f, 0.5f}, -1.4f, 1.0f, {0.25f, 0.35f}, -1.35f);  // spat
    b.SetTransform(Matrix4(1.0f));
  }
  b.SetColor(kPaint);
  b.AddWing(0.2f, -2.9f, -3.8f, 1.7f, -3.3f, -3.85f, 0.08f, 0.05f, 0.25f);
  b.AddWing(-0.2f, -2.9f, -3.8f, -1.7f, -3.3f, -3.85f, 0.08f, 0.05f, 0.25f);
  b.SetDecal(true);
  b.SetTransform(glm::translate(Matrix4(1.0f), Vector3(0, 0.4f, 0)));
  b.AddFin(0, -2.5f, -3.9f, 1.4f, -3.3f, -4.0f, 0.1f);
  b.SetTransform(Matrix4(1.0f));
  b.SetDecal(false);
}
}  // namespace

// Each call uses a fresh builder, so no colour, decal or transform carries over between models. A
// value matching no case adds no faces and returns empty arrays.
MeshData BuildPlaneModel(PlaneStyle style) {
  MeshBuilder b;
  // One extent serves all styles, so a paint pattern keeps the same scale on each. Painted parts
  // reach x = 5.4 and z = 4.3 at most, inside these bounds; a larger plane needs a larger extent.
  b.SetPaintExtent(5.5f, -4.5f, 4.5f);
  switch (style) {
    case PlaneStyle::Fighter: Fighter(b); break;
    case PlaneStyle::Gunship: Gunship(b); break;
    case PlaneStyle::Delta: Delta(b); break;
    case PlaneStyle::TwinBoom: TwinBoom(b); break;
    case PlaneStyle::Rammer: Rammer(b); break;
    case PlaneStyle::Attacker: Attacker(b); break;
    case PlaneStyle::FlyingWing: FlyingWing(b); break;
    case PlaneStyle::Diver: Diver(b); break;
  }
  return b.Take();
}
