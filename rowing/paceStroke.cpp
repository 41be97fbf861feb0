// FastStroke and CruiseStroke: one procedure for rowing above speed 5.0, driven by a table of
// what differs between the two paces (control, clips, forces, straight gate, fixed push).
#include "bridge/idioms.h"
#include "bridge/scriptHook.h"
#include "rowing/maneuvers.h"
#include "rowing/paddleRig.h"
#include "rowing/waitBound.h"
#include "settings/rowingSettings.h"

namespace {

struct Pace {
    const char* paceControl;
    const char* straightClip;
    const char* leftClip;
    const char* rightClip;
    float RowingSettings::*straightForce;
    float RowingSettings::*turnForwardForce;
    float RowingSettings::*turnSideForce;
    float RowingSettings::*turnSideMiddleForce;
    Entity PaddleRig::*straightGatePaddle;
    bool rightTurnLeadPush;  // the fast right turn first pushes with a fixed forward 2.0
};

const Pace fastPace = {
    "INPUT_JUMP",
    "row_fast",
    "steer_left_fast",
    "steer_right_fast",
    &RowingSettings::veryFastStraightForce,
    &RowingSettings::veryFastTurnForwardForce,
    &RowingSettings::veryFastTurnSideForce,
    &RowingSettings::veryFastTurnSideMiddleForce,
    &PaddleRig::paddle2,
    true,
};

const Pace cruisePace = {
    "INPUT_VEH_BOAT_ACCELERATE",
    "row_fast_cruise",
    "steer_left_fast_cruise",
    "steer_right_fast_cruise",
    &RowingSettings::cruiseStraightForce,
    &RowingSettings::cruiseTurnForwardForce,
    &RowingSettings::cruiseTurnSideForce,
    &RowingSettings::cruiseTurnSideMiddleForce,
    &PaddleRig::paddle1,
    false,
};

enum class Course { straight, left, right };

constexpr float paceSpeed = 5.0f;
constexpr float fixedLeadForward = 2.0f;

bool belowPace() { return !(pedSpeed(paddleRig.ped) > paceSpeed); }

// The end tests of the course, in their order; true when the stroke must end this frame.
bool strokeEnds(const Pace& pace, Course course) {
    switch (course) {
        case Course::straight:
            return !controlHeldByName(pace.paceControl) ||
                   controlHeldByName("INPUT_VEH_MOVE_LEFT_ONLY") || belowPace() ||
                   controlHeldByName("INPUT_VEH_MOVE_RIGHT_ONLY");
        case Course::left:
            return belowPace() || !controlHeldByName("INPUT_VEH_MOVE_LEFT_ONLY");
        case Course::right:
            return belowPace() || !controlHeldByName("INPUT_VEH_MOVE_RIGHT_ONLY");
    }
    return true;
}

// The forces of one stroke, read from the settings once as it begins; the left turn's side
// forces go negated. Held here, each is pushed with a single load in every frame.
struct StrokeForces {
    float side;
    float forward;
    float centreSide;
};

StrokeForces strokeForces(const Pace& pace, Course course) {
    const RowingSettings& s = rowingSettings;
    if (course == Course::straight) return {0.0f, s.*pace.straightForce, 0.0f};
    StrokeForces forces = {s.*pace.turnSideForce, s.*pace.turnForwardForce,
                           s.*pace.turnSideMiddleForce};
    if (course == Course::left) {
        forces.side = negated(forces.side);
        forces.centreSide = negated(forces.centreSide);
    }
    return forces;
}

// Gate, depth and pushes of one stroke frame, after the paddles were refreshed.
void strokeFrame(const Pace& pace, Course course, const StrokeForces& forces) {
    switch (course) {
        case Course::straight:
            if (bladeSquare(paddleRig.*pace.straightGatePaddle) &&
                bladeBelowSurface(Paddles::bothPaddles))
                strokePush(0.0f, forces.forward);
            return;
        case Course::left:
            if (bladeSquare(paddleRig.paddle2) && bladeWet(paddleRig.paddle2))
                strokePush(forces.side, forces.forward, forces.centreSide);
            return;
        case Course::right:
            if (bladeSquare(paddleRig.paddle1) && bladeWet(paddleRig.paddle1)) {
                if (pace.rightTurnLeadPush) strokePush(0.0f, fixedLeadForward);
                strokePush(forces.side, forces.forward, forces.centreSide);
            }
            return;
    }
}

void rowAtPace(const Pace& pace) {
    const Entity ped = paddleRig.ped;
    Course course;
    if (controlHeldByName(pace.paceControl) && !controlHeldByName("INPUT_VEH_MOVE_LEFT_ONLY") &&
        !controlHeldByName("INPUT_VEH_MOVE_RIGHT_ONLY"))
        course = Course::straight;
    else if (controlHeldByName("INPUT_VEH_MOVE_LEFT_ONLY"))
        course = Course::left;
    else if (controlHeldByName("INPUT_VEH_MOVE_RIGHT_ONLY"))
        course = Course::right;
    else
        return;
    const char* clip = course == Course::straight ? pace.straightClip
                       : course == Course::left   ? pace.leftClip
                                                  : pace.rightClip;
    if (entityAnimActive(ped, clip)) return;

    loadDictionaries();
    startPedAnim(ped, clip, 1.6f, -1, 1);
    startEntityAnim(localPlayerBoat(), clip, 2.0f, 0, 0);
    int32_t begun = waitBegin();
    while (!entityAnimActive(ped, clip)) {
        scriptWait(0);
        if (waitGivenUp(begun)) return;
    }

    const StrokeForces forces = strokeForces(pace, course);
    while (entityAnimActive(ped, clip)) {
        if (strokeEnds(pace, course)) break;
        refreshPaddles();
        strokeFrame(pace, course, forces);
        scriptWait(0);
    }
    if (!armPoseWait(course == Course::left ? -1 : +1, ArmWindow::reach)) return;
    finishManeuver("brake_right", 2.0f);
}

}  // namespace

void FastStroke() { rowAtPace(fastPace); }

void CruiseStroke() { rowAtPace(cruisePace); }
