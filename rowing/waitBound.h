// The bound on every wait inside a maneuver: it is given up when the ped is no longer in a
// boat or after 5000 ms of game time, so no stroke can hold the main script for ever.
#pragma once
#include <cstdint>

constexpr int32_t waitLimitMs = 5000;

// The game time at which a wait begins.
int32_t waitBegin();

// True when the wait begun at begunMs must be given up: the ped has left the boat, or the
// limit has passed. Called after each frame's scriptWait.
bool waitGivenUp(int32_t begunMs);
