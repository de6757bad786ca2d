// Pixel rays and world-to-pixel projection must agree, or world-space UI misses the pointer.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/window/Screen.h"

namespace {
TEST(CameraRayTest, PixelRaysLandOnThePointsThatProjectThere) {
  Engine engine;
  Screen::width = 1280;
  Screen::height = 720;
  GameObject* go = GameObject::Create("Cam");
  go->transform().SetPosition({3, 4, -5});
  go->transform().SetRotation(Quat::Euler(10, 30, 0));
  auto* cam = go->AddComponent<Camera>();
  cam->fieldOfView = 70;

  Vector3 origin, dir;
  // Pixel (640, 360) is the middle of the 1280x720 screen, so its ray must start at the camera and
  // run along its forward axis; two unit vectors that agree have a dot product of 1.
  cam->ScreenPointToRay({640, 360}, origin, dir);
  EXPECT_EQ(origin, go->transform().position());
  EXPECT_NEAR(glm::dot(dir, go->transform().forward()), 1.0f, 1e-5f);

  for (Vector2 pixel : {Vector2{0, 0}, Vector2{1280, 720}, Vector2{200, 600}, Vector2{1000, 100}}) {
    cam->ScreenPointToRay(pixel, origin, dir);
    // The distance of 50 is arbitrary: wherever a point lies along the ray, it must project back
    // to the same pixel.
    Vector3 onScreen = cam->WorldToScreenPoint(origin + dir * 50.0f);
    EXPECT_NEAR(onScreen.x, pixel.x, 0.05f);
    EXPECT_NEAR(onScreen.y, pixel.y, 0.05f);
    EXPECT_GT(onScreen.z, 0.0f);
  }
}
}  // namespace
