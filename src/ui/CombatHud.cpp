/*
 * Draws the flat-view combat marks (reticle, lead marker, edge arrow, threat arrow) and keeps the
 * distance, warning and arena-edge labels up to date. OnGUI first has Measure turn the
 * TargetFinder's data into screen positions and shown flags, then UpdateLabels and the drawing
 * read those fields. Positions are in GUI pixels with y down, and sizes are scaled from a
 * 720-pixel-high screen. WriteSnapshot reports the marks as last measured, but reads the warning,
 * lock and arena edge afresh.
 */
#include "ui/CombatHud.h"

#include <cmath>
#include <cstdio>
#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "plane/ArenaBoundary.h"
#include "plane/FlightSystem.h"
#include "plane/PlaneManager.h"
#include "plane/SideColours.h"
#include "plane/TargetFinder.h"
#include "platform/core/GameObject.h"
#include "platform/core/Snapshot.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GUI.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/window/Screen.h"

namespace {
const Color kReticle{1, 1, 1, 0.9f};
// As the target's own marker: yellow while a lock builds, red once locked.
constexpr const Color& kEnemyMark = SideColours::kEnemyLocking;
constexpr const Color& kLockedMark = SideColours::kEnemy;
const Color kWarning{1.0f, 0.55f, 0.1f, 1};
constexpr float kLeadRange = 1200;  // the lead marker shows for enemies nearer than this
constexpr size_t kLabelRoom = 48;

// Prefers the flight transform, which the flight code and skills move, and falls back to the
// manager's own.
Vector3 PlanePosition(const PlaneManager& p) {
  return p.flight && p.flight->myTrans ? p.flight->myTrans->position() : p.transform().position();
}

// The direction of a world point across the view, x right and y up, of unit length; straight
// behind reads as down.
Vector2 ScreenDirection(const Camera& cam, const Vector3& point) {
  const Transform& t = cam.transform();
  const Vector3 d = point - t.position();
  const Vector2 v{glm::dot(d, t.right()), glm::dot(d, t.up())};
  // The length is near zero when the point lies straight ahead or behind; dividing by it would
  // give a meaningless direction, hence the fixed one.
  const float n = glm::length(v);
  return n > 1e-4f ? v / n : Vector2{0, -1};
}
}  // namespace

void CombatHud::Start() {
  canvas_ = GetComponentInParent<Canvas>();
  // The labels are rewritten mid-battle; room for the longest text ("Enemy on your tail", a
  // plane's name) keeps the first warning after a quiet spell off the heap.
  for (Text* t : {distanceText.get(), warningText.get(), noticeCountdown.get()})
    if (t) t->text.reserve(kLabelRoom);
  arrowTarget.reserve(kLabelRoom);
}

void CombatHud::OnGUI() {
  // Has to come first: the labels and marks below use the flags and positions it sets.
  Measure();
  UpdateLabels();
  // A screen 1440 pixels high gives 2, doubling the marks so that they keep their share of the
  // view.
  const float s = static_cast<float>(Screen::height) / 720.0f;
  // GUI::color is shared state that DrawMark overwrites, so it is kept here and put back at the
  // end.
  const Color color = GUI::color;
  const TargetFinder* finder = TargetFinder::instance;
  const bool locked = finder && finder->lockAmount >= 1;
  if (reticleShown) DrawMark(reticleSprite.get(), reticle, reticleSize * s, 0, kReticle);
  if (leadShown) DrawMark(leadSprite.get(), lead, leadSize * s, 0, locked ? kLockedMark : kEnemyMark);
  if (arrowShown) DrawMark(arrowSprite.get(), arrow, arrowSize * s, arrowAngle, locked ? kLockedMark : kEnemyMark);
  if (warningArrowShown) {
    Color c = kWarning;
    // The alpha swings between 0.55 and 1, so the arrow flashes without vanishing.
    c.a = 0.55f + 0.45f * std::fabs(std::sin(Time::time * 9.0f));  // flashes
    DrawMark(warningSprite.get(), warningArrow, warningSize * s, warningAngle, c);
  }
  GUI::color = color;
}

void CombatHud::Measure() {
  // Cleared before the early return, so a mark from the last pass does not linger once there is no
  // finder, camera or flight.
  reticleShown = leadShown = arrowShown = warningArrowShown = false;
  const TargetFinder* finder = TargetFinder::instance;
  const Camera* cam = Camera::main();
  // The headset keeps its gaze reticle; these marks are for a flat view.
  const bool flat = !canvas_ || canvas_->renderMode == RenderMode::ScreenSpace;
  if (!finder || !finder->flying || !cam || !flat) return;
  const PlaneManager* guide = finder->guide;
  const float w = static_cast<float>(Screen::width);
  const float h = static_cast<float>(Screen::height);
  const float s = h / 720.0f;
  const Vector3 r = cam->WorldToScreenPoint(finder->ConvergencePoint());
  // A point behind the camera also projects to screen coordinates; a positive z tells that it is
  // in front.
  reticleShown = r.z > 0;
  // Screen points count y from the bottom and GUI from the top, hence the flip.
  reticle = {r.x, h - r.y};

  if (guide) {
    arrowTarget = guide->gameObject()->name;
    arrowDistance = finder->guideDistance;
    const Vector3 l = cam->WorldToScreenPoint(finder->leadPoint);
    leadShown = l.z > 0 && finder->guideDistance < kLeadRange && l.x >= 0 && l.x <= w && l.y >= 0 && l.y <= h;
    lead = {l.x, h - l.y};
    const Vector3 e = PlanePosition(*guide);
    const Vector3 p = cam->WorldToScreenPoint(e);
    const float m = edgeMargin * s;
    // The margin shrinks the view, so the arrow already appears while the plane is close to the
    // screen's edge.
    const bool inView = p.z > 0 && p.x >= m && p.x <= w - m && p.y >= m && p.y <= h - m;
    if (!inView) {
      const Vector2 d = ScreenDirection(*cam, e);
      const float hx = w / 2 - m, hy = h / 2 - m;
      // Stretches the direction from the centre until it meets the nearer side of the inset
      // rectangle. At 1280x720 with m = 40, hx is 600 and hy 320; for d = (0.8, 0.6) the sides are
      // met at 750 and 533, so k is 533 and the arrow lands near (1067, 40). The 1e9 stands for a
      // side the direction hardly approaches, and also avoids dividing by zero.
      const float k = std::min(std::fabs(d.x) > 1e-4f ? hx / std::fabs(d.x) : 1e9f,
                               std::fabs(d.y) > 1e-4f ? hy / std::fabs(d.y) : 1e9f);
      arrowShown = true;
      arrow = {w / 2 + d.x * k, h / 2 - d.y * k};
      arrowAngle = std::atan2(d.y, d.x) * Mathf::Rad2Deg;
    }
  }
  if (finder->warning != TargetFinder::Warning::none) {
    const Vector2 d = ScreenDirection(*cam, finder->threatPosition);
    // Circles the reticle when there is one, otherwise the middle of the screen.
    const Vector2 centre = reticleShown ? reticle : Vector2{w / 2, h / 2};
    warningArrowShown = true;
    warningArrow = centre + Vector2{d.x, -d.y} * (warningRadius * s);
    warningAngle = std::atan2(d.y, d.x) * Mathf::Rad2Deg;
  }
}

void CombatHud::UpdateLabels() {
  if (Text* label = distanceText.get()) {
    label->gameObject()->SetActive(arrowShown);
    if (arrowShown) {
      // Tens of metres, then tenths of a kilometre: the label changes only with them.
      const int tens = static_cast<int>(std::lround(arrowDistance / 10));
      // Compared in rounded tens so the text is rebuilt only on a visible step: 347 m gives 35 and
      // "350 m", 2340 m gives 234 and "2.3 km".
      if (tens != shownDistance_) {
        char buf[24];
        if (tens >= 100) std::snprintf(buf, sizeof buf, "%.1f km", static_cast<double>(tens) / 100.0);
        else std::snprintf(buf, sizeof buf, "%d m", tens * 10);
        label->text = buf;
        shownDistance_ = tens;
      }
      const float rad = arrowAngle * Mathf::Deg2Rad;
      const float s = static_cast<float>(Screen::height) / 720.0f;
      // Steps back from the arrow against its pointing direction, which puts the label on the side
      // towards the centre; the sine is negated because GUI y runs down.
      PlaceLabel(*label, arrow - Vector2{std::cos(rad), -std::sin(rad)} * (arrowSize * 1.4f * s));
    }
  }
  const TargetFinder* finder = TargetFinder::instance;
  const int warning = finder ? static_cast<int>(finder->warning) : 0;
  if (CanvasGroup* g = warningGroup.get()) g->alpha = warning ? 1.0f : 0.0f;
  // The text is rewritten only when the warning changes, while the group's alpha is set on each
  // pass.
  if (Text* t = warningText.get(); t && warning != shownWarning_) {
    t->text = warning == static_cast<int>(TargetFinder::Warning::missile) ? "Missile incoming"
              : warning ? "Enemy on your tail" : "";
    shownWarning_ = warning;
  }
  const ArenaBoundary* edge = ArenaBoundary::instance;
  const bool out = edge && (edge->outside || edge->turningBack);
  if (CanvasGroup* g = noticeGroup.get()) g->alpha = out ? 1.0f : 0.0f;
  // -1 stands for no countdown and, like 0, gives an empty text.
  const int count = out ? edge->CountdownShown() : -1;
  if (Text* t = noticeCountdown.get(); t && count != shownCountdown_) {
    t->text = count > 0 ? std::to_string(count) : "";
    shownCountdown_ = count;
  }
}

void CombatHud::DrawMark(const Texture* sprite, Vector2 at, float size, float angle, const Color& color) const {
  if (!sprite) return;
  // The rotation changes the shared GUI matrix, so it is put back after drawing or later marks
  // would turn too.
  const Matrix4 matrix = GUI::matrix;
  GUI::color = color;
  // GUI angles turn clockwise on the screen; the sprites point right.
  if (angle != 0) GUIUtility::RotateAroundPivot(-angle, at);
  GUI::DrawTexture(Rect(at.x - size / 2, at.y - size / 2, size, size), sprite);
  GUI::matrix = matrix;
}

void CombatHud::PlaceLabel(Text& label, Vector2 guiPoint) const {
  if (!canvas_) return;
  const float k = canvas_->ScaleFactor();
  // Guards the division below against a canvas without a usable scale.
  if (k <= 0) return;
  RectTransform& rt = RectTransform::Of(*label.gameObject());
  // Both anchors sit in the bottom left corner, so anchoredPosition counts from there.
  rt.anchorMin = rt.anchorMax = {0, 0};
  // Flips y back up and turns pixels into canvas units: on a screen 1440 high with scale 2, the
  // GUI point (400, 300) becomes (200, 570).
  rt.anchoredPosition = Vector2{guiPoint.x, static_cast<float>(Screen::height) - guiPoint.y} / k;
}

void CombatHud::WriteSnapshot(nlohmann::json& out) const {
  // Coordinates are written even when shown is false, and may then be left from an earlier pass.
  out["reticle"] = {{"shown", reticleShown}, {"x", Snapshot::Num(reticle.x)}, {"y", Snapshot::Num(reticle.y)}};
  out["lead"] = {{"shown", leadShown}, {"x", Snapshot::Num(lead.x)}, {"y", Snapshot::Num(lead.y)}};
  out["edge_arrow"] = {{"shown", arrowShown},
                       {"target", arrowShown ? nlohmann::json(arrowTarget) : nlohmann::json()},
                       {"angle", Snapshot::Num(arrowAngle)},
                       {"distance", Snapshot::Num(arrowDistance)}};
  const TargetFinder* finder = TargetFinder::instance;
  const char* warning = "none";
  if (finder && finder->warning == TargetFinder::Warning::tail) warning = "tail";
  if (finder && finder->warning == TargetFinder::Warning::missile) warning = "missile";
  out["warning"] = warning;
  const PlaneManager* locked = finder ? finder->lockTarget.get() : nullptr;
  out["lock_target"] = locked ? nlohmann::json(locked->gameObject()->name) : nlohmann::json();
  out["lock_amount"] = Snapshot::Num(finder ? finder->lockAmount : 0);
  const ArenaBoundary* edge = ArenaBoundary::instance;
  // The same test as in UpdateLabels, so the snapshot agrees with the notice on screen.
  const bool out_ = edge && (edge->outside || edge->turningBack);
  out["arena_edge"] = {{"shown", out_},
                       {"countdown", out_ ? nlohmann::json(edge->CountdownShown()) : nlohmann::json()},
                       {"turning_back", edge && edge->turningBack}};
}
