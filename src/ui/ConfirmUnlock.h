// The pending unlock a selector hands to the confirm dialog: what kind of item, which one, and
// what it costs. Its own header so the selectors and the dialog share it without each other.
#pragma once

#include <cstdint>

enum class UnlockItemType : int32_t { none = 0, plane = 1, team = 2, decal = 3, paintjob = 4, paintcolor = 5 };

struct UnlockRequest {
  UnlockItemType type = UnlockItemType::none;
  int id = -1;        // the item's catalogue ID
  int coinCost = -1;  // -1 for planes and teams (unlocked by medals), the coin price otherwise

  UnlockRequest() = default;
  UnlockRequest(UnlockItemType t, int i, int c) : type(t), id(i), coinCost(c) {}
};
