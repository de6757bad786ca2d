// The touch-drag reader: only touches inside its area count, a new touch sets the reference
// point, and with fixdrag the reference trails the finger so a held finger fades to zero.
#include <gtest/gtest.h>

#include "plane/TouchScreenVal.h"
#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/window/Screen.h"

namespace {
// Each test writes a touch list straight into the input state and calls OnDragDirection by hand,
// without stepping the engine. The reader keeps its reference point between calls, so the order of
// Touches and calls is part of each case. Expected values are pixel distances with y flipped by
// the screen height.
class TouchScreenValTest : public ::testing::Test {
 protected:
  // The height turns a touch's y into a distance from the top: y 100 becomes 720 - 100 = 620.
  void SetUp() override { Screen::height = 720; }
  void Touches(std::vector<Touch> touches) { input->state().touches = std::move(touches); }
  static Touch At(int id, float x, float y, TouchPhase phase) { return Touch{id, {x, y}, {0, 0}, phase}; }

  Engine engine;
  InputSystem* input = engine.AddSystem(std::make_unique<InputSystem>());
  TouchScreenVal reader{Rect(0, 0, 640, 620)};
};

TEST_F(TouchScreenValTest, ANewTouchSetsTheReferenceAndAMoveMeasuresFromIt) {
  Touches({At(0, 100, 100, TouchPhase::Began)});
  EXPECT_EQ(reader.OnDragDirection(false), Vector2(0, 0));
  EXPECT_EQ(reader.controllerPositionTemp, Vector2(100, 620)) << "y from the top of the screen";

  Touches({At(0, 130, 60, TouchPhase::Moved)});
  // x is 130 - 100 = 30, and y is (720 - 60) - 620 = 40.
  EXPECT_EQ(reader.OnDragDirection(false), Vector2(30, 40)) << "y grows downwards";
  EXPECT_EQ(reader.OnDragDirection(false), Vector2(30, 40)) << "without fixdrag the reference stays";
}

TEST_F(TouchScreenValTest, WithFixdragAHeldFingerGivesADragThatHalvesEveryCall) {
  Touches({At(0, 100, 100, TouchPhase::Began)});
  reader.OnDragDirection(true);
  Touches({At(0, 180, 100, TouchPhase::Stationary)});
  // Each call moves the reference half the remaining way to the finger, x 100 to 140, 160 and 170,
  // so the drags are 80, 40 and 20.
  EXPECT_EQ(reader.OnDragDirection(true), Vector2(80, 0));
  EXPECT_EQ(reader.OnDragDirection(true), Vector2(40, 0));
  EXPECT_EQ(reader.OnDragDirection(true), Vector2(20, 0));
  EXPECT_EQ(reader.controllerPositionTemp, Vector2(170, 620));
}

TEST_F(TouchScreenValTest, TouchesOutsideTheAreaAreSkippedEdgesIncluded) {
  struct Case {
    float x, y;
    bool inside;
  };
  // The area is checked against the unflipped y: (0, 0) counts, though it flips to 720, beyond
  // 620.
  const Case cases[] = {{0, 0, true},      {640, 620, true},  {640.5f, 300, false},
                        {300, 620.5f, false}, {-1, 300, false}, {300, 700, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    TouchScreenVal r{Rect(0, 0, 640, 620)};
    // A marker no case can produce, so any change shows the touch was accepted.
    r.controllerPositionTemp = {1, 2};
    Touches({At(0, c.x, c.y, TouchPhase::Began)});
    r.OnDragDirection(true);
    EXPECT_EQ(r.controllerPositionTemp != Vector2(1, 2), c.inside);
  }
}

TEST_F(TouchScreenValTest, AMoveIsMeasuredFromTheLastTouchThatBeganInsideAndTheLastMoveWins) {
  Touches({At(0, 100, 100, TouchPhase::Began), At(1, 900, 100, TouchPhase::Began)});
  reader.OnDragDirection(false);
  EXPECT_EQ(reader.controllerPositionTemp, Vector2(100, 620)) << "the touch outside set nothing";
  // The outside finger slides in: it is measured against the inside finger's reference.
  Touches({At(0, 110, 100, TouchPhase::Moved), At(1, 600, 200, TouchPhase::Moved)});
  // Finger 1 gives 600 - 100 = 500 and (720 - 200) - 620 = -100, replacing finger 0's (10, 0).
  EXPECT_EQ(reader.OnDragDirection(false), Vector2(500, -100));
  Touches({});
  EXPECT_EQ(reader.OnDragDirection(false), Vector2(0, 0)) << "no touch, no drag";
}
}  // namespace
