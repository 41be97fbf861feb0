// The two script entries the hook runs; each runs its loop for as long as the DLL is loaded.
// Takes BoatControlLoop and StaminaDrain; gives mainScript and staminaScript.
#include "plugin/plugin.h"
#include "rowing/boatControlLoop.h"
#include "stamina/staminaDrain.h"

void mainScript() { BoatControlLoop(); }

void staminaScript() { StaminaDrain(); }
