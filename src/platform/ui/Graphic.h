// Base of everything a canvas draws (pictures, texts). A graphic emits its quads when the UI
// system walks its canvas, and is a target of the UI raycast while `raycastTarget` is set.
#pragma once

#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiDraw.h"

class Material;
class RectTransform;

// Where a graphic's quads go: its element's placement on the canvas, and the canvas's map
// to the output space.
struct UiDrawTarget {
  const UiElement& element;
  Matrix4 canvasToOutput;
  UiSpace space;
};

class Graphic : public Behaviour {
 public:
  Graphic() : Behaviour(ComponentFamily::Graphic) {}
  Color color = Color::White();
  Color tint = Color::White();  // multiplied in at drawing; the button transitions drive it
  bool raycastTarget = true;
  // Drawn with this material's shader and values (a gaze bar's "_Progress"); none draws the
  // stock look. The shader reads the picture as uTexture and its colour as vColor.
  std::shared_ptr<Material> material;

  void Awake() override;
  RectTransform& rectTransform() const;

  virtual void Draw(const UiDrawTarget& target) = 0;
  // Whether a point in the element's own space (origin at the pivot) is on the graphic.
  virtual bool HitTest(const UiPlacement& placement, const Vector2& local) const;

 protected:
  // color × tint with the groups' alpha.
  Color DrawColor(float groupAlpha) const;
  // `corners` in the element's own space, counter-clockwise from the bottom left.
  void EmitQuad(const UiDrawTarget& target, const Vector2 (&corners)[4], const Vector2 (&uv)[4], const Color& c,
                const Texture* texture) const;
};
