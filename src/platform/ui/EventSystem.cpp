#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Camera.h"
#include "platform/ui/BaseInputModule.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvents.h"
#include "platform/window/Screen.h"
#include "platform/xr/VrRuntime.h"

EventSystem* EventSystem::current = nullptr;
// World-space canvases are hit along the main camera's ray through the pointer. With the
// headset's eyes drawn side by side, a pixel lies in one eye's half of the view and the ray
// goes through that eye's picture: the gaze pointer, at the centre of an eye, looks straight
// along the camera rather than off to one side of the whole window.
bool (*EventSystem::screenPointToRay)(Vector2, Vector3&, Vector3&) = [](Vector2 p, Vector3& o, Vector3& d) {
  Camera* cam = Camera::main();
  if (!cam) return false;
  if (!VrRuntime::Current().stereoEnabled()) {
    cam->ScreenPointToRay(p, o, d);
    return true;
  }
  const int half = Screen::width / 2;
  const bool right = p.x >= static_cast<float>(half);
  const float w = static_cast<float>(std::max(right ? Screen::width - half : half, 1));
  const float h = static_cast<float>(std::max(Screen::height, 1));
  const float x = right ? p.x - static_cast<float>(half) : p.x;
  const float tanHalf = std::tan(cam->fieldOfView * 0.5f * Mathf::Deg2Rad);
  const Vector3 local{(2.0f * x / w - 1.0f) * tanHalf * (w / h), (2.0f * p.y / h - 1.0f) * tanHalf, 1.0f};
  o = cam->transform().position();
  d = Vec3::Normalized(cam->transform().rotation() * local);
  return true;
};

namespace {
std::vector<EventSystem*>& Enabled() {
  static std::vector<EventSystem*> list;
  return list;
}

// Collects the raycast targets of one canvas that contain the pointer.
class RaycastVisitor final : public CanvasVisitor {
 public:
  RaycastVisitor(std::vector<RaycastResult>& out, Vector2 point, int canvasIndex, float distance, Vector2 screen,
                 Vector3 world)
      : out_(out), point_(point), canvasIndex_(canvasIndex), distance_(distance), screen_(screen), world_(world) {}

  bool Visit(const UiElement& e) override {
    if (!e.blocksRaycasts) return true;  // groups further down may still block with ignoreParentGroups
    const glm::mat3& m = e.placement.toCanvas;
    if (std::abs(glm::determinant(m)) < 1e-12f) return true;  // scaled to nothing
    const Vector2 local = Vector2(glm::inverse(m) * Vector3(point_, 1));
    for (const auto& c : e.gameObject->components()) {
      auto* g = c->family() == ComponentFamily::Graphic ? static_cast<Graphic*>(c.get()) : nullptr;
      if (!g || !g->raycastTarget || !g->isActiveAndEnabled() || !g->HitTest(e.placement, local)) continue;
      RaycastResult r;
      r.gameObject = e.gameObject;
      r.graphic = g;
      r.canvas = e.canvas;
      r.screenSpace = e.canvas->renderMode == RenderMode::ScreenSpace;
      r.sortingOrder = e.canvas->sortingOrder;
      r.canvasIndex = canvasIndex_;
      r.depth = e.depth;
      r.distance = distance_;
      r.screenPosition = screen_;
      r.worldPosition = world_;
      out_.push_back(std::move(r));
      break;  // one result per object
    }
    return true;
  }

 private:
  std::vector<RaycastResult>& out_;
  Vector2 point_;
  int canvasIndex_;
  float distance_;
  Vector2 screen_;
  Vector3 world_;
};

// A strict order: two results never share both canvas and depth.
bool Above(const RaycastResult& a, const RaycastResult& b) {
  if (a.screenSpace != b.screenSpace) return a.screenSpace;
  if (a.canvasIndex != b.canvasIndex) {
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    if (!a.screenSpace && a.distance != b.distance) return a.distance < b.distance;
    return a.canvasIndex > b.canvasIndex;
  }
  return a.depth > b.depth;
}
}  // namespace

EventSystem::EventSystem() { canvases_.reserve(16); }

void EventSystem::OnEnable() {
  Enabled().push_back(this);
  current = this;
}

void EventSystem::OnDisable() {
  auto& list = Enabled();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  if (current == this) current = list.empty() ? nullptr : list.back();
  if (BaseInputModule* m = module_.get()) m->DeactivateModule();
  module_ = nullptr;
}

void EventSystem::UpdateModules() {
  BaseInputModule* wanted = nullptr;
  const auto& list = gameObject()->components();
  for (const auto& c : list)
    if (auto* m = dynamic_cast<BaseInputModule*>(c.get()); m && m->isActiveAndEnabled()) {
      wanted = m;
      break;
    }
  BaseInputModule* active = module_.get();
  if (wanted == active) return;
  if (active) active->DeactivateModule();
  module_ = wanted;
  if (wanted) wanted->ActivateModule();
}

void EventSystem::Update() {
  // With several systems alive only the current one reads input, so no event goes out twice.
  if (current != this) return;
  UpdateModules();
  if (BaseInputModule* m = module_.get()) m->Process();
}

void EventSystem::SetSelectedGameObject(GameObject* selected) {
  BaseEventData data(this);
  SetSelectedGameObject(selected, data);
}

void EventSystem::SetSelectedGameObject(GameObject* selected, BaseEventData& eventData) {
  if (selecting_) return;
  if (selected == selected_.get()) return;
  selecting_ = true;
  ExecuteEvents::Execute(selected_.get(), eventData, &IDeselectHandler::OnDeselect);
  selected_ = selected;
  ExecuteEvents::Execute(selected, eventData, &ISelectHandler::OnSelect);
  selecting_ = false;
}

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const {
  results.clear();
  Canvas::RootCanvases(canvases_);
  for (size_t i = 0; i < canvases_.size(); ++i) {
    const Canvas* canvas = canvases_[i];
    const Matrix4 toOutput = canvas->CanvasToOutput();
    Vector2 point;
    float distance = 0;
    Vector3 world{eventData.position, 0};
    if (canvas->renderMode == RenderMode::ScreenSpace) {
      point = Vector2(glm::inverse(toOutput) * Vector4(eventData.position, 0, 1));
    } else {
      Vector3 origin, direction;
      if (!screenPointToRay || !screenPointToRay(eventData.position, origin, direction)) continue;
      // Into canvas space, where the canvas is the plane z = 0; the ray's parameter is the
      // same on both sides of an affine map.
      const Matrix4 toCanvas = glm::inverse(toOutput);
      const Vector3 o = Vector3(toCanvas * Vector4(origin, 1));
      const Vector3 d = Vector3(toCanvas * Vector4(direction, 0));
      if (std::abs(d.z) < 1e-9f) continue;
      const float t = -o.z / d.z;
      if (t < 0) continue;
      point = Vector2(o + d * t);
      world = origin + direction * t;
      distance = t * glm::length(direction);
    }
    RaycastVisitor visitor(results, point, static_cast<int>(i), distance, eventData.position, world);
    canvas->Walk(visitor);
  }
  std::sort(results.begin(), results.end(), Above);
}
