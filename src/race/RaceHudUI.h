// The race HUD: the base HUD (health, armour, countdown, pause) plus the running lap time,
// the best lap of this race, the alert pictures flashed when a lap ends, and the wrong-way
// notice with an arrow towards the next ring.
#pragma once

#include <string>

#include "ui/HudUI.h"

class ParticleSystem;

class RaceHudUI : public HudUI {
 public:
  Ref<CanvasGroup> previousTime_CG;  // the best-lap panel, hidden until a first lap
  Ref<Text> timeToBeat;              // "Fastest Lap: 48.0"
  Ref<ParticleSystem> bestTimeParticle;  // optional
  Ref<Text> lapTimer;                // the running lap
  Ref<CanvasGroup> timer_CG;
  Ref<Image> timerIcon;
  Ref<Image> wrongWay, missedCheckpoint, keepFlying, newFastest, niceTry;  // alert pictures
  Ref<Image> wrongWayArrow;          // points at the next ring while the wrong-way notice is up

  static constexpr float kAlertIn = 0.4f, kAlertOut = 0.45f;  // an alert flashes 0.85 s

  void Reset();
  void UpdateLapTimer(float time);
  void SetBestTime(float time);
  void ShowImage(Image* img, bool show);
  void HideImage(Image* img);
  void HideAlerts();
  // Holds the wrong-way notice up (arrow turned `arrowDegrees` clockwise from up) or lets it go.
  void SetWrongWay(bool show, float arrowDegrees);

  // A time as the race shows it: one decimal and thousands grouped ("1,234.5").
  static std::string FormatTime(float seconds);

  void Start() override;
  void Update() override;

 private:
  long shownTenths_ = -1;  // the lap timer's value in tenths, formatted only when it changes
  bool wrongWayShown_ = false;
};
