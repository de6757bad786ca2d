// The headset through the real OpenXR loader and our test runtime: a battle drawn off-screen
// reaches a focused session, submits both eyes at the runtime's pace, turns the chase camera
// with the runtime's head pose, recentres, clicks a menu button by gaze, and goes back to the
// desktop view when the runtime loses the session, with the battle going on.
#include <gtest/gtest.h>

#include <openxr/openxr.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <algorithm>
#include <memory>

#include "contrail/CommandLine.h"
#include "contrail/Session.h"
#include "doubles/openxr/TestRuntimeControl.h"
#include "game/GameManager.h"
#include "integration/BattleSessionKit.h"
#include "plane/FlightView.h"
#include "plane/PlayerController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screenshot.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/window/Window.h"
#include "platform/xr/VrRuntime.h"
#include "input/VR_ButtonDecorator.h"
#include "ui/HudUI.h"
#include "ui/PauseMenu.h"

namespace {
// The runtime's head for a game-space look: yaw to the right and pitch down in degrees. The
// game is left-handed looking down +Z, OpenXR right-handed looking down -Z.
void Look(float yaw, float pitch) {
  const Quaternion q = Quat::Euler(pitch, yaw, 0);
  const float position[3] = {0, 0, 0};
  const float orientation[4] = {-q.x, -q.y, q.z, q.w};
  xr_test::SetHeadPose(position, orientation);
}

// Mean brightness and spread of an RGBA image: a drawn scene has both.
void Spread(const std::vector<uint8_t>& rgba, double& mean, double& deviation) {
  double sum = 0, squares = 0;
  const size_t n = rgba.size() / 4;
  for (size_t i = 0; i < n; ++i) {
    const double v = (rgba[i * 4] + rgba[i * 4 + 1] + rgba[i * 4 + 2]) / 3.0;
    sum += v;
    squares += v * v;
  }
  mean = sum / static_cast<double>(n);
  deviation = std::sqrt(std::max(0.0, squares / static_cast<double>(n) - mean * mean));
}

double MeanDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  double sum = 0;
  for (size_t i = 0; i < a.size(); ++i) sum += std::abs(static_cast<int>(a[i]) - static_cast<int>(b[i]));
  return sum / static_cast<double>(a.size());
}

class OpenXrSessionTest : public battle_session::BattleSession {
 protected:
  void SetUp() override {
    setenv("XR_RUNTIME_JSON", CONTRAIL_XR_TEST_RUNTIME_JSON, 1);
    xr_test::Reset();
    BattleSession::SetUp();
    Window::UseOffscreenDriver();
    StartSession({"--offscreen", "--headset", "openxr", "--battle", "altitude", "--allies", "1", "--enemies", "1",
                  "--seed", "1"});
    if (HasFatalFailure()) return;
    ASSERT_TRUE(VrRuntime::Current().headsetPresent()) << "the loader did not find the test runtime";
    WindowOptions options;
    options.width = 640;
    options.height = 360;
    options.hidden = true;
    std::string error;
    window = Window::Create(options, error);
    ASSERT_NE(window, nullptr) << error;
    renderer = session->engine().AddSystem(std::make_unique<Renderer>(*window));
  }
  void TearDown() override {
    session.reset();
    window.reset();
    BattleSession::TearDown();
    unsetenv("XR_RUNTIME_JSON");
  }

  // The camera's heading inside its rig, degrees to the right.
  static float CameraYaw(const FlightView& view) {
    const Vector3 f = view.transform().localRotation() * Vec3::forward;
    return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
  }

  std::unique_ptr<Window> window;
  Renderer* renderer = nullptr;
};
}  // namespace

TEST_F(OpenXrSessionTest, ReachesFocusAndSubmitsBothEyesOfTheBattleAtTheRuntimesPace) {
  PlayerController* player = RunToRelease();
  ASSERT_NE(player, nullptr);
  Step(30);
  const xr_test::Submitted s = xr_test::Read();
  EXPECT_EQ(s.sessionsCreated, 1);
  EXPECT_EQ(s.binding, 1) << "the off-screen window's context is an EGL one";
  EXPECT_EQ(s.state, XR_SESSION_STATE_FOCUSED);
  // Every frame waited for the runtime and ended with the time it predicted.
  EXPECT_GT(s.frames, 300);
  EXPECT_LE(s.waits - s.frames, 1);
  EXPECT_EQ(s.displayTimeMismatches, 0);
  EXPECT_GT(s.framesWithLayers, 300);
  ASSERT_EQ(s.width[0], 320) << "the runtime's recommended eye size";
  ASSERT_EQ(s.height[1], 320);
  ASSERT_EQ(s.eye[0].size(), s.eye[1].size());
  for (int eye = 0; eye < 2; ++eye) {
    double mean = 0, deviation = 0;
    Spread(s.eye[eye], mean, deviation);
    EXPECT_GT(mean, 20) << "eye " << eye << " is dark";
    EXPECT_GT(deviation, 8) << "eye " << eye << " shows no scene";
  }
  // To look at them: CONTRAIL_XR_EYES=/tmp/eye writes /tmp/eye_left.png and /tmp/eye_right.png.
  if (const char* prefix = std::getenv("CONTRAIL_XR_EYES"))
    for (int eye = 0; eye < 2; ++eye)
      Screenshot::WritePNG(std::string(prefix) + (eye == 0 ? "_left.png" : "_right.png"), s.width[eye], s.height[eye],
                           s.eye[eye]);
  // The eyes see the same scene from 6.4 cm apart: alike, not the same.
  const double apart = MeanDifference(s.eye[0], s.eye[1]);
  EXPECT_GT(apart, 0.05);
  EXPECT_LT(apart, 40);
  // The window mirrors the left eye across its whole width.
  renderer->keepFrame = true;
  Step();
  const Color left = renderer->FramePixel(160, 180), right = renderer->FramePixel(480, 180);
  EXPECT_FALSE(left == Color::Clear());
  EXPECT_FALSE(right == Color::Clear());
}

TEST_F(OpenXrSessionTest, TheHeadTurnsTheChaseCameraAndRecentringResetsIt) {
  PlayerController* player = RunToRelease();
  ASSERT_NE(player, nullptr);
  EXPECT_NEAR(CameraYaw(*player->View), 0, 1);
  Look(30, 0);
  Step(2);
  EXPECT_NEAR(CameraYaw(*player->View), 30, 1);
  VrRuntime::Current().Recenter();
  Step(2);
  EXPECT_NEAR(CameraYaw(*player->View), 0, 1);
  Look(-20, 0);  // after recentring, turns count from the new heading
  Step(2);
  EXPECT_NEAR(CameraYaw(*player->View), -50, 1);
}

TEST_F(OpenXrSessionTest, AGazeAtTheHudsSettingsButtonOpensThePausePage) {
  PlayerController* player = RunToRelease();
  ASSERT_NE(player, nullptr);
  ASSERT_NE(HudUI::instance, nullptr);
  auto* menu = dynamic_cast<PauseMenu*>(HudUI::instance->pauseMenu.get());
  ASSERT_NE(menu, nullptr);
  GameObject& button = *HudUI::instance->settingsButton->gameObject();
  auto pauseShown = [&] { return menu->CG_Settings && menu->CG_Settings->gameObject()->activeSelf(); };
  ASSERT_FALSE(pauseShown());
  // Keep the head on the button as the plane flies: the rig moves with it.
  bool opened = StepUntil(
      [&] {
        Vector3 c[4];
        RectTransform::Of(button).GetWorldCorners(c);
        const Vector3 local = glm::inverse(player->View->dolly->rotation()) *
                              glm::normalize((c[0] + c[2]) * 0.5f - player->View->transform().position());
        Look(std::atan2(local.x, local.z) * Mathf::Rad2Deg, -std::asin(std::clamp(local.y, -1.0f, 1.0f)) * Mathf::Rad2Deg);
        return pauseShown();
      },
      6);
  EXPECT_TRUE(opened) << "a steady look at the settings button did not open the pause page";
}

TEST_F(OpenXrSessionTest, ALostSessionReturnsToTheDesktopViewAndTheBattleGoesOn) {
  PlayerController* player = RunToRelease();
  ASSERT_NE(player, nullptr);
  Step(10);
  ASSERT_TRUE(VrRuntime::Current().stereoEnabled());
  EXPECT_EQ(renderer->stats().cameras, 2);
  xr_test::QueueSessionState(XR_SESSION_STATE_LOSS_PENDING);
  Step(3);
  EXPECT_FALSE(VrRuntime::Current().headsetPresent());
  EXPECT_FALSE(VrRuntime::Current().stereoEnabled());
  const int submitted = xr_test::Read().frames;
  const double before = GameManager::globalTime;
  Step(60);
  EXPECT_EQ(renderer->stats().cameras, 1) << "the window draws one view again";
  EXPECT_EQ(xr_test::Read().frames, submitted) << "nothing goes to the lost session";
  EXPECT_TRUE(GameManager::gm_instance->battleOn);
  EXPECT_GT(GameManager::globalTime, before + 0.9);
}
