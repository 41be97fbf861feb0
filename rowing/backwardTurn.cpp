// BackwardTurn: while backing, one steering clip turns the boat with sideways pushes only.
// Takes the TURNING_ROWING_BACKWARDS forces; runs until the ped's clip ends, whatever is held.
#include "bridge/idioms.h"
#include "bridge/scriptHook.h"
#include "rowing/maneuvers.h"
#include "rowing/paddleRig.h"
#include "rowing/waitBound.h"
#include "settings/rowingSettings.h"

namespace {

struct BackTurn {
    Side side;
    const char* control;
    const char* clip;
    StrokeRule rule;
    float RowingSettings::*sideForce;
    float RowingSettings::*centreForce;
};

// In the order the controls are tested: right first.
const BackTurn backTurns[] = {
    {Side::right, "INPUT_VEH_MOVE_RIGHT_ONLY", "steer_right_cruise",
     steeringRule(Side::right), &RowingSettings::backTurnForceRight,
     &RowingSettings::backTurnForceRightMiddle},
    {Side::left, "INPUT_VEH_MOVE_LEFT_ONLY", "steer_left_cruise",
     steeringRule(Side::left), &RowingSettings::backTurnForceLeft,
     &RowingSettings::backTurnForceLeftMiddle},
};

const BackTurn* chosenTurn() {
    for (const BackTurn& turn : backTurns)
        if (controlHeldByName(turn.control)) return &turn;
    return nullptr;
}

}  // namespace

void BackwardTurn() {
    const Entity ped = paddleRig.ped;
    const BackTurn* chosen = chosenTurn();
    if (chosen == nullptr) return;
    const BackTurn& turn = *chosen;
    if (entityAnimActive(ped, turn.clip)) return;

    loadDictionaries();
    startEntityAnim(localPlayerBoat(), turn.clip, 2.0f, 1, 1);
    int32_t begun = waitBegin();
    while (!entityAnimActive(ped, turn.clip)) {
        startPedAnim(ped, turn.clip, 1.8f, 1500, 1);
        scriptWait(0);
        if (waitGivenUp(begun)) return;
    }

    const RowingSettings& s = rowingSettings;
    const StrokeForces forces = {sided(turn.side, s.*turn.sideForce), 0.0f,
                                 sided(turn.side, s.*turn.centreForce)};
    // No control is tested here: letting go does not shorten the turn.
    while (entityAnimActive(ped, turn.clip)) {
        strokeFrame(turn.rule, forces);
        scriptWait(0);
    }
    endEntityAnim(localPlayerBoat(), boatDictionary, turn.clip);
}
