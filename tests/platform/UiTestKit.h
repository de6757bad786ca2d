// A small UI test bench: an engine with input and the UI system, a 1280x720 view, a mouse
// the test moves and presses, and builders for canvases and buttons.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/StandaloneInputModule.h"
#include "platform/ui/UiDraw.h"
#include "platform/ui/UiSystem.h"
#include "platform/window/Screen.h"

// Positions within a thousandth of a pixel (or world unit); EXPECT_EQ would use glm's exact ==.
inline ::testing::AssertionResult Near(const Vector3& got, const Vector3& want, float tolerance = 1e-3f) {
  if (glm::length(got - want) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << got.x << ", " << got.y << ", " << got.z << "), want (" << want.x
                                       << ", " << want.y << ", " << want.z << ")";
}

struct TestPointer : InputDevice {
  Vector2 position{0, 0};
  bool down = false;
  std::vector<Touch> touches;  // applied once, then cleared
  void Poll(InputState& s) override {
    s.mouseDelta = position - s.mousePosition;
    s.mousePosition = position;
    s.mouse[0] = down;
    for (const Touch& t : touches) {
      auto it = std::find_if(s.touches.begin(), s.touches.end(), [&](const Touch& o) { return o.fingerId == t.fingerId; });
      if (it == s.touches.end()) s.touches.push_back(t);
      else *it = t;
    }
    touches.clear();
  }
};

class UiTest : public ::testing::Test {
 public:
  // An element at pixel rectangle r (from the bottom left of its parent).
  static GameObject* MakeElement(GameObject* parent, const std::string& name, const Rect& r) {
    GameObject* go = GameObject::Create(name, &parent->transform());
    RectTransform::Of(*go).Place({0, 0}, r.size(), r.min());
    return go;
  }

 protected:
  UiTest() : savedWidth_(Screen::width), savedHeight_(Screen::height) {
    Screen::width = 1280;
    Screen::height = 720;
    auto* input = engine.AddSystem(std::make_unique<InputSystem>());
    auto device = std::make_unique<TestPointer>();
    pointer = device.get();
    input->AddDevice(std::move(device));
    engine.AddSystem(std::make_unique<UiSystem>());
  }
  ~UiTest() override {
    Screen::width = savedWidth_;
    Screen::height = savedHeight_;
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Step(1.0f / 60.0f);
  }
  void MoveTo(float x, float y) {
    pointer->position = {x, y};
    Step();
  }
  // Press in one frame, release in the next, at the same place.
  void Click(float x, float y) {
    pointer->position = {x, y};
    pointer->down = true;
    Step();
    pointer->down = false;
    Step();
  }

  // A screen canvas whose units are pixels.
  Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0) {
    GameObject* go = GameObject::Create(name);
    auto* c = go->AddComponent<Canvas>();
    c->scaleMode = ScaleMode::ConstantPixelSize;
    c->sortingOrder = sortingOrder;
    return c;
  }
  EventSystem* MakeEventSystem() {
    GameObject* go = GameObject::Create("EventSystem");
    auto* es = go->AddComponent<EventSystem>();
    go->AddComponent<StandaloneInputModule>();
    return es;
  }
  static Button* MakeButton(GameObject* parent, const std::string& name, const Rect& r, int* clicks) {
    GameObject* go = MakeElement(parent, name, r);
    go->AddComponent<Image>();
    auto* b = go->AddComponent<Button>();
    if (clicks) b->onClick.Subscribe([clicks] { ++*clicks; });
    return b;
  }

  Engine engine;
  TestPointer* pointer = nullptr;

 private:
  int savedWidth_, savedHeight_;
};
