// The Sandbox's UI end to end: built as a scene would build it, hovered and clicked
// through the mouse.
#include "UiTestKit.h"
#include "content/devscenes/SandboxUi.h"
#include "platform/ui/Text.h"

TEST_F(UiTest, SandboxButtonLightsUpAndCountsClicks) {
  World::Current().HoldActivation();  // as a scene builder runs
  BuildSandboxUi();
  World::Current().ReleaseActivation();
  Step();

  GameObject* go = GameObject::Find("Button");
  ASSERT_NE(go, nullptr);
  auto* button = go->GetComponent<Button>();
  auto* counter = go->GetComponent<SandboxClickCounter>();
  ASSERT_NE(counter, nullptr);
  EXPECT_NE(GameObject::Find("Title"), nullptr);
  // Panel, picture, button, then one quad per inked letter of "Sandbox" and "Clicks: 0";
  // the headset row's plate and light, and the letters of "Headset".
  EXPECT_EQ(UiDraw::Quads().size(), 3u + 7u + 8u + 2u + 7u);

  Vector3 corners[4];
  RectTransform::Of(*go).GetWorldCorners(corners);
  const Vector2 centre{(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
  MoveTo(centre.x, centre.y);
  Step(10);
  EXPECT_EQ(go->GetComponent<Image>()->tint, button->colors.highlightedColor);

  Click(centre.x, centre.y);
  Click(centre.x, centre.y);
  EXPECT_EQ(counter->clicks, 2);
  EXPECT_EQ(counter->label->text, "Clicks: 2");

  MoveTo(1200, 40);
  Step(10);
  EXPECT_EQ(go->GetComponent<Image>()->tint, button->colors.normalColor);
}
