// The battle HUD's combat marks, drawn over the view each frame: the aiming reticle where the
// guns' rounds meet, the lead marker showing where to shoot the guided enemy, the arrow at the
// screen's edge towards that enemy with its distance when it is out of view, the warning with
// an arrow towards the threat, and the arena-edge notice with its countdown.
#pragma once

#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Behaviour.h"
#include "platform/math/Maths.h"

class Canvas;
class CanvasGroup;
class Text;
class Texture;

class CombatHud : public Behaviour {
 public:
  // --- authored ------------------------------------------------------------------------------
  std::shared_ptr<Texture> reticleSprite, leadSprite, arrowSprite, warningSprite;
  Ref<Text> distanceText;          // beside the edge arrow
  Ref<CanvasGroup> warningGroup;   // the warning's caption
  Ref<Text> warningText;
  Ref<CanvasGroup> noticeGroup;    // "Return to the battle" and the countdown
  Ref<Text> noticeCountdown;
  float edgeMargin = 56;      // pixels from the screen's edge to the arrow's centre
  float warningRadius = 120;  // pixels from the reticle to the warning arrow's centre
  float reticleSize = 44, leadSize = 30, arrowSize = 40, warningSize = 46;  // pixels at 720 lines

  // --- run time, refreshed every frame ------------------------------------------------------
  bool reticleShown = false;
  Vector2 reticle{0, 0};        // pixels, GUI coordinates (top left, y down)
  bool leadShown = false;
  Vector2 lead{0, 0};
  bool arrowShown = false;
  Vector2 arrow{0, 0};
  float arrowAngle = 0;         // degrees on the screen, 0 to the right, 90 up
  std::string arrowTarget;      // the guided enemy's object name
  float arrowDistance = 0;      // world units
  bool warningArrowShown = false;
  Vector2 warningArrow{0, 0};
  float warningAngle = 0;

  void WriteSnapshot(nlohmann::json& out) const;

  void Start() override;
  void OnGUI() override;

 private:
  void Measure();
  void UpdateLabels();
  void DrawMark(const Texture* sprite, Vector2 at, float size, float angle, const Color& color) const;
  void PlaceLabel(Text& label, Vector2 guiPoint) const;
  const Canvas* canvas_ = nullptr;
  int shownDistance_ = -1;    // the distance the label was last written with
  int shownCountdown_ = -1;
  int shownWarning_ = -1;
};
