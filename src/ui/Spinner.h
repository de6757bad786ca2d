// Turns a set of objects together at rates that can be eased up from rest and back down:
// speed coins, pickups, the lighthouse lamp.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/math/Maths.h"
#include "platform/tween/Tween.h"

class Spinner : public Behaviour {
 public:
  // Turned together, all showing the same orientation; entries gone or never set are skipped.
  std::vector<Ref<GameObject>> stuffToSpin;
  float Xrate = 0, Yrate = 0, Zrate = 0;  // degrees per second about each axis
  bool spinOnStart = true;

  bool isSpinning() const { return _isSpinning; }
  const Vector3& angles() const { return _rot; }  // accumulated, degrees

  void Start() override;
  void Update() override;
  // From rest, eases each rate in (sine) to `targetRate`'s component over `time` seconds.
  void StartSpin(Vector3 targetRate, float time);
  // Eases the rates out (sine) to 0 over `time` seconds, then stops; the objects rest where
  // they are.
  void StopSpin(float time);

 private:
  void EaseRates(const Vector3& to, float time, Ease ease, bool stopAtEnd);

  bool _isSpinning = false;
  Vector3 _rot{0, 0, 0};
};
