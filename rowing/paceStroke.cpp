// FastStroke and CruiseStroke: one procedure for rowing above the pace speed, driven by a table
// of what differs between the two paces (control, clips, forces, blade rules).
#include "bridge/idioms.h"
#include "bridge/scriptHook.h"
#include "rowing/maneuvers.h"
#include "rowing/paceClips.h"
#include "rowing/paddleRig.h"
#include "rowing/waitBound.h"
#include "settings/rowingSettings.h"

namespace {

// One course of a pace: straight ahead, or a turn to one side.
struct PaceCourse {
    const char* clip;
    const char* turnControl;  // held to keep turning; null on the straight course
    Side side;                // the arm that closes the stroke; left turns negate side forces
    StrokeRule rule;
};

struct Pace {
    const char* paceControl;
    PaceCourse courses[3];  // straight, left, right
    float RowingSettings::*straightForce;
    float RowingSettings::*turnForwardForce;
    float RowingSettings::*turnSideForce;
    float RowingSettings::*turnSideMiddleForce;
};

constexpr int straight = 0, left = 1, right = 2;

// The straight course gates on paddle2 at the fast pace and on paddle1 at cruise.
constexpr Pace fastPace = {
    "INPUT_JUMP",
    {
        {fastClips[straight], nullptr, Side::right,
         {Paddles::paddle2, Paddles::bothPaddles, false, false}},
        {fastClips[left], "INPUT_VEH_MOVE_LEFT_ONLY", Side::left, steeringRule(Side::left)},
        {fastClips[right], "INPUT_VEH_MOVE_RIGHT_ONLY", Side::right,
         leadingPush(steeringRule(Side::right))},
    },
    &RowingSettings::veryFastStraightForce,
    &RowingSettings::veryFastTurnForwardForce,
    &RowingSettings::veryFastTurnSideForce,
    &RowingSettings::veryFastTurnSideMiddleForce,
};

constexpr Pace cruisePace = {
    "INPUT_VEH_BOAT_ACCELERATE",
    {
        {cruiseClips[straight], nullptr, Side::right,
         {Paddles::paddle1, Paddles::bothPaddles, false, false}},
        {cruiseClips[left], "INPUT_VEH_MOVE_LEFT_ONLY", Side::left, steeringRule(Side::left)},
        {cruiseClips[right], "INPUT_VEH_MOVE_RIGHT_ONLY", Side::right, steeringRule(Side::right)},
    },
    &RowingSettings::cruiseStraightForce,
    &RowingSettings::cruiseTurnForwardForce,
    &RowingSettings::cruiseTurnSideForce,
    &RowingSettings::cruiseTurnSideMiddleForce,
};

// Not `<= paceSpeed`: a NaN speed must end the stroke too.
bool belowPace() { return !(pedSpeed(paddleRig.ped) > paceSpeed); }

// The end tests of the course, in their order; true when the stroke must end this frame.
[[gnu::always_inline]] inline bool strokeEnds(const Pace& pace, const PaceCourse& course) {
    if (course.turnControl != nullptr)
        return belowPace() || !controlHeldByName(course.turnControl);
    return !controlHeldByName(pace.paceControl) || controlHeldByName("INPUT_VEH_MOVE_LEFT_ONLY") ||
           belowPace() || controlHeldByName("INPUT_VEH_MOVE_RIGHT_ONLY");
}

StrokeForces strokeForces(const Pace& pace, const PaceCourse& course) {
    const RowingSettings& s = rowingSettings;
    if (course.turnControl == nullptr) return {0.0f, s.*pace.straightForce, 0.0f};
    return {sided(course.side, s.*pace.turnSideForce), s.*pace.turnForwardForce,
            sided(course.side, s.*pace.turnSideMiddleForce)};
}

// The course the held controls choose, or -1 when they choose none.
int chosenCourse(const char* paceControl) {
    if (controlHeldByName(paceControl) && !controlHeldByName("INPUT_VEH_MOVE_LEFT_ONLY") &&
        !controlHeldByName("INPUT_VEH_MOVE_RIGHT_ONLY"))
        return straight;
    if (controlHeldByName("INPUT_VEH_MOVE_LEFT_ONLY")) return left;
    if (controlHeldByName("INPUT_VEH_MOVE_RIGHT_ONLY")) return right;
    return -1;
}

// The stroke frames of one course, until its clip ends or an end test holds.
[[gnu::always_inline]] inline void strokeLoop(Entity ped, const Pace& pace,
                                              const PaceCourse& course,
                                              const StrokeForces& forces) {
    while (entityAnimActive(ped, course.clip)) {
        if (strokeEnds(pace, course)) break;
        strokeFrame(course.rule, forces);
        scriptWait(0);
    }
}

[[gnu::always_inline]] inline void rowAtPace(const Pace& pace) {
    const Entity ped = paddleRig.ped;
    const int chosen = chosenCourse(pace.paceControl);
    if (chosen < 0) return;
    const PaceCourse& course = pace.courses[chosen];
    if (entityAnimActive(ped, course.clip)) return;

    loadDictionaries();
    startPedAnim(ped, course.clip, 1.6f, -1, 1);
    startEntityAnim(localPlayerBoat(), course.clip, 2.0f, 0, 0);
    int32_t begun = waitBegin();
    while (!entityAnimActive(ped, course.clip)) {
        scriptWait(0);
        if (waitGivenUp(begun)) return;
    }

    // One loop per course: with the pace and the course known, each frame's end tests and
    // blade rule are constants and the frame does nothing but its own tests and pushes.
    const StrokeForces forces = strokeForces(pace, course);
    switch (chosen) {
        case straight:
            strokeLoop(ped, pace, pace.courses[straight], forces);
            break;
        case left:
            strokeLoop(ped, pace, pace.courses[left], forces);
            break;
        default:
            strokeLoop(ped, pace, pace.courses[right], forces);
            break;
    }
    if (!armPoseWait(course.side, ArmWindow::reach)) return;
    finishManeuver("brake_right", 2.0f);
}

}  // namespace

void FastStroke() { rowAtPace(fastPace); }

void CruiseStroke() { rowAtPace(cruisePace); }
