// Nested canvas groups: a child group that ignores the groups above it is drawn and takes the
// pointer by its own alpha and flags, whatever its parent's; one that does not inherits them.
#include <cmath>
#include <iterator>

#include "UiTestKit.h"
#include "platform/ui/CanvasGroup.h"

namespace {
struct Flags {
  float alpha;
  bool interactable;
  bool blocksRaycasts;
};

struct Case {
  const char* name;
  Flags parent;
  bool ignoreParentGroups;
  Flags child;
  float drawnAlpha;  // alpha of the child's picture, or < 0 when it is not drawn
  bool childClicked;
  bool belowClicked;  // the click went through to the button under the panel
};

// Case i lives in its own column, x = 140 i .. 140 i + 100, so that all are built at once.
constexpr float kPitch = 140;

const Case kCases[] = {
    {"ignoring child of a faded parent", {0, true, true}, true, {1, true, true}, 1, true, false},
    {"inheriting child of a faded parent", {0, true, true}, false, {1, true, true}, -1, true, false},
    {"ignoring child of a locked parent", {1, false, true}, true, {0.5f, true, true}, 0.5f, true, false},
    {"inheriting child of a locked parent", {1, false, true}, false, {1, true, true}, 1, false, false},
    {"ignoring child of a see-through parent", {1, true, false}, true, {1, true, true}, 1, true, false},
    {"inheriting child of a see-through parent", {1, true, false}, false, {1, true, true}, 1, false, true},
    {"locked ignoring child of a faded see-through parent", {0, false, false}, true, {0.5f, false, true}, 0.5f, false,
     false},
    {"faded see-through ignoring child", {0.5f, true, true}, true, {0, true, false}, -1, false, true},
    {"inheriting child multiplies its alpha", {0.5f, true, true}, false, {0.5f, true, true}, 0.25f, true, false},
};
}  // namespace

TEST_F(UiTest, ChildGroupsIgnoringTheirParentsUseTheirOwnAlphaAndFlags) {
  GameObject* system = GameObject::Create("EventSystem");
  system->AddComponent<EventSystem>();
  system->AddComponent<StandaloneInputModule>();
  Canvas* canvas = MakeCanvas("Canvas");

  constexpr size_t n = std::size(kCases);
  int childClicks[n] = {}, belowClicks[n] = {};
  for (size_t i = 0; i < n; ++i) {
    const Case& c = kCases[i];
    const float x = kPitch * static_cast<float>(i);
    Button* below = MakeButton(canvas->gameObject(), "Below", {x, 100, 100, 100}, &belowClicks[i]);
    below->transition = Transition::None;
    below->GetComponent<Image>()->color = Color::Red();

    GameObject* parent = MakeElement(canvas->gameObject(), "Parent", {x, 100, 100, 100});
    auto* pg = parent->AddComponent<CanvasGroup>();
    pg->alpha = c.parent.alpha;
    pg->interactable = c.parent.interactable;
    pg->blocksRaycasts = c.parent.blocksRaycasts;
    GameObject* child = MakeElement(parent, "Child", {0, 0, 100, 100});
    auto* cg = child->AddComponent<CanvasGroup>();
    cg->ignoreParentGroups = c.ignoreParentGroups;
    cg->alpha = c.child.alpha;
    cg->interactable = c.child.interactable;
    cg->blocksRaycasts = c.child.blocksRaycasts;
    Button* button = MakeButton(child, "Button", {0, 0, 100, 100}, &childClicks[i]);
    // Untinted, so that the picture's alpha is the groups' alone.
    button->transition = Transition::None;
    button->GetComponent<Image>()->tint = Color::White();
  }

  Step();
  for (size_t i = 0; i < n; ++i) {
    const Case& c = kCases[i];
    SCOPED_TRACE(c.name);
    const float x = kPitch * static_cast<float>(i);
    float drawn = -1;
    for (const UiQuad& q : UiDraw::Quads())
      if (std::abs(q.v[0].position.x - x) < 1e-3f && q.v[0].color.g > 0.5f) drawn = q.v[0].color.a;
    if (c.drawnAlpha < 0) EXPECT_LT(drawn, 0) << "drawn with alpha " << drawn;
    else EXPECT_NEAR(drawn, c.drawnAlpha, 1e-5f);

    Click(x + 50, 150);
    EXPECT_EQ(childClicks[i], c.childClicked ? 1 : 0);
    EXPECT_EQ(belowClicks[i], c.belowClicked ? 1 : 0);
  }
}
