// BrakeScullTurn: turning without rowing forward, by braking at speed or sculling below it.
// Takes the TURNING_NOT_ROWING_FORWARD forces; stops its clip and the rowing clips at the end.
#include "bridge/idioms.h"
#include "bridge/scriptHook.h"
#include "rowing/maneuvers.h"
#include "rowing/paddleRig.h"
#include "rowing/waitBound.h"
#include "settings/rowingSettings.h"

namespace {

constexpr double brakeFromSpeed = 2.1;
constexpr float brakeDownToSpeed = 2.0f;

// One side of a way of turning: its clip, the control that keeps it going, its blade rule.
struct TurnSide {
    const char* clip;
    const char* heldControl;
    StrokeRule rule;
};

// Braking or sculling: its two sides, indexed by Side, and its forces.
struct TurnWay {
    bool brakes;  // the brake way also ends below brakeDownToSpeed
    TurnSide sides[2];
    float RowingSettings::*sideForce;
    float RowingSettings::*backwardsForce;
    float RowingSettings::*centreForce;
};

// Sculling gates on paddle1 with either blade wet.
const TurnWay scullWay = {
    false,
    {
        {"scull_right", "INPUT_VEH_BOAT_TURN_RIGHT_ONLY",
         {Paddles::paddle1, Paddles::bothPaddles, true, false}},
        {"scull_left", "INPUT_VEH_BOAT_TURN_LEFT_ONLY",
         {Paddles::paddle1, Paddles::bothPaddles, true, false}},
    },
    &RowingSettings::slowSpeedTurnSideForce,
    &RowingSettings::slowSpeedBackwardsForce,
    &RowingSettings::slowSpeedTurnSideMiddleForce,
};

// Braking has no gate; its right side tests paddle2, its left paddle1.
const TurnWay brakeWay = {
    true,
    {
        // Goes on while the steering control is held, not the turn control that chose it.
        {"brake_right", "INPUT_VEH_MOVE_RIGHT_ONLY",
         {Paddles::none, Paddles::paddle2, true, false}},
        {"brake_left", "INPUT_VEH_BOAT_TURN_LEFT_ONLY",
         {Paddles::none, Paddles::paddle1, true, false}},
    },
    &RowingSettings::fastSpeedTurnSideForce,
    &RowingSettings::fastSpeedBackwardsForce,
    &RowingSettings::fastSpeedTurnSideMiddleForce,
};

bool turnEnds(const TurnWay& way, const TurnSide& turn) {
    if (!controlHeldByName(turn.heldControl)) return true;
    if (way.brakes && boatSpeed(localPlayerBoat()) < brakeDownToSpeed) return true;
    // The alternative reading, not controlHeld: accelerate ends a turn on this one alone.
    return controlHeldAlt(0, nameHash("INPUT_VEH_BOAT_ACCELERATE"));
}

// Stops the turn's clip and every forward rowing clip, on boat and ped.
void stopTurnClips(const char* clip) {
    static const char* const rowingClips[] = {"row", "row_cruise", "row_fast"};
    const Entity ped = paddleRig.ped;
    endEntityAnim(localPlayerBoat(), boatDictionary, clip);
    endEntityAnim(ped, pedDictionary, clip);
    for (const char* rowing : rowingClips) endEntityAnim(localPlayerBoat(), boatDictionary, rowing);
    for (const char* rowing : rowingClips) endEntityAnim(ped, pedDictionary, rowing);
}

}  // namespace

void BrakeScullTurn(Side side) {
    const Entity ped = paddleRig.ped;
    const bool brakes = static_cast<double>(boatSpeed(localPlayerBoat())) >= brakeFromSpeed;
    const TurnWay& way = brakes ? brakeWay : scullWay;
    const TurnSide& turn = way.sides[static_cast<int>(side)];
    const RowingSettings& s = rowingSettings;
    // The backward force goes negated on both sides, so it always pushes the boat backwards.
    const StrokeForces forces = {sided(side, s.*way.sideForce), negated(s.*way.backwardsForce),
                                 sided(side, s.*way.centreForce)};

    loadDictionaries();
    if (entityAnimActive(ped, turn.clip)) return;
    // Requested again after the guard, as the turn always has: not a slip to tidy away.
    loadDictionaries();
    int32_t begun = waitBegin();
    while (!entityAnimActive(ped, turn.clip)) {
        startEntityAnim(localPlayerBoat(), turn.clip, 2.0f, 1, 1);
        startPedAnim(ped, turn.clip, 1.8f, -1, 1);
        scriptWait(0);
        if (waitGivenUp(begun)) return;
    }

    while (entityAnimActive(ped, turn.clip)) {
        if (turnEnds(way, turn)) break;
        strokeFrame(turn.rule, forces);
        scriptWait(0);
    }
    stopTurnClips(turn.clip);
}
