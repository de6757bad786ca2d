// What the match flow needs of the results page: the HUD's pause menu implements it.
#pragma once

class ResultsPage {
 public:
  virtual void SetVictory(bool victory) = 0;
  virtual void ShowResults() = 0;

 protected:
  ~ResultsPage() = default;
};
