// StaminaDrain: the second script. Keeps the boat controls suppressed while the player rows,
// marks the ped while a fast or cruise clip plays, and takes stamina every ~1.9 s of it.
#include "stamina/staminaDrain.h"

#include "bridge/idioms.h"
#include "bridge/scriptHook.h"
#include "rowing/paceClips.h"
#include "rowing/paddleRig.h"
#include "settings/rowingSettings.h"

namespace {

constexpr int32_t drainIntervalMs = 1888;  // a drain needs strictly more than this
constexpr int32_t everyPassFlag = 364;
constexpr int32_t rowingClipFlag = 139;

bool anyPlaying(Entity ped, const char* const (&clips)[3]) {
    for (const char* clip : clips)
        if (entityAnimActive(ped, clip)) return true;
    return false;
}

// Gates as the main loop's, but through localPlayerBoat.
bool rowingInSupportedBoat(Entity ped) {
    return pedIsInBoat(ped) && playerBoatIsSupported() && !pedStateGate(ped) &&
           !pedVehicleGate(ped, localPlayerBoat());
}

void drainCheck(Entity ped, int32_t& lastDrainCheck) {
    int32_t waited = static_cast<int32_t>(static_cast<uint32_t>(gameTimeMs()) -
                                          static_cast<uint32_t>(lastDrainCheck));
    if (waited <= drainIntervalMs) return;
    // Cruise before fast: with both playing, the medium amount is taken, once.
    if (anyPlaying(ped, cruiseClips))
        adjustPedStamina(ped, negated(rowingSettings.mediumStaminaDrain));
    else if (anyPlaying(ped, fastClips))
        adjustPedStamina(ped, negated(rowingSettings.veryFastStaminaDrain));
    lastDrainCheck = gameTimeMs();
}

}  // namespace

void staminaPass(int32_t& lastDrainCheck) {
    const Entity ped = paddleRig.ped;
    raisePedFlag(ped, everyPassFlag);
    if (rowingInSupportedBoat(ped)) {
        suppressBoatControls();
        if (anyPlaying(ped, cruiseClips) || anyPlaying(ped, fastClips))
            raisePedFlag(ped, rowingClipFlag);
        drainCheck(ped, lastDrainCheck);
    }
    scriptWait(0);
}

void StaminaDrain() {
    int32_t lastDrainCheck = gameTimeMs();
    for (;;) staminaPass(lastDrainCheck);
}
