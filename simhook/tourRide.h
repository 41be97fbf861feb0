// A scripted ride through every maneuver, for trace tests on Linux and under wine alike.
// Gives the game set-up and its length; the same frames give the same trace on both.
#pragma once
#include "simhook/scriptedGame.h"

namespace sim {

constexpr int tourRideFrames = 3000;
constexpr uint32_t tourRideStepMs = 16;

// Boarding, settling, forward, steering both ways, fast, cruise, backward turns both ways,
// brake and scull both ways, a closed gate, another boat model, and leaving the boat.
void setUpTourRide(ScriptedGame& game);

}  // namespace sim
