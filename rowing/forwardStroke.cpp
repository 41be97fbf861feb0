// ForwardStroke: rowing at the normal pace with "row", then at most one steering stroke.
// Takes the MEDIUM forces of the forward set; every stroke closes with "brake_left".
#include "bridge/idioms.h"
#include "bridge/scriptHook.h"
#include "rowing/maneuvers.h"
#include "rowing/paddleRig.h"
#include "rowing/waitBound.h"
#include "settings/rowingSettings.h"

namespace {

// The straight stroke tests paddle1 for square and either blade for depth.
constexpr StrokeRule straightRule = {Paddles::paddle1, Paddles::bothPaddles, false, false};

// What tells the left steering stroke from the right one.
struct SteeringStroke {
    Side side;
    const char* sideControl;
    const char* guardClips[3];
    const char* leadInClip;
    const char* strokeClip;
    StrokeRule rule;
};

// In the order the controls are tested: left first.
const SteeringStroke steeringStrokes[] = {
    {Side::left, "INPUT_VEH_MOVE_LEFT_ONLY", {"steer_left", "steer_left_cruise", "brake_right"},
     "steer_left_cruise", "steer_left", steeringRule(Side::left)},
    {Side::right, "INPUT_VEH_MOVE_RIGHT_ONLY", {"steer_right", "steer_right_cruise", "brake_left"},
     "steer_right_cruise", "steer_right", steeringRule(Side::right)},
};

bool straightStrokeEnds() {
    return !controlHeldByName("INPUT_VEH_MOVE_UP_ONLY") ||
           controlHeldByName("INPUT_VEH_MOVE_LEFT_ONLY") ||
           controlHeldByName("INPUT_VEH_MOVE_RIGHT_ONLY");
}

// The straight stroke; false when a wait was given up and the call must end.
bool straightStroke() {
    const Entity ped = paddleRig.ped;
    loadDictionaries();
    int32_t begun = waitBegin();
    while (!entityAnimActive(ped, "row")) {
        startPedAnim(ped, "row", 1.6f, -1, 1);
        startEntityAnim(localPlayerBoat(), "row", 2.0f, 0, 0);
        scriptWait(0);
        if (waitGivenUp(begun)) return false;
    }
    const StrokeForces forces = {0.0f, rowingSettings.forwardStraightForce, 0.0f};
    while (entityAnimActive(ped, "row")) {
        if (straightStrokeEnds()) break;
        strokeFrame(straightRule, forces);
        scriptWait(0);
    }
    if (!armPoseWait(Side::right, ArmWindow::band)) return false;
    finishManeuver("brake_left", 1.0f);
    return true;
}

void steeringStroke(const SteeringStroke& stroke) {
    const Entity ped = paddleRig.ped;
    for (const char* clip : stroke.guardClips)
        if (entityAnimActive(ped, clip)) return;
    loadDictionaries();
    int32_t begun = waitBegin();
    while (!entityAnimActive(ped, stroke.strokeClip)) {
        startEntityAnim(localPlayerBoat(), stroke.leadInClip, 2.0f, 1, 1);
        startPedAnim(ped, stroke.leadInClip, 1.6f, -1, 1);
        scriptWait(100);
        // Both waits of the pass are bounded, so no clip starts for a ped who has left.
        if (waitGivenUp(begun)) return;
        startPedAnim(ped, stroke.strokeClip, 1.6f, -1, 1);
        startEntityAnim(localPlayerBoat(), stroke.strokeClip, 2.0f, 0, 0);
        scriptWait(0);
        if (waitGivenUp(begun)) return;
    }
    const RowingSettings& s = rowingSettings;
    const StrokeForces forces = {sided(stroke.side, s.forwardTurnSideForce),
                                 s.forwardTurnForwardForce,
                                 sided(stroke.side, s.forwardTurnSideMiddleForce)};
    while (entityAnimActive(ped, stroke.strokeClip)) {
        if (!controlHeldByName(stroke.sideControl) || !controlHeldByName("INPUT_VEH_MOVE_UP_ONLY"))
            break;
        strokeFrame(stroke.rule, forces);
        scriptWait(0);
    }
    if (!armPoseWait(stroke.side, ArmWindow::band)) return;
    finishManeuver("brake_left", 1.0f);
}

}  // namespace

void ForwardStroke() {
    const Entity ped = paddleRig.ped;
    bool straightChosen = controlHeldByName("INPUT_VEH_MOVE_UP_ONLY") &&
                          !controlHeldByName("INPUT_VEH_MOVE_LEFT_ONLY") &&
                          !controlHeldByName("INPUT_VEH_MOVE_RIGHT_ONLY") &&
                          !entityAnimActive(ped, "row");
    if (straightChosen && !straightStroke()) return;
    for (const SteeringStroke& stroke : steeringStrokes) {
        if (!controlHeldByName(stroke.sideControl)) continue;
        steeringStroke(stroke);
        return;
    }
}
