// Control tests and suppression by name, dictionary loading, the boat model tests.
// Takes the typed natives; gives the idioms that the rowing and stamina loops share.
#include "bridge/idioms.h"

const uint32_t boatModels[3] = {0x9FD6BA58u, 0xE84E6B74u, 0xF097BC6Cu};

void suppressByName(const char* controlName) { suppressControl(0, nameHash(controlName), 0); }

void loadDictionaries() {
    loadAnimDict(boatDictionary);
    loadAnimDict(pedDictionary);
}

// The game's controls that would otherwise steer the boat. The backing pair is left alone
// while a backing control is held.
static const char* const alwaysSuppressed[] = {
    "INPUT_VEH_MOVE_UP_ONLY",   "INPUT_VEH_BOAT_ACCELERATE", "INPUT_VEH_BOAT_TURN_LR",
    "INPUT_VEH_MOVE_LEFT_ONLY", "INPUT_VEH_MOVE_RIGHT_ONLY",
};

void suppressBoatControls() {
    if (!controlHeldByName("INPUT_VEH_MOVE_DOWN_ONLY") && !controlHeldByName("INPUT_VEH_BOAT_BRAKE")) {
        suppressByName("INPUT_VEH_MOVE_UD");
        suppressByName("INPUT_VEH_BOAT_BRAKE");
    }
    for (const char* control : alwaysSuppressed) suppressByName(control);
}
