// The harness's "race" snapshot section: the lap, the ring to pass next, the lap times, the
// race's best lap, the coins taken, the track's stored table, and the result with its reward.
#pragma once

void RegisterRaceSnapshot();
