// The five maneuvers the boat control loop calls; each keeps the main script until it is done.
// Each yields once per frame and returns when its clip ends or its controls change.
#pragma once

enum class Side { right, left };

void ForwardStroke();
void FastStroke();
void CruiseStroke();
void BackwardTurn();
void BrakeScullTurn(Side side);
