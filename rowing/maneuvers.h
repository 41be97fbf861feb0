// The five maneuvers the boat control loop calls; each keeps the main script until it is done.
// Each yields once per frame and returns when its clip ends or its controls change.
#pragma once
#include "rowing/paddleRig.h"

// The ped's speed above which the fast and cruise strokes may row (compared as a float).
constexpr float paceSpeed = 5.0f;

void ForwardStroke();
void FastStroke();
void CruiseStroke();
void BackwardTurn();
void BrakeScullTurn(Side side);
