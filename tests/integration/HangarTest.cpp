// The hangar and the confirm dialog in the real main menu, clicked through as a player does:
// buying with coins, refusals, requirements, taking off with locked choices, resetting the
// game and unlocking everything; and a whole run by gamepad from the home page into a battle
// with a plane painted in the hangar. Two prices of a copied catalogue are changed so the cases
// read as the game's rules do: a colour for 10 coins and a decal for 15.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>

#include "audio/AudioGroupManager.h"
#include "contrail/CommandLine.h"
#include "contrail/Session.h"
#include "game/GameManager.h"
#include "input/VR_ButtonDecorator.h"
#include "plane/PlayerController.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioNullBackend.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/storage/SecurePrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/Catalogue.h"
#include "ui/ConfirmMenu.h"
#include "ui/HangarMenu.h"
#include "ui/HangarPlane.h"
#include "ui/MainMenu.h"
#include "ui/RewardItem.h"
#include "ui/UnlockableListButton.h"
#include "kit/ScratchFolder.h"

namespace {
namespace fs = std::filesystem;
// Each engine step in this part is this long, and Wait counts 60 steps to a second. The two belong
// together: changing one alone would make every settle time wrong.
constexpr float kFrame = 1.0f / 60.0f;
// The third argument of CheckIfOwned: 3 goes with the colour and decal prefixes "pc_" and "d_", 4
// with the plane prefix "p_".
constexpr int kItemSlot = 3, kPlaneSlot = 4;

// Keys the test holds down; applied at the start of the next frame.
struct Keys : InputDevice {
  bool escape = false;
  // Writes the key's state on every poll, both down and up, so clearing `escape` is what releases
  // the key.
  void Poll(InputState& s) override { s.keys[static_cast<size_t>(KeyCode::Escape)] = escape; }
};

// Changes only the cost and writes the other fields back as they were read. The reading stream is
// a temporary, closed at the end of its own statement, so the file is no longer open when the last
// line truncates and rewrites it.
void SetCost(const fs::path& file, int cost) {
  nlohmann::json record;
  std::ifstream(file) >> record;
  record["cost"] = cost;
  std::ofstream(file) << record.dump(2);
}

// Each test works in a scratch folder of its own that holds a copy of the catalogue and the
// player's data. Begin starts a session on that folder and can be called again in the same test to
// act as a restart. The other helpers press buttons through that session and read the menus'
// state, so they need Begin to have run.
class HangarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = ScratchFolder("contrail-hangar");
    // The prices are changed in the copy, before the root points to it and before a session
    // exists, so the catalogue in the source tree stays as it is and the session starts with the
    // new prices.
    fs::copy(fs::path(CONTRAIL_ASSET_DIR) / "catalogue", dir / "catalogue", fs::copy_options::recursive);
    SetCost(dir / "catalogue/PaintColors/02_cobalt_blue.json", 10);
    SetCost(dir / "catalogue/Decals/02_roundel.json", 15);
    Catalogue::SetRoot((dir / "catalogue").string());
  }
  void TearDown() override {
    // The session ends first, while the catalogue and data folder it was started on still exist.
    session.reset();
    Catalogue::SetRoot("");
    fs::remove_all(dir);
  }

  // The main menu on the test's data folder, shown and settled.
  void Begin() {
    // The old session must be gone before the next is made. Assigning over it would construct the
    // second while the first was still alive, and the menus and the game manager are reached
    // through static pointers.
    session.reset();
    std::string error;
    auto parsed = ParseCommandLine({"--headless", "--scene", "MainMenu_VR", "--seed", "1", "--data-dir",
                                    (dir / "data").string(), "--date", "2026-06-01"},
                                   error);
    ASSERT_TRUE(parsed) << error;
    cl = *parsed;
    session = std::make_unique<Session>(cl);
    ASSERT_TRUE(session->Begin());
    auto device = std::make_unique<Keys>();
    // The raw pointer is taken before the move, which leaves `device` null. The input system owns
    // the device from then on, and each Begin replaces `keys` with the new session's device.
    keys = device.get();
    InputSystem::Current()->AddDevice(std::move(device));
    Wait(1.0f);
    ASSERT_NE(Menu(), nullptr);
    ASSERT_NE(Hangar(), nullptr);
    ASSERT_NE(Dialog(), nullptr);
  }
  void Wait(float seconds) {
    // The product is cut to whole frames: 0.2 s gives 12 steps, 0.25 s gives 15, and Wait(kFrame)
    // exactly one. A time shorter than a frame would step nothing.
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) session->engine().Step(kFrame);
  }
  // A press as the gamepad makes it, then the click's effect and the page switch it starts.
  void Click(VR_ButtonDecorator* b, float settle = 0.8f) {
    ASSERT_NE(b, nullptr);
    // A button that is there but disabled fails here under its object's name and is not pressed. A
    // failed ASSERT ends only this helper; the calling test goes on to its next line.
    ASSERT_TRUE(b->myButton && b->myButton->IsInteractable()) << b->gameObject()->name << " cannot be pressed";
    b->ClickFX();
    Wait(settle);
  }
  // Holds Escape for one frame, so that a single poll sees it down, then releases it and gives the
  // dialog 36 frames to close.
  void PressEscape() {
    keys->escape = true;
    Wait(kFrame);
    keys->escape = false;
    Wait(0.6f);
  }

  // These look their object up on each call, so they follow a restart or a reload of the menu
  // scene, where a pointer kept by the test would be left behind.
  static MainMenu* Menu() { return MainMenu::mm_instance; }
  static HangarMenu* Hangar() { return Menu() ? Menu()->hangarMenu.get() : nullptr; }
  static ConfirmMenu* Dialog() { return ConfirmMenu::cm_instance; }
  static GameManager& Gm() { return *GameManager::gm_instance; }

  // Sets both counts, not just the coins: a call without medals puts them to 0. The counts are
  // then saved, so that a later Begin on the same folder starts from them.
  void SetCoins(int coins, int medals = 0) {
    Gm().coinsCount = coins;
    Gm().medalsCount = medals;
    Gm().SaveCurrency();
  }
  void OpenHangar() {
    Click(Menu()->HangarButton.get(), 1.5f);
    ASSERT_TRUE(Hangar()->CG_Hangar->gameObject()->activeSelf());
  }
  // Starts from the home page; the controls page is reached through the settings page.
  void OpenControls() {
    Click(Menu()->SettingsMenuButton.get());
    Click(Menu()->controlsButton.get());
    ASSERT_TRUE(Menu()->CG_ControlsSettings->gameObject()->activeSelf());
  }
  // An unlock button counts as offered only when it is both visible and pressable. Hidden, greyed
  // out or missing all read as not offered.
  static bool Offered(const UnlockableListButton* s) {
    const VR_ButtonDecorator* u = s->unlockButton.get();
    return u && u->gameObject()->activeSelf() && u->myButton->interactable;
  }
  // Gives "hidden" for a reward line whose container is off, so one comparison checks both that
  // the line shows and what it says. Text left over in a hidden line is not mistaken for a shown
  // one.
  static std::string Line(const Ref<RewardItem>& r) {
    return r->container->activeSelf() ? r->text->text : std::string("hidden");
  }
  static bool NoButton() { return Dialog()->noButton->gameObject()->activeSelf(); }
  // Asks the game manager by prefix and id instead of reading an item's isOwned flag. The tests
  // compare both, since a purchase has to change the two together.
  static bool OwnedInStore(const char* prefix, int id, int slot) {
    return GameManager::gm_instance->CheckIfOwned(prefix, id, slot);
  }

  // Members are destroyed in reverse order, so `session` goes before the command line it was made
  // from.
  fs::path dir;
  CommandLine cl;
  std::unique_ptr<Session> session;
  Keys* keys = nullptr;
};

TEST_F(HangarTest, AColourCosting10IsBoughtWith25CoinsAndStaysBoughtAfterARestart) {
  Begin();
  SetCoins(25);
  OpenHangar();
  UnlockableListButton* colours = Hangar()->paintColorButton.get();
  // The hangar opens on the starter colour, id 1, so one step right reaches id 2, Cobalt Blue,
  // which SetUp priced at 10.
  Click(colours->rightArrowBtn.get(), 0.2f);
  EXPECT_EQ(colours->label->text, "Cobalt Blue");
  EXPECT_TRUE(colours->isLocked);
  EXPECT_TRUE(Offered(colours));
  EXPECT_EQ(Hangar()->hangarPlane->mat->GetColor("_TintColor"), Gm().paintColorInventory[2]->color)
      << "the stand shows the colour at once, owned or not";

  Click(colours->unlockButton.get());
  EXPECT_TRUE(Dialog()->IsShown());
  EXPECT_EQ(Dialog()->headerText->text, "Ready to Unlock?");
  EXPECT_EQ(Dialog()->descriptionText->text, "Unlock Cobalt Blue for 10 coins?");
  EXPECT_EQ(Line(Dialog()->coinReward), "10 Coins");
  EXPECT_EQ(Line(Dialog()->medalReward), "hidden");
  EXPECT_TRUE(NoButton());

  Click(Dialog()->yesButton.get());
  EXPECT_FALSE(Dialog()->IsShown());
  // 25 coins less the price of 10 leaves 15. The count in memory, the stored count and the labels
  // of both pages must all agree on it.
  EXPECT_EQ(Gm().coinsCount, 15);
  EXPECT_EQ(SecurePrefs::GetInt("CoinCount"), 15);
  EXPECT_TRUE(SecurePrefs::VerifyInt("CoinCount", 1));
  EXPECT_TRUE(Gm().paintColorInventory[2]->isOwned);
  EXPECT_TRUE(OwnedInStore("pc_", 2, kItemSlot));
  EXPECT_FALSE(colours->isLocked);
  EXPECT_EQ(colours->label->color, colours->defaultColor) << "the flash has faded back";
  EXPECT_FALSE(Offered(colours)) << "the unlock button goes with the purchase";
  EXPECT_FALSE(Hangar()->paintColorReady);
  // With the unlock button gone, moving right from the left arrow must lead straight to the right
  // arrow, or a gamepad would be sent to a button that is no longer shown.
  EXPECT_EQ(colours->leftArrowBtn->myNav.rightButton.get(), colours->rightArrowBtn.get());
  EXPECT_EQ(Hangar()->coinsText->text, "15 Coins");
  EXPECT_EQ(Menu()->coinsText->text, "15 Coins") << "the home page's label shows the new total too";

  // A second session on the same data folder: what is owned now can only come from what the first
  // one saved. The selector starts on the starter colour again, so the same single step reaches
  // Cobalt Blue.
  Begin();
  EXPECT_TRUE(Gm().paintColorInventory[2]->isOwned);
  EXPECT_EQ(Gm().coinsCount, 15);
  OpenHangar();
  Click(Hangar()->paintColorButton->rightArrowBtn.get(), 0.2f);
  EXPECT_EQ(Hangar()->paintColorButton->label->text, "Cobalt Blue");
  EXPECT_FALSE(Hangar()->paintColorButton->isLocked);
  EXPECT_FALSE(Offered(Hangar()->paintColorButton.get()));
}

TEST_F(HangarTest, ADecalCosting15With14CoinsOnlySaysMoreCoinsAreNeeded) {
  Begin();
  // One coin short of the 15 that SetUp gave the Roundel, the closest case that must still be
  // refused.
  SetCoins(14);
  OpenHangar();
  UnlockableListButton* decals = Hangar()->decalButton.get();
  // Decals start at id 0 and the first two are owned, so it takes two steps to reach id 2, the
  // locked Roundel.
  Click(decals->rightArrowBtn.get(), 0.2f);
  EXPECT_FALSE(decals->isLocked) << decals->label->text << ": the second starter decal is owned";
  Click(decals->rightArrowBtn.get(), 0.2f);
  EXPECT_EQ(decals->label->text, "Roundel");
  EXPECT_TRUE(decals->isLocked);

  Click(decals->unlockButton.get());
  EXPECT_EQ(Dialog()->descriptionText->text, "You need more coins");
  EXPECT_EQ(Line(Dialog()->coinReward), "15 Coins");
  EXPECT_FALSE(NoButton());
  EXPECT_EQ(Dialog()->unlockItem, -1) << "nothing is pending";
  // The yes button is the only one on a plain notice and just closes it. Pressing it must not buy
  // the decal, which the unchanged 14 coins and the flags below check.
  Click(Dialog()->yesButton.get());
  EXPECT_FALSE(Dialog()->IsShown());
  EXPECT_EQ(Gm().coinsCount, 14);
  EXPECT_FALSE(Gm().decalInventory[2]->isOwned);
  EXPECT_FALSE(OwnedInStore("d_", 2, kItemSlot));
  EXPECT_TRUE(decals->isLocked);
  EXPECT_TRUE(Offered(decals));
}

TEST_F(HangarTest, ALockedPlaneTellsItsMedalRequirementAndUnlocksNothing) {
  Begin();
  // Plenty of coins but few medals: planes are earned by medals, so 500 coins must not help.
  SetCoins(500, 3);
  OpenHangar();
  UnlockableListButton* planes = Hangar()->planeButton.get();
  Click(planes->rightArrowBtn.get(), 0.2f);
  const PlaneConfig* shown = Hangar()->ShownPlane();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(planes->label->text, shown->displayName);
  EXPECT_TRUE(planes->isLocked);
  EXPECT_EQ(Hangar()->hangarPlane->mf->mesh, shown->planeMesh) << "the stand shows the plane's own model";
  // The figure on the page is three times the plane's stat: a stat of 5 would read "15". It is
  // worked out from the record, as is the medal cost below, so changes to the catalogue's planes
  // do not break the test.
  EXPECT_EQ(Hangar()->agility->text, std::to_string(shown->agilityStat * 3));

  Click(planes->unlockButton.get());
  EXPECT_EQ(Dialog()->headerText->text, "Plane not ready");
  EXPECT_EQ(Dialog()->descriptionText->text, "Earn " + std::to_string(shown->cost) + " medals to unlock");
  EXPECT_EQ(Line(Dialog()->medalReward), std::to_string(shown->cost) + " Medals");
  EXPECT_EQ(Line(Dialog()->coinReward), "hidden");
  EXPECT_FALSE(NoButton());
  Click(Dialog()->yesButton.get());
  EXPECT_FALSE(shown->isOwned);
  EXPECT_FALSE(OwnedInStore("p_", shown->planeID, kPlaneSlot));
  EXPECT_EQ(Gm().coinsCount, 500);
  EXPECT_EQ(Gm().medalsCount, 3) << "medals are never spent";
}

TEST_F(HangarTest, TakingOffWithALockedPaintJobAndDecalShakesBothAndStartsNothing) {
  Begin();
  Click(Menu()->AirBattleButton.get());
  Click(Menu()->altitudeArena.get());
  Click(Menu()->acceptSettings.get());
  Click(Menu()->acceptTeams.get(), 1.5f);
  ASSERT_TRUE(Hangar()->CG_Hangar->gameObject()->activeSelf());
  EXPECT_EQ(Hangar()->headerText->text, "CHOOSE PLANE");
  EXPECT_TRUE(Hangar()->continueButton->gameObject()->activeSelf());

  Click(Hangar()->paintJobButton->rightArrowBtn.get(), 0.2f);
  Click(Hangar()->decalButton->rightArrowBtn.get(), 0.2f);
  // The second step is needed because the first lands on an owned decal, which would not be
  // refused. The paint job is locked after one.
  Click(Hangar()->decalButton->rightArrowBtn.get(), 0.2f);
  ASSERT_TRUE(Hangar()->paintJobButton->isLocked);
  ASSERT_TRUE(Hangar()->decalButton->isLocked);
  auto* null = AudioSystem::Current()->backendAs<AudioNullBackend>();
  // Clears the sounds of the clicks that led here, so that the count below holds only what the
  // take-off press plays.
  null->ClearPlays();
  Hangar()->continueButton->ClickFX();
  // Fifteen frames, short enough to catch the images while they are still turned by the shake.
  // Click would wait 48 and the tilt could be over.
  Wait(0.25f);
  int errors = 0;
  const std::string error = Hangar()->decalButton->buttonSounds->errorSound.sfx->name;
  for (const auto& p : null->plays()) errors += p.clip == error;
  EXPECT_EQ(errors, 2) << "one error sound for each refused selector";
  const Quaternion rest = Quat::identity;
  EXPECT_GT(Quat::Angle(Hangar()->paintJobButton->image->transform().localRotation(), rest), 0.5f);
  EXPECT_GT(Quat::Angle(Hangar()->decalButton->image->transform().localRotation(), rest), 0.5f);
  // The plane is owned and must stay still, which shows that only the refused selectors shake.
  EXPECT_LT(Quat::Angle(Hangar()->planeButton->image->transform().localRotation(), rest), 0.01f);
  // Gives a battle that had been started by mistake time to show before the checks that nothing is
  // loading.
  Wait(1.5f);
  EXPECT_FALSE(Gm().loadingBattle);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "MainMenu_VR");
  const AudioGroupManager::MixParam* hangarMix = AudioGroupManager::agm_instance->FindParamater("HangarVolume");
  ASSERT_NE(hangarMix, nullptr);
  EXPECT_FALSE(hangarMix->enabled) << "the hangar's sound is faded out on every press";
}

TEST_F(HangarTest, AResetAnsweredNoKeepsEverythingAndAPurchaseAfterItPays) {
  Begin();
  SetCoins(25);
  OpenControls();
  Click(Menu()->resetScore.get());
  EXPECT_TRUE(Dialog()->IsShown());
  EXPECT_EQ(Dialog()->headerText->text, "Are you sure?");
  EXPECT_EQ(Dialog()->descriptionText->text, "Do you want to Reset your game?");
  EXPECT_TRUE(NoButton());
  PressEscape();  // Escape answers no
  EXPECT_FALSE(Dialog()->IsShown());
  // Purchases and resets share this dialog. An action left over from the refused reset could run
  // at the next yes, which is the purchase below.
  EXPECT_FALSE(static_cast<bool>(Dialog()->currentConfirm));
  EXPECT_TRUE(Menu()->CG_ControlsSettings->gameObject()->activeSelf());
  EXPECT_EQ(SecurePrefs::GetInt("firstTime"), 1);
  EXPECT_EQ(Gm().coinsCount, 25);

  Click(Menu()->backToSettingsButtons[1].get());
  Click(Menu()->homeButtons[2].get());
  OpenHangar();
  Click(Hangar()->paintColorButton->rightArrowBtn.get(), 0.2f);
  Click(Hangar()->paintColorButton->unlockButton.get());
  // Two seconds instead of the usual 0.8, so that a reset wrongly run by this yes would have taken
  // effect before the checks.
  Click(Dialog()->yesButton.get(), 2.0f);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "MainMenu_VR");
  EXPECT_EQ(Gm().coinsCount, 15);
  EXPECT_TRUE(OwnedInStore("pc_", 2, kItemSlot));
  EXPECT_EQ(SecurePrefs::GetInt("firstTime"), 1) << "the reset was answered no: nothing is reset";
}

TEST_F(HangarTest, AResetAnsweredYesShowsAFreshFirstRunAtOnce) {
  Begin();
  // Everything the reset must clear is first made non-zero or owned; otherwise the zeros and locks
  // below would hold even if it did nothing.
  SetCoins(25, 40);
  Gm().UnlockEverything();
  OpenControls();
  Click(Menu()->resetScore.get());
  Click(Dialog()->yesButton.get(), 3.0f);
  ASSERT_NE(Menu(), nullptr);
  EXPECT_EQ(Gm().coinsCount, 0);
  EXPECT_EQ(Gm().medalsCount, 0);
  EXPECT_EQ(Menu()->coinsText->text, "0 Coins");
  EXPECT_EQ(Menu()->medalsText->text, "0 Medals");
  EXPECT_EQ(SecurePrefs::GetInt("firstTime"), 1) << "the first-run set-up ran again";
  EXPECT_TRUE(Gm().planeInventory[0]->isOwned);
  // Starts at 1 because plane 0 is given at a first run and is owned after a reset too.
  for (size_t i = 1; i < Gm().planeInventory.size(); ++i) EXPECT_FALSE(Gm().planeInventory[i]->isOwned) << i;
  EXPECT_FALSE(Gm().paintColorInventory[2]->isOwned);
  EXPECT_FALSE(OwnedInStore("pc_", 2, kItemSlot));
  EXPECT_TRUE(OwnedInStore("pc_", 1, kItemSlot)) << "the starter colour is given again";
  OpenHangar();
  EXPECT_EQ(Hangar()->coinsText->text, "0 Coins");
  Click(Hangar()->planeButton->rightArrowBtn.get(), 0.2f);
  EXPECT_TRUE(Hangar()->planeButton->isLocked) << "the second plane is locked again";
}

TEST_F(HangarTest, UnlockEverythingAfterItsConfirmOwnsEveryItem) {
  Begin();
  OpenControls();
  Click(Menu()->unlockEverything.get());
  EXPECT_EQ(Dialog()->descriptionText->text, "Do you want to unlock everything?");
  Click(Dialog()->noButton.get());
  // The no answer is checked before the yes, on a plane that is not owned at the start, so
  // unlocking before the answer would show here.
  EXPECT_FALSE(Gm().planeInventory[1]->isOwned);
  Click(Menu()->unlockEverything.get());
  Click(Dialog()->yesButton.get());
  for (const PlaneConfig* p : Gm().planeInventory) EXPECT_TRUE(p->isOwned) << p->displayName;
  for (const DecalConfig* d : Gm().decalInventory) EXPECT_TRUE(d->isOwned) << d->displayName;
  EXPECT_EQ(SecurePrefs::GetInt("p_owned"), static_cast<int>(Gm().planeInventory.size()));
  EXPECT_EQ(SecurePrefs::GetInt("t_owned"), static_cast<int>(Gm().teamInventory.size()));
  EXPECT_TRUE(Menu()->CG_ControlsSettings->gameObject()->activeSelf());
}
}  // namespace

namespace {
// A script of gamepad presses and stick pulses, each given the time it takes to settle.
class PadScript {
 public:
  // `t_` is the time of the next event. Each call writes its events at that time and then moves it
  // on, so a chain of calls gives events in order of time. The pad is announced at 0, ahead of its
  // first press.
  explicit PadScript(float start) : t_(start) { events_.push_back({{"t", 0.0}, {"type", "joysticks"}, {"names", {"Pad"}}}); }
  // The button is released after 0.1 s, so `settle` has to be longer than that or the next event
  // would come before the release.
  PadScript& Press(float settle = 0.9f) {
    events_.push_back({{"t", t_}, {"type", "pad_button"}, {"button", "a"}, {"down", true}});
    events_.push_back({{"t", t_ + 0.1f}, {"type", "pad_button"}, {"button", "a"}, {"down", false}});
    t_ += settle;
    return *this;
  }
  // Each step is a pulse of 0.05 s, let go before the next so that it counts as one move. From
  // 5.0, Down(3) pulses at 5.0, 5.45 and 5.9, and a Press after it falls at 6.35.
  PadScript& Down(int steps = 1) {
    for (int i = 0; i < steps; ++i) {
      events_.push_back({{"t", t_}, {"type", "pad_axis"}, {"axis", "left y"}, {"value", 1.0}});
      events_.push_back({{"t", t_ + 0.05f}, {"type", "pad_axis"}, {"axis", "left y"}, {"value", 0.0}});
      t_ += 0.45f;
    }
    return *this;
  }
  std::string Json() const { return nlohmann::json{{"events", events_}}.dump(); }
  float end() const { return t_; }

 private:
  float t_;
  nlohmann::json events_ = nlohmann::json::array();
};

TEST(HangarGamepadPath, FromTheHomePageThroughTheSetUpAndTheHangarIntoABattleWithANewPaint) {
  const fs::path dir = fs::temp_directory_path() / ("contrail-hangar-pad-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // From the start-up scene: the menu is shown after about four seconds.
  PadScript pad(5.0f);
  pad.Down(3).Press();           // home: settings
  pad.Down(2).Press();           // settings: past graphics to controls
  // The later choices depend on this: without everything unlocked, the next paint job would be
  // locked and the take-off refused.
  pad.Down(3).Press().Press();   // controls: past both control pages to unlock everything, and yes
  pad.Down(1).Press();           // controls: back
  pad.Down(4).Press(1.2f);       // settings: back home
  pad.Press().Press().Press();   // battle, altitude, accept the settings
  pad.Press(1.8f);               // accept the teams: the hangar
  pad.Down(1).Press();           // paint job: the next
  pad.Down(1).Press();           // colour: the next
  pad.Down(1).Press();           // decal: the next
  pad.Down(1).Press();           // take off
  std::ofstream((dir / "pad.json").string()) << pad.Json();

  std::string error;
  auto parsed = ParseCommandLine({"--headless", "--seed", "1", "--data-dir", (dir / "data").string(), "--input",
                                  (dir / "pad.json").string()},
                                 error);
  ASSERT_TRUE(parsed) << error;
  const CommandLine cl = *parsed;
  auto session = std::make_unique<Session>(cl);
  ASSERT_TRUE(session->Begin());
  const PlayerController* player = nullptr;
  // The script ends at about 26.5 s, so the loop allows some 38 s, about 2,300 frames, for the
  // battle to load. It stops as soon as the player is found.
  for (int i = 0; i < static_cast<int>((pad.end() + 12) * 60) && !player; ++i) {
    session->engine().Step(kFrame);
    if (SceneManager::GetActiveScene().name == "altitude") player = FindObjectOfType<PlayerController>();
  }
  ASSERT_NE(player, nullptr) << "the battle started from the hangar";
  const GameManager& gm = *GameManager::gm_instance;
  const PlaneConfig& plane = *gm.planeInventory[0];
  EXPECT_EQ(gm.currentBattleSetup.playerPlane, 0);
  // The saved paint job is not a place in the plane's own list: one step right chose entry 1 of
  // paintJobs, as the texture check below shows, and 26 is what is saved for it.
  EXPECT_EQ(plane.savedPaintJob, 26);
  EXPECT_EQ(plane.savedPaintColor, 2);
  EXPECT_EQ(plane.savedDecal, 1);
  EXPECT_EQ(SecurePrefs::GetInt("0_pc"), 2) << "the set-up was stored when the plane was assigned";
  const Material* paint = player->meshRenderer ? player->meshRenderer->material() : nullptr;
  ASSERT_NE(paint, nullptr);
  EXPECT_EQ(paint->GetColor("_TintColor"), gm.paintColorInventory[2]->color);
  EXPECT_EQ(paint->GetTexture("_Decal"), gm.decalInventory[1]->tex);
  EXPECT_EQ(paint->GetTexture("_MainTex"), plane.paintJobs[1]->material->GetTexture("_MainTex"));
  session.reset();
  fs::remove_all(dir);
}
}  // namespace
