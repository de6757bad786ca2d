#include "platform/ui/UiSystem.h"

#include <cmath>

#include "platform/core/Snapshot.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Font.h"
#include "platform/ui/GUI.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiDraw.h"

namespace {
// Emits every enabled graphic in drawing order. An element scaled to nothing hides its
// subtree; one faded to nothing draws nothing itself, but the walk goes on below it, where a
// group that ignores the groups above it brings its own alpha.
class DrawVisitor final : public CanvasVisitor {
 public:
  DrawVisitor(const Matrix4& toOutput, UiSpace space) : toOutput_(toOutput), space_(space) {}
  bool Visit(const UiElement& e) override {
    if (std::abs(glm::determinant(e.placement.toCanvas)) < 1e-12f) return false;
    if (e.alpha <= 0) return true;
    const UiDrawTarget target{e, toOutput_, space_};
    for (const auto& c : e.gameObject->components())
      if (c->family() == ComponentFamily::Graphic && c->isActiveAndEnabled()) static_cast<Graphic*>(c.get())->Draw(target);
    return true;
  }

 private:
  Matrix4 toOutput_;
  UiSpace space_;
};
}  // namespace

UiSystem::UiSystem() {
  canvases_.reserve(16);
  Snapshot::AddSection("ui", [](nlohmann::json& out) {
    const GameObject* selected = EventSystem::current ? EventSystem::current->currentSelectedGameObject() : nullptr;
    out["selected"] = selected ? nlohmann::json(selected->name) : nlohmann::json(nullptr);
    out["quads"] = UiDraw::Quads().size();
  });
}

// Atlas textures die with the engine whose renderer uploaded them.
UiSystem::~UiSystem() { Font::ClearAtlases(); }

void UiSystem::BeginFrame() { UiDraw::Clear(); }

void UiSystem::Render() {
  GUI::ResetState();
  // The null renderer empties the list unread at the end of the frame, before any snapshot
  // or test can look at it: with no screen the canvas walk would only make garbage.
  if (const Renderer* renderer = Renderer::Current(); renderer && renderer->isNull()) return;
  Canvas::RootCanvases(canvases_);
  for (const Canvas* canvas : canvases_) {
    DrawVisitor visitor(canvas->CanvasToOutput(),
                        canvas->renderMode == RenderMode::ScreenSpace ? UiSpace::Screen : UiSpace::World);
    canvas->Walk(visitor);
  }
}
