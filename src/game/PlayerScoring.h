// What the match flow needs of the player's statistics, a component on the player's plane.
#pragma once

class PlayerScoring {
 public:
  virtual void AddScore(int score) = 0;
  virtual void Reset() = 0;

 protected:
  ~PlayerScoring() = default;
};
