// A flat marker keeps facing the main camera: its forward along the camera's up, its up
// towards the viewer.
#include <gtest/gtest.h>

#include "plane/Billboard.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"

namespace {
// The expected axes are rebuilt from the camera's own rotation, so the check holds for a camera
// with pitch, yaw and roll together. The frame must run before the checks, since they read what
// the marker found and did during it.
TEST(BillboardTest, FacesTheMainCameraAfterTheFrame) {
  Engine engine;
  GameObject* cam = GameObject::Create("Camera");
  cam->tag = "MainCamera";
  cam->AddComponent<Camera>();
  cam->transform().SetRotation(Quat::Euler(20, 135, 10));
  GameObject* marker = GameObject::Create("Marker");
  marker->transform().SetPosition({5, 1, 2});
  auto* board = marker->AddComponent<Billboard>();
  engine.Step(1.0f / 60.0f);
  ASSERT_EQ(board->m_Camera.get(), cam->GetComponent<Camera>());
  const Quaternion q = cam->transform().rotation();
  EXPECT_LT(Vec3::Angle(marker->transform().forward(), q * Vec3::up), 0.01f);
  EXPECT_LT(Vec3::Angle(marker->transform().up(), q * Vec3::back), 0.01f);

  // The second orientation shows that the marker follows the camera; a marker aligned just once
  // would pass the checks above and fail here.
  cam->transform().SetRotation(Quat::Euler(-40, 10, 0));
  engine.Step(1.0f / 60.0f);
  EXPECT_LT(Vec3::Angle(marker->transform().up(), cam->transform().rotation() * Vec3::back), 0.01f) << "every frame";
}

TEST(BillboardTest, WithoutAMainCameraStaysPut) {
  Engine engine;
  GameObject* marker = GameObject::Create("Marker");
  // A starting yaw of 30 makes a reset to the identity rotation visible, which an unrotated marker
  // would hide.
  marker->transform().SetRotation(Quat::Euler(0, 30, 0));
  marker->AddComponent<Billboard>();
  engine.Step(1.0f / 60.0f);
  EXPECT_LT(Quat::Angle(marker->transform().rotation(), Quat::Euler(0, 30, 0)), 1e-3f);
}
}  // namespace
