// The main script's loop: one pass per frame deciding whether the plug-in has the boat.
// Takes the player's controls and seat; gives the maneuver calls and control suppression.
#pragma once

// False at load and after any pass that found the ped out of a boat.
extern bool seatSettled;

// One pass of the loop, ending with its frame's wait.
void boatControlPass();

// The main script's body; never returns.
[[noreturn]] void BoatControlLoop();
