// The short native sequences the loops repeat, and the boat models.
// Every control test hashes its name anew; nothing here remembers anything.
#pragma once
#include <cstdint>

#include "bridge/natives.h"

// The supported row-boat models, in the order they are tested.
extern const uint32_t boatModels[3];

// controlHeld on pad 0 with a fresh nameHash of the control's name. Inline: every stroke
// frame makes a few of these tests.
inline bool controlHeldByName(const char* controlName) {
    return controlHeld(0, nameHash(controlName));
}

// suppressControl on pad 0 with a fresh nameHash of the control's name.
void suppressByName(const char* controlName);

// Requests both dictionaries, boat first; neither waits nor looks at a result.
void loadDictionaries();

// True at the first of boatModels that the vehicle has; the main loop's form, one handle.
// Inline and unrolled, as both loops make this test every frame.
inline bool vehicleIsSupportedBoat(Entity vehicle) {
    return vehicleHasModel(vehicle, boatModels[0]) || vehicleHasModel(vehicle, boatModels[1]) ||
           vehicleHasModel(vehicle, boatModels[2]);
}

// The stamina loop's form: asks localPlayerBoat anew before each model test.
inline bool playerBoatIsSupported() {
    return vehicleHasModel(localPlayerBoat(), boatModels[0]) ||
           vehicleHasModel(localPlayerBoat(), boatModels[1]) ||
           vehicleHasModel(localPlayerBoat(), boatModels[2]);
}

// Takes the game's own boat controls away, as both loops do in every pass they get through.
void suppressBoatControls();
