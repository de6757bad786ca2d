// The lock-on marker: ring size, pulse and colour from the lock amount, allies green at any
// lock, and the billboard turned to the main camera.
#include <gtest/gtest.h>

#include "plane/ThreeDIndicator.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"

namespace {
// The fractions are 235 / 255 and 4 / 255, written to full float precision because the tests
// compare colours for equality.
const Color kYellow{1, 0.92156863f, 0.015686275f, 1};
const Color kRed{1, 0, 0, 1};
const Color kGreen{0, 1, 0, 1};

// Puts the marker on a plane and the quad it paints on a child object, wired together by hand. The
// engine is a member, so it exists before the constructor body creates the first object.
class IndicatorTest : public ::testing::Test {
 protected:
  IndicatorTest() {
    GameObject* plane = GameObject::Create("Plane");
    GameObject* quad = GameObject::Create("Marker", &plane->transform());
    renderer = quad->AddComponent<MeshRenderer>();
    renderer->mesh = Primitives::Quad();
    renderer->SetSharedMaterial(Material::Create("Contrail/LockOn"));
    marker = plane->AddComponent<ThreeDIndicator>();
    marker->primaryWeapon.rend = renderer;
    marker->billboardTransform = &quad->transform();
  }
  // Asks the renderer for its material on every read. The marker paints its own copy, so a
  // reference taken before that copy was made could still show the shared material.
  const Material& mat() const { return *renderer->drawMaterial(); }

  Engine engine;
  MeshRenderer* renderer = nullptr;
  ThreeDIndicator* marker = nullptr;
};

// A lock amount for the circle (primary) or the square, and the size, pulse and colour expected
// from it.
struct LockCase {
  float amount;
  bool primary;
  float size;
  float pulse;
  Color color;
};

TEST_F(IndicatorTest, RingFollowsTheLockAndPulsesRedAtFullLock) {
  // The size is 6 + 4 * amount: 0.5 gives 8 and 0.999 gives 9.996. Pulse and red belong to a full
  // lock, so 0.999 is still yellow and still.
  const LockCase cases[] = {
      {0.0f, true, 6, 0, kYellow}, {0.5f, true, 8, 0, kYellow}, {0.999f, true, 9.996f, 0, kYellow},
      {1.0f, true, 10, 1, kRed},   {0.5f, false, 8, 0, kYellow}, {1.0f, false, 10, 1, kRed},
  };
  for (const LockCase& c : cases) {
    marker->UpdateIndicator(c.amount, c.primary);
    const char* target = c.primary ? "_cTarget" : "_sTarget";
    const char* pulse = c.primary ? "_cPulse" : "_sPulse";
    const char* color = c.primary ? "_CircleColor" : "_SquareColor";
    // The size is the outcome of arithmetic and gets a small tolerance. Pulse and colour take
    // fixed values and are compared exactly.
    EXPECT_NEAR(mat().GetFloat(target), c.size, 1e-4f) << c.amount << (c.primary ? " circle" : " square");
    EXPECT_EQ(mat().GetFloat(pulse), c.pulse) << c.amount;
    EXPECT_EQ(mat().GetColor(color), c.color) << c.amount;
  }
  EXPECT_TRUE(renderer->hasOwnMaterial()) << "the marker paints its own copy, not the shared material";
}

TEST_F(IndicatorTest, OneShapeLeavesTheOtherAlone) {
  marker->UpdateIndicator(1, true);
  // A quarter lock gives the square 6 + 4 * 0.25 = 7, while the circle must keep the full lock set
  // just before.
  marker->UpdateIndicator(0.25f, false);
  EXPECT_EQ(mat().GetFloat("_cTarget"), 10);
  EXPECT_EQ(mat().GetFloat("_cPulse"), 1);
  EXPECT_EQ(mat().GetFloat("_sTarget"), 7);
  EXPECT_EQ(mat().GetFloat("_sPulse"), 0);
}

TEST_F(IndicatorTest, AllyMarkerIsGreenAtAnyLock) {
  // A full lock comes first, so the reset done by SetIndicator can be seen in the size and the
  // pulse.
  marker->UpdateIndicator(1, true);
  marker->SetIndicator(false);
  EXPECT_EQ(mat().GetFloat("_cTarget"), 6) << "both shapes reset to no lock";
  EXPECT_EQ(mat().GetFloat("_cPulse"), 0);
  EXPECT_EQ(mat().GetColor("_SquareColor"), kGreen);
  // Includes 1, where an enemy marker would turn red.
  for (float amount : {0.0f, 0.4f, 1.0f})
    for (bool primary : {true, false}) {
      marker->UpdateIndicator(amount, primary);
      EXPECT_EQ(mat().GetColor(primary ? "_CircleColor" : "_SquareColor"), kGreen) << amount;
    }
}

TEST_F(IndicatorTest, EnemyMarkerKeepsItsColours) {
  marker->SetIndicator(true);
  marker->UpdateIndicator(0.5f, true);
  EXPECT_EQ(mat().GetColor("_CircleColor"), kYellow);
  marker->UpdateIndicator(1, true);
  EXPECT_EQ(mat().GetColor("_CircleColor"), kRed);
}

TEST_F(IndicatorTest, LerpIsNotClamped) {
  // 6 + 4 * 1.5 is 12 and 6 - 4 * 0.5 is 4; a clamped version would stop at 10 and 6.
  EXPECT_FLOAT_EQ(ThreeDIndicator::Lerp(6, 10, 1.5f), 12);
  EXPECT_FLOAT_EQ(ThreeDIndicator::Lerp(6, 10, -0.5f), 4);
}

TEST_F(IndicatorTest, MarkerWithoutRendererIgnoresLocks) {
  // This clears the marker's own reference. The fixture still holds the renderer, so the material
  // can be read to show that the full lock did not reach it.
  marker->primaryWeapon.rend = nullptr;
  marker->UpdateIndicator(1, true);
  EXPECT_EQ(mat().GetFloat("_cTarget"), 6);
}

TEST_F(IndicatorTest, BillboardFacesACameraThatArrivesLater) {
  engine.Step(1.0f / 60.0f);
  EXPECT_FALSE(marker->mainCam) << "no camera yet";
  GameObject* cam = GameObject::Create("Camera");
  cam->tag = "MainCamera";
  cam->AddComponent<Camera>();
  cam->transform().SetPosition({30, 10, -20});
  // Ten frames leave the marker time to find the camera and turn, without fixing the frame in
  // which it must do so.
  for (int i = 0; i < 10; ++i) engine.Step(1.0f / 60.0f);
  ASSERT_EQ(marker->mainCam.get(), cam->GetComponent<Camera>());
  // The quad's forward axis must point at the camera, so it is compared with the direction from
  // the quad to the camera.
  const Vector3 toCam = Vec3::Normalized(cam->transform().position() - marker->billboardTransform->position());
  EXPECT_LT(Vec3::Angle(marker->billboardTransform->forward(), toCam), 0.01f);

  // The camera goes (a new match camera replaces it): the marker takes the next one.
  Destroy(cam);
  // A frame without any camera lies between the two, so the marker has to drop the old one before
  // it can take the next.
  engine.Step(1.0f / 60.0f);
  GameObject* next = GameObject::Create("Next Camera");
  next->tag = "MainCamera";
  next->AddComponent<Camera>();
  next->transform().SetPosition({-40, 5, 10});
  for (int i = 0; i < 10; ++i) engine.Step(1.0f / 60.0f);
  const Vector3 toNext = Vec3::Normalized(next->transform().position() - marker->billboardTransform->position());
  EXPECT_LT(Vec3::Angle(marker->billboardTransform->forward(), toNext), 0.01f);
}
}  // namespace
