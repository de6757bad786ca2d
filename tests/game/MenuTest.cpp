// The menu base: panels on and off, the cross-fade between pages with the selection hand-off
// and the input gate, and the coin and medal read-outs.
#include <string>
#include <vector>

#include "ButtonTestKit.h"
#include "platform/core/Application.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Text.h"
#include "ui/UIManager.h"

namespace {
// Sets up two panels, CG_A showing and CG_B switched off, with one button on the second, and lets
// a UIManager switch between them. A switch touches three things that the tests read together: the
// panels' alpha and flags, the InputManager's current group and input gate, and the selected
// button. Fades and counters run as coroutines, so a check without a step in between sees the
// starting frame, and later ones depend on the time stepped.
class MenuTest : public MenuBench {
 protected:
  explicit MenuTest(bool gamepad = true) {
    Services();
    // The pad is named before MakeGameManager runs; the tests that depend on gamepad or mouse mode
    // assert the resulting mode first.
    if (gamepad) input->state().joystickNames = {"Test Pad"};
    MakeGameManager();
    im = MakeInputManager();
    canvas = MakeCanvas();
    Build([&] {
      menu = GameObject::Create("Menu")->AddComponent<UIManager>();
      a = Element(canvas->gameObject(), "CG_A", {0, 0}, {600, 700})->AddComponent<CanvasGroup>();
      b = Element(canvas->gameObject(), "CG_B", {640, 0}, {600, 700})->AddComponent<CanvasGroup>();
      coins = Element(canvas->gameObject(), "Coins", {0, 0}, {200, 30})->AddComponent<Text>();
      medals = Element(canvas->gameObject(), "Medals", {0, 40}, {200, 30})->AddComponent<Text>();
    });
    first = MakeButton(b->gameObject(), "B first", {700, 300});
    // B goes off only after its button has been built on it, which gives the switches a hidden
    // panel to bring up.
    b->gameObject()->SetActive(false);
    im->currentGroup = a;
    Step();
  }
  std::string Selected() const { return im->selectedButton ? im->selectedButton->gameObject()->name : "none"; }

  InputManager* im = nullptr;
  Canvas* canvas = nullptr;
  UIManager* menu = nullptr;
  CanvasGroup *a = nullptr, *b = nullptr;
  Text *coins = nullptr, *medals = nullptr;
  VR_ButtonDecorator* first = nullptr;
};

class MouseMenuTest : public MenuTest {
 protected:
  MouseMenuTest() : MenuTest(false) {}
};
}  // namespace

TEST_F(MenuTest, ASwitchToNoPanelChangesNothing) {
  a->interactable = true;
  // Input is normally open, so a closed gate would reveal a switch that reopens it although there
  // is nothing to show.
  im->canInput = false;  // whatever it was stays
  menu->SwitchMenus(a, nullptr, 0.3f, first);
  Seconds(0.5f);
  EXPECT_TRUE(a->gameObject()->activeSelf());
  EXPECT_EQ(a->alpha, 1.0f);
  EXPECT_TRUE(a->interactable);
  EXPECT_FALSE(im->canInput);
  EXPECT_EQ(im->currentGroup, a);
}

TEST_F(MenuTest, ASwitchWithDurationZeroCompletesInItsFrameAndSelectsInGamepadMode) {
  ASSERT_EQ(gm->gameplayMode, Mode::gamepad);
  // No Step follows before the checks: with duration 0 the whole hand-off has to be finished when
  // the call returns.
  menu->SwitchMenus(a, b, 0, first);
  EXPECT_FALSE(a->gameObject()->activeSelf());
  EXPECT_EQ(a->alpha, 0.0f);
  EXPECT_FALSE(a->interactable);
  EXPECT_FALSE(a->blocksRaycasts);
  EXPECT_TRUE(b->gameObject()->activeSelf());
  EXPECT_EQ(b->alpha, 1.0f);
  EXPECT_TRUE(b->interactable);
  EXPECT_EQ(im->currentGroup, b);
  EXPECT_EQ(im->previousGroup, a);
  EXPECT_TRUE(im->canInput);
  EXPECT_EQ(Selected(), "B first");
}

TEST_F(MouseMenuTest, ASwitchOutsideGamepadModeSelectsNothing) {
  ASSERT_EQ(gm->gameplayMode, Mode::mouse);
  menu->SwitchMenus(a, b, 0, first);
  EXPECT_TRUE(b->gameObject()->activeSelf());
  EXPECT_EQ(Selected(), "none");
  EXPECT_EQ(es->currentSelectedGameObject(), nullptr);
}

TEST_F(MenuTest, ACrossFadeBlocksTheGamepadAndShowsTheNextPanelOnlyAtTheEnd) {
  int clicks = 0;
  auto* onA = MakeButton(a->gameObject(), "A button", {50, 300});
  onA->ClickComplete.Subscribe([&] { ++clicks; });
  im->SelectButton(onA);
  menu->SwitchMenus(a, b, 0.5f, first);
  EXPECT_FALSE(im->canInput);
  EXPECT_FALSE(a->interactable);
  EXPECT_FALSE(b->interactable);
  EXPECT_EQ(es->currentSelectedGameObject(), nullptr);
  Press("Fire1");  // ignored: the switch holds the input gate
  Seconds(0.2f);  // a quarter second of the half-second fade, counting the starting frame
  EXPECT_NEAR(a->alpha, 0.5f, 0.02f);
  EXPECT_NEAR(b->alpha, 0.5f, 0.02f);
  EXPECT_FALSE(b->gameObject()->activeSelf()) << "a deactivated panel shows no fade-in";
  // Brings the total to about 0.6 s, past the end of the 0.5 s fade.
  Seconds(0.35f);
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(a->gameObject()->activeSelf());
  EXPECT_TRUE(b->gameObject()->activeSelf());
  EXPECT_EQ(b->alpha, 1.0f);
  EXPECT_TRUE(im->canInput);
  EXPECT_EQ(Selected(), "B first");
}

TEST_F(MenuTest, SwitchHomeReturnsToTheHomePanelEvenWithNoPanelShownYet) {
  menu->homeGroup = b;
  menu->initialButton = first;
  // With no current panel there is nothing to fade out, yet the switch must still run to its end,
  // where the input gate is opened again.
  im->currentGroup = nullptr;
  menu->SwitchHome(0.3f);
  Seconds(0.4f);
  EXPECT_TRUE(b->gameObject()->activeSelf());
  EXPECT_EQ(b->alpha, 1.0f);
  EXPECT_EQ(im->currentGroup, b);
  EXPECT_TRUE(im->canInput) << "navigation is not left locked";
  EXPECT_EQ(Selected(), "B first");
}

TEST_F(MenuTest, PanelsGoOnAndOffWithAndWithoutFades) {
  menu->MenuOff(a, false);
  EXPECT_TRUE(a->gameObject()->activeSelf());
  EXPECT_EQ(a->alpha, 0.0f);
  EXPECT_FALSE(a->interactable);
  EXPECT_FALSE(a->blocksRaycasts);
  menu->MenuOn(a, 0.4f);
  // The fade-in starts from 0, but the panel takes input from the first frame and not only once it
  // is visible.
  EXPECT_EQ(a->alpha, 0.0f);
  EXPECT_TRUE(a->interactable);
  EXPECT_TRUE(a->blocksRaycasts);
  Seconds(0.2f);
  EXPECT_GT(a->alpha, 0.5f);
  EXPECT_LT(a->alpha, 1.0f);
  Seconds(0.25f);
  EXPECT_EQ(a->alpha, 1.0f);

  // The alpha still reaches 0 after the panel has been deactivated, so this fade must not depend
  // on the panel being active.
  menu->MenuOff(a, true, 0.3f);
  EXPECT_FALSE(a->gameObject()->activeSelf()) << "deactivated at once; the fade runs hidden";
  EXPECT_EQ(a->alpha, 1.0f);
  Seconds(0.35f);
  EXPECT_EQ(a->alpha, 0.0f);

  menu->MenuOn(b, 0.2f, first);
  EXPECT_TRUE(b->gameObject()->activeSelf());
  EXPECT_EQ(Selected(), "B first");
  menu->MenuOn(a);
  EXPECT_TRUE(a->gameObject()->activeSelf());
  EXPECT_EQ(a->alpha, 1.0f);
}

TEST_F(MenuTest, SetCurrencyShowsTheStoredTotalsAndZeroForAnEmptyStore) {
  // DeleteAll below would wipe a store kept on disk, so the test stops here unless the store is in
  // memory.
  ASSERT_TRUE(Application::persistentDataPath().empty()) << "the store must be in memory only here";
  PlayerPrefs::DeleteAll();
  menu->SetCurrency(coins, medals);
  EXPECT_EQ(coins->text, "0 Coins");
  EXPECT_EQ(medals->text, "0 Medals");
  // Read without verification: a plain value with no record still shows.
  PlayerPrefs::SetInt("CoinCount", 1);
  PlayerPrefs::SetInt("MedalCount", 42);
  // A null label is skipped: the store already holds 42 medals, but the medal text keeps its old 0
  // until it is passed in.
  menu->SetCurrency(coins, nullptr);
  EXPECT_EQ(coins->text, "1 Coins") << "no singular";
  EXPECT_EQ(medals->text, "0 Medals");
  menu->SetCurrency(nullptr, medals);
  EXPECT_EQ(medals->text, "42 Medals");
  PlayerPrefs::DeleteAll();
}

TEST_F(MenuTest, LerpCurrencyLeavesAnUnchangedLabelAndStepsTheOther) {
  coins->text = "7 Coins";
  // Each label takes a starting total and an amount to add. Coins add 0 and are left alone; medals
  // go from 2 by 3 up to 5.
  menu->StartCoroutine(menu->LerpCurrency(coins, 7, 0, medals, 2, 3, 0.1f, 0));
  // The first step shows as soon as the coroutine starts, so the list begins with "3 Medals" and
  // later texts are added when they change.
  std::vector<std::string> shown{medals->text};
  for (int f = 0; f < 30; ++f) {
    Step();
    if (medals->text != shown.back()) shown.push_back(medals->text);
  }
  EXPECT_EQ(coins->text, "7 Coins");
  EXPECT_EQ(shown, (std::vector<std::string>{"3 Medals", "4 Medals", "5 Medals"}));
}

TEST_F(MenuTest, LerpCurrencyCountsCoinsThenMedalsOneStepPerDelay) {
  const double start = Time::timeAsDouble;
  double coinsDone = 0, medalsDone = 0;
  // The first coin shows at 0 s and the thirtieth 29 delays later, at 2.9 s. The medals follow
  // with 11 at 3.0 s and 12 at 3.1 s.
  menu->StartCoroutine(menu->LerpCurrency(coins, 0, 30, medals, 10, 2, 0.1f, 0));
  EXPECT_EQ(coins->text, "1 Coins") << "the first step shows in the starting frame";
  // The frame limit ends the loop even if the medals never reach 12; medalsDone then stays 0 and
  // the time check fails.
  for (int f = 0; f < 240 && medalsDone == 0; ++f) {
    Step();
    if (coinsDone == 0 && coins->text == "30 Coins") coinsDone = Time::timeAsDouble;
    if (medals->text == "12 Medals") medalsDone = Time::timeAsDouble;
    if (coinsDone == 0) {
      EXPECT_EQ(medals->text, "") << "medals wait for the coins";
    }
  }
  EXPECT_NEAR(coinsDone - start, 2.9, 3 * kFrame);
  EXPECT_NEAR(medalsDone - start, 3.1, 3 * kFrame);

  // With a start delay nothing shows before it.
  menu->StartCoroutine(menu->LerpCurrency(coins, 100, 1, nullptr, 0, 5, 0.1f, 0.5f));
  // At 0.4 s the 0.5 s start delay still holds the old text; at 0.6 s the single step has shown
  // 100 + 1. The null medal label is allowed.
  Seconds(0.4f);
  EXPECT_EQ(coins->text, "30 Coins");
  Seconds(0.2f);
  EXPECT_EQ(coins->text, "101 Coins");
}
