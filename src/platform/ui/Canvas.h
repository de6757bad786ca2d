// The root of a UI: everything below a canvas is laid out in its space and drawn by the UI
// system after LateUpdate, in hierarchy order (parents under children, earlier siblings
// under later ones). Screen canvases draw over the view, scaled from a reference resolution;
// world canvases are planes in the scene (the canvas object's XY plane, facing +Z), for the
// headset. A canvas below another canvas is laid out and drawn as part of the outer one.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/ui/RectTransform.h"

class Canvas;

enum class RenderMode { ScreenSpace, WorldSpace };
// How a screen canvas maps its units to pixels.
enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

// One object met by a walk over a canvas, with what its ancestors hand down to it.
struct UiElement {
  GameObject* gameObject;
  const Canvas* canvas;
  UiPlacement placement;
  float alpha;          // product of the canvas groups above and on it
  bool interactable;    // every such group is interactable
  bool blocksRaycasts;  // every such group blocks the pointer
  int depth;            // drawing index within the canvas, 0 for the canvas itself
};

class CanvasVisitor {
 public:
  // Returns false to skip the element's children.
  virtual bool Visit(const UiElement& element) = 0;

 protected:
  ~CanvasVisitor() = default;
};

class Canvas : public Behaviour {
 public:
  RenderMode renderMode = RenderMode::ScreenSpace;
  int sortingOrder = 0;  // higher draws on top and takes the pointer first
  ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
  Vector2 referenceResolution{1280, 720};  // the screen size the layout was made for
  float matchWidthOrHeight = 0;     // 0 scales with the width, 1 with the height, between: a log blend
  float scaleFactor = 1;            // pixels per canvas unit with ConstantPixelSize
  float worldUnitsPerPixel = 0.001f;  // world canvases: size of one canvas unit in the scene

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // Pixels per canvas unit of a screen canvas for the current screen size.
  float ScaleFactor() const;
  // Size of the root rectangle in canvas units: the view for screen canvases, the canvas's
  // own size (its RectTransform's sizeDelta) for world canvases.
  Vector2 CanvasSize() const;
  // From canvas space to output: pixels from the bottom left of the view, or world units.
  Matrix4 CanvasToOutput() const;
  UiPlacement RootPlacement() const;
  // No canvas above it: it lays out and draws its hierarchy itself.
  bool isRootCanvas() const;

  // Visits the canvas's object and its active descendants in drawing order.
  void Walk(CanvasVisitor& visitor) const;

  // Enabled root canvases on active objects, ordered by sortingOrder (then creation order):
  // the order they draw in.
  static void RootCanvases(std::vector<Canvas*>& out);
};
