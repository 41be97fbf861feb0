// A scripted ride through every maneuver, for trace tests on Linux and under wine alike.
// Gives the game set-up and its length; the same frames give the same trace on both.
#pragma once
#include "harness/scriptedGame.h"

namespace harness {

constexpr int scriptedRideFrames = 3000;
constexpr uint32_t scriptedRideStepMs = 16;

// Boarding, settling, forward, steering both ways, fast, cruise, backward turns both ways,
// brake and scull both ways, a closed gate, another boat model, and leaving the boat.
void setUpScriptedRide(ScriptedGame& game);

}  // namespace harness
