// A test fixture that holds a whole session and steps it frame by frame: until a condition
// holds, or until the planes are released and the player's plane flies.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "contrail/Session.h"
#include "game/GameManager.h"
#include "plane/PlayerController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

class SteppedSession : public ::testing::Test {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

 protected:
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) session->engine().Step(kFrame);
  }
  // Steps until `done` holds, at most `seconds`; whether it came to hold.
  template <class Fn>
  bool StepUntil(Fn done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) Step();
    return done();
  }
  // Plays until the planes are released and the player's plane flies, at most 20 s.
  PlayerController* RunToRelease() {
    for (int i = 0; i < 60 * 20; ++i) {
      Step();
      const GameManager* gm = GameManager::gm_instance;
      PlayerController* p = FindObjectOfType<PlayerController>();
      if (gm && gm->battleOn && p && p->Active && p->stats && p->View) return p;
    }
    return nullptr;
  }

  std::unique_ptr<Session> session;
};
