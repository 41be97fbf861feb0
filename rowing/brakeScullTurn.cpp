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

// One way of turning on one side.
struct TurnWay {
    const char* clip;
    const char* heldControl;  // the turn goes on while this stays held
    bool brakes;              // brake way: depth on one paddle, no gate, speed exit
    Paddles depthPaddle;
    float RowingSettings::*sideForce;
    float RowingSettings::*backwardsForce;
    float RowingSettings::*centreForce;
    bool negateSides;
};

// Indexed [brake?][side]. The right brake goes on while "INPUT_VEH_MOVE_RIGHT_ONLY" is held,
// and the brake way tests paddle2 on the right and paddle1 on the left.
const TurnWay turnWays[2][2] = {
    {
        {"scull_right", "INPUT_VEH_BOAT_TURN_RIGHT_ONLY", false, Paddles::bothPaddles,
         &RowingSettings::slowSpeedTurnSideForce, &RowingSettings::slowSpeedBackwardsForce,
         &RowingSettings::slowSpeedTurnSideMiddleForce, false},
        {"scull_left", "INPUT_VEH_BOAT_TURN_LEFT_ONLY", false, Paddles::bothPaddles,
         &RowingSettings::slowSpeedTurnSideForce, &RowingSettings::slowSpeedBackwardsForce,
         &RowingSettings::slowSpeedTurnSideMiddleForce, true},
    },
    {
        {"brake_right", "INPUT_VEH_MOVE_RIGHT_ONLY", true, Paddles::paddle2,
         &RowingSettings::fastSpeedTurnSideForce, &RowingSettings::fastSpeedBackwardsForce,
         &RowingSettings::fastSpeedTurnSideMiddleForce, false},
        {"brake_left", "INPUT_VEH_BOAT_TURN_LEFT_ONLY", true, Paddles::paddle1,
         &RowingSettings::fastSpeedTurnSideForce, &RowingSettings::fastSpeedBackwardsForce,
         &RowingSettings::fastSpeedTurnSideMiddleForce, true},
    },
};

bool turnEnds(const TurnWay& way) {
    if (!controlHeldByName(way.heldControl)) return true;
    if (way.brakes && boatSpeed(localPlayerBoat()) < brakeDownToSpeed) return true;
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
    bool brakes = static_cast<double>(boatSpeed(localPlayerBoat())) >= brakeFromSpeed;
    const TurnWay& way = turnWays[brakes ? 1 : 0][side == Side::left ? 1 : 0];
    const RowingSettings& s = rowingSettings;
    float sideForce = way.negateSides ? negated(s.*way.sideForce) : s.*way.sideForce;
    float forward = negated(s.*way.backwardsForce);
    float centre = way.negateSides ? negated(s.*way.centreForce) : s.*way.centreForce;

    loadDictionaries();
    if (entityAnimActive(ped, way.clip)) return;
    loadDictionaries();
    int32_t begun = waitBegin();
    while (!entityAnimActive(ped, way.clip)) {
        startEntityAnim(localPlayerBoat(), way.clip, 2.0f, 1, 1);
        startPedAnim(ped, way.clip, 1.8f, -1, 1);
        scriptWait(0);
        if (waitGivenUp(begun)) return;
    }

    while (entityAnimActive(ped, way.clip)) {
        if (turnEnds(way)) break;
        refreshPaddles();
        bool gateOpen = way.brakes || bladeSquare(paddleRig.paddle1);
        if (gateOpen && bladeBelowSurface(way.depthPaddle)) strokePush(sideForce, forward, centre);
        scriptWait(0);
    }
    stopTurnClips(way.clip);
}
