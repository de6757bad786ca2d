// The hangar page of the main menu: a plane on a stand and four selectors (plane, paint job,
// paint colour, decal) that change it live, the plane's ratings and weapons, the currency,
// the unlock buttons of locked items and, before a battle, the continue button that assigns
// the plane shown and starts the battle.
#pragma once

#include "platform/core/Behaviour.h"
#include "ui/UIManager.h"

class CanvasGroup;
class HangarPlane;
class Image;
class Text;
class UnlockableListButton;
class VR_ButtonDecorator;
struct DecalConfig;
struct PaintColorConfig;
struct PaintJobConfig;
struct PlaneConfig;

class HangarMenu : public UIManager {
 public:
  Ref<GameObject> hangarScene, cloudScene;  // the hall and the menu's sky backdrop
  Ref<HangarPlane> hangarPlane;
  Ref<Text> headerText;  // "HANGAR" or "CHOOSE PLANE"
  Ref<CanvasGroup> CG_Hangar;
  Ref<CanvasGroup> CG_Stats;
  Ref<VR_ButtonDecorator> cancelButton, continueButton;
  Ref<UnlockableListButton> planeButton, paintJobButton, paintColorButton, decalButton;
  Ref<Image> primaryWeapon, secondaryWeapon, skillWeapon;
  Ref<Text> speed, agility, armor, health;
  Ref<Text> coinsText, medalsText;
  int lastPlaneIndex = 0;  // in the game manager's planeInventory
  bool planeReady = false, paintJobReady = false, paintColorReady = false, decalReady = false;

  void Awake() override;
  void AddListeners() override;

  void SetupPlane(PlaneConfig* newPlane);
  void UpdateDecal(PlaneConfig* newPlane);
  void NextPlane(UnlockableListButton* listButton);
  void PreviousPlane(UnlockableListButton* listButton);
  void NextPaintJob(UnlockableListButton* listButton);
  void PreviousPaintJob(UnlockableListButton* listButton);
  void NextPaintColor(UnlockableListButton* listButton);
  void PreviousPaintColor(UnlockableListButton* listButton);
  void NextDecal(UnlockableListButton* listButton);
  void PreviousDecal(UnlockableListButton* listButton);
  void SetPlaneCost(const PlaneConfig& p, UnlockableListButton* listButton);
  void SetPaintJobCost(const PaintJobConfig& pj, UnlockableListButton* listButton);
  void SetPaintColorCost(const PaintColorConfig& pc, UnlockableListButton* listButton);
  void SetDecalCost(const DecalConfig& d, UnlockableListButton* listButton);
  void AcceptPlane();
  void AssignPlane();
  void UpdateCurrencyLabels();
  void FadeOutAudio();
  // After a purchase: the ready flags and the unlock buttons' links follow what is owned now.
  void RefreshReadyFlags();

  // The plane shown, or none when the catalogue has no plane at that index.
  PlaneConfig* ShownPlane() const;

 private:
  // Above the plane selector's unlock button: the main menu's settings entry (hidden with the
  // home page, so a gamepad never lands there).
  VR_ButtonDecorator* UpFromPlane() const;
  void StepPlane(UnlockableListButton* listButton, int step);
  void StepPaintJob(UnlockableListButton* listButton, int step);
  void StepPaintColor(UnlockableListButton* listButton, int step);
  void StepDecal(UnlockableListButton* listButton, int step);
};
