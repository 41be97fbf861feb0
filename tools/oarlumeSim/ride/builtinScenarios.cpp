// The built-in scenarios: each a name, a line for the help and its text in the scenario format.
// Takes nothing; gives builtinScenarios(), which loadScenario, the help and compare's choice of
// scenarios walk.
#include "tools/oarlumeSim/ride/scenario.h"

namespace oarlumeSim {

namespace {

using M = harness::Maneuver;

// The default scenario and the only one that ends by leaving the boat, five seconds before its
// end. It lists no isolated maneuvers, so scenariosFor never picks it for a maneuver. It rides
// only when named, or as that function's fallback.
const char tourText[] = R"(# Every maneuver once: board, settle, row forward, steer both ways, fast, cruise,
# backward turns both ways, brake and scull both ways, leave.
seconds 132
at 0.5 board 0x9FD6BA58
# The rider slides onto the seat, then the plug-in pauses 2 s before it takes the boat.
at 4 hold INPUT_VEH_MOVE_UP_ONLY
at 24 hold INPUT_VEH_MOVE_LEFT_ONLY
at 29 release INPUT_VEH_MOVE_LEFT_ONLY
at 33 hold INPUT_VEH_MOVE_RIGHT_ONLY
at 38 release INPUT_VEH_MOVE_RIGHT_ONLY
# Fast pace starts only above 5 m/s: switch from forward rowing straight to it.
at 46 release INPUT_VEH_MOVE_UP_ONLY
at 46 hold INPUT_JUMP
at 58 hold INPUT_VEH_MOVE_RIGHT_ONLY
at 61 release INPUT_VEH_MOVE_RIGHT_ONLY
at 62 hold INPUT_VEH_MOVE_LEFT_ONLY
at 65 release INPUT_VEH_MOVE_LEFT_ONLY
at 66 release INPUT_JUMP
at 66 hold INPUT_VEH_BOAT_ACCELERATE
at 74 hold INPUT_VEH_MOVE_RIGHT_ONLY
at 77 release INPUT_VEH_MOVE_RIGHT_ONLY
at 80 hold INPUT_VEH_MOVE_LEFT_ONLY
at 83 release all
# Still moving: the turn brakes on the right paddle, then sculls once slow.
at 84 hold INPUT_VEH_BOAT_TURN_RIGHT_ONLY INPUT_VEH_MOVE_RIGHT_ONLY
at 92 release all
at 93 hold INPUT_VEH_MOVE_UP_ONLY
at 103 release all
at 104 hold INPUT_VEH_BOAT_TURN_LEFT_ONLY
at 112 release all
at 113 hold INPUT_VEH_MOVE_DOWN_ONLY INPUT_VEH_MOVE_LEFT_ONLY
at 118 release all
at 118 hold INPUT_VEH_BOAT_BRAKE INPUT_VEH_MOVE_RIGHT_ONLY
at 123 release all
at 127 leave
)";

// Forward is held from 4 s to the ride's end at 45 s, 41 s with nothing else pressed. The table
// lists it as isolating Forward.
const char forwardText[] = R"(# Forward rowing only, long enough to reach its top speed.
seconds 45
at 0.5 board
at 4 hold INPUT_VEH_MOVE_UP_ONLY
)";

// Rows forward for 22 s (4 to 26 s) before switching, then gives the fast stroke the last 24 s.
// The release and the new hold share one time.
const char fastText[] = R"(# Forward rowing up to pace, then the fast stroke.
seconds 50
at 0.5 board
at 4 hold INPUT_VEH_MOVE_UP_ONLY
at 26 release INPUT_VEH_MOVE_UP_ONLY
at 26 hold INPUT_JUMP
)";

// The same schedule as the fast scenario, with the cruise control in place of the fast one, so the
// two can be set side by side.
const char cruiseText[] = R"(# Forward rowing up to pace, then the cruise stroke.
seconds 50
at 0.5 board
at 4 hold INPUT_VEH_MOVE_UP_ONLY
at 26 release INPUT_VEH_MOVE_UP_ONLY
at 26 hold INPUT_VEH_BOAT_ACCELERATE
)";

// Each turn is held 7 s (12 to 19 s and 24 to 31 s), with 5 s of straight rowing between them.
// Forward stays held throughout.
const char turnsText[] = R"(# Steering strokes while rowing forward: left, straight again, right.
seconds 36
at 0.5 board
at 4 hold INPUT_VEH_MOVE_UP_ONLY
at 12 hold INPUT_VEH_MOVE_LEFT_ONLY
at 19 release INPUT_VEH_MOVE_LEFT_ONLY
at 24 hold INPUT_VEH_MOVE_RIGHT_ONLY
at 31 release INPUT_VEH_MOVE_RIGHT_ONLY
)";

// Nothing is rowed before the first turn, so it starts from rest. The left turn runs 4 to 10 s and
// the right 11 to 17 s. The right one pairs the brake control with the right direction.
const char backTurnsText[] = R"(# Backward turns from standstill: left, then right.
seconds 20
at 0.5 board
at 4 hold INPUT_VEH_MOVE_DOWN_ONLY INPUT_VEH_MOVE_LEFT_ONLY
at 10 release all
at 11 hold INPUT_VEH_BOAT_BRAKE INPUT_VEH_MOVE_RIGHT_ONLY
at 17 release all
)";

// The right turn adds the right move control to the turn control, while the left turn holds the
// turn control alone. Each turn is held 10 s, after 14 s and then 16 s of forward rowing.
const char brakeScullText[] = R"(# Row up to speed, brake and scull right; again, brake and scull left.
seconds 64
at 0.5 board
at 4 hold INPUT_VEH_MOVE_UP_ONLY
at 18 release all
at 19 hold INPUT_VEH_BOAT_TURN_RIGHT_ONLY INPUT_VEH_MOVE_RIGHT_ONLY
at 29 release all
at 30 hold INPUT_VEH_MOVE_UP_ONLY
at 46 release all
at 47 hold INPUT_VEH_BOAT_TURN_LEFT_ONLY
at 57 release all
)";

// The "ini missing" line makes the ride read its settings through the same reader from a file that
// is not there. Forward is held, then backward-left from 16 s to the end.
const char noIniText[] = R"(# As if Oarlume.ini were missing: every force is 0, so the boat cannot move.
seconds 30
ini missing
at 0.5 board
at 4 hold INPUT_VEH_MOVE_UP_ONLY
at 16 release all
at 16 hold INPUT_VEH_MOVE_DOWN_ONLY INPUT_VEH_MOVE_LEFT_ONLY
)";

// Boards with "other" in place of the plain board line; forward is then held to the end.
const char otherModelText[] = R"(# A boat the plug-in does not support: the game keeps its controls, nothing is rowed.
seconds 20
at 0.5 board other
at 4 hold INPUT_VEH_MOVE_UP_ONLY
)";

// The state gate is set from boarding until 8 s, and the vehicle gate from 8 to 12 s. The two are
// never set together, and both are clear only from 12 s until the release at 20 s.
const char gatesText[] = R"(# Either gate closed keeps the plug-in out; it takes over again once both are open.
seconds 30
at 0.5 board
at 0.5 gate state on
at 4 hold INPUT_VEH_MOVE_UP_ONLY
at 8 gate state off
at 8 gate vehicle on
at 12 gate vehicle off
at 20 release all
)";

// Each maneuver measured from a fixed entry speed, so that no other key of the settings (the
// forward forces that would row the boat up to speed) leaks into its figures. A turn ends the
// moment its control is let go, and the boat is stopped then, so that the next turn and the
// rest in between are alike whatever the turn's own keys.
const char steerFrom4Text[] = R"(# Forward steering strokes, each from 4 m/s: left, then right.
seconds 22
at 0.5 board
at 4 speed 4
at 4 hold INPUT_VEH_MOVE_UP_ONLY INPUT_VEH_MOVE_LEFT_ONLY
at 11 release all
at 13 speed 4
at 13 hold INPUT_VEH_MOVE_UP_ONLY INPUT_VEH_MOVE_RIGHT_ONLY
at 20 release all
)";

// Every leg starts from a speed set to 6 at 4, 16 and 24 s. The straight leg runs 10 s and each
// turn 6 s, with 2 s between legs.
const char fastFrom6Text[] = R"(# The fast stroke from 6 m/s: straight, then turning left, then right.
seconds 36
at 0.5 board
at 4 speed 6
at 4 hold INPUT_JUMP
at 14 release all
at 16 speed 6
at 16 hold INPUT_JUMP INPUT_VEH_MOVE_LEFT_ONLY
at 22 release all
at 24 speed 6
at 24 hold INPUT_JUMP INPUT_VEH_MOVE_RIGHT_ONLY
at 30 release all
)";

// Mirrors the fast-from-6 schedule with the cruise control, so the two strokes' figures line up
// leg for leg.
const char cruiseFrom6Text[] = R"(# The cruise stroke from 6 m/s: straight, then turning left, then right.
seconds 36
at 0.5 board
at 4 speed 6
at 4 hold INPUT_VEH_BOAT_ACCELERATE
at 14 release all
at 16 speed 6
at 16 hold INPUT_VEH_BOAT_ACCELERATE INPUT_VEH_MOVE_LEFT_ONLY
at 22 release all
at 24 speed 6
at 24 hold INPUT_VEH_BOAT_ACCELERATE INPUT_VEH_MOVE_RIGHT_ONLY
at 30 release all
)";

// Setting speed 0 at each release (11 and 20 s) stops the boat, so the second turn begins from the
// same 4 m/s reset. The left turn holds only its turn control.
const char brakeFrom4Text[] = R"(# Brake turns from 4 m/s, right then left; each ends in sculling once below 2 m/s.
seconds 24
at 0.5 board
at 4 speed 4
at 4 hold INPUT_VEH_BOAT_TURN_RIGHT_ONLY INPUT_VEH_MOVE_RIGHT_ONLY
at 11 release all
at 11 speed 0
at 13 speed 4
at 13 hold INPUT_VEH_BOAT_TURN_LEFT_ONLY
at 20 release all
at 20 speed 0
)";

// No speed is set before the first turn, so it starts from rest after boarding. The stop at 11 s
// restarts the second turn from rest too.
const char scullFromRestText[] = R"(# Scull turns from rest: right, then left.
seconds 24
at 0.5 board
at 4 hold INPUT_VEH_BOAT_TURN_RIGHT_ONLY
at 11 release all
at 11 speed 0
at 13 hold INPUT_VEH_BOAT_TURN_LEFT_ONLY
at 20 release all
at 20 speed 0
)";

}  // namespace

// The function-local static is built once, on the first call, and returned by reference, so every
// caller walks the same list. Its order is the order in which scenariosFor returns chosen
// scenarios.
const std::vector<BuiltinScenario>& builtinScenarios() {
    // The optional fourth field lists the maneuvers a scenario isolates. Entries without it are
    // never chosen by scenariosFor, except tour as its fallback.
    static const std::vector<BuiltinScenario> builtins = {
        {"tour", "every maneuver once, then leave the boat (the default)", tourText},
        {"forward", "forward rowing up to its top speed", forwardText, {M::Forward}},
        {"fast", "forward rowing up to pace, then the fast stroke", fastText},
        {"cruise", "forward rowing up to pace, then the cruise stroke", cruiseText},
        {"turns", "steering strokes left and right while rowing forward", turnsText},
        {"back-turns", "backward turns left and right from standstill", backTurnsText,
         {M::BackLeft, M::BackRight}},
        {"brake-scull", "brake and scull turns, right then left", brakeScullText},
        {"no-ini", "no settings file: every force is 0", noIniText},
        {"other-model", "a boat model the plug-in does not support", otherModelText},
        {"gates", "the two gates closed in turn while the forward control is held", gatesText},
        {"steer-from-4", "forward steering strokes left and right, each from 4 m/s", steerFrom4Text,
         {M::SteerLeft, M::SteerRight}},
        {"fast-from-6", "the fast stroke straight, left and right, each from 6 m/s", fastFrom6Text,
         {M::Fast, M::FastLeft, M::FastRight}},
        {"cruise-from-6", "the cruise stroke straight, left and right, each from 6 m/s",
         cruiseFrom6Text, {M::Cruise, M::CruiseLeft, M::CruiseRight}},
        {"brake-from-4", "brake turns right and left, each from 4 m/s", brakeFrom4Text,
         {M::BrakeLeft, M::BrakeRight}},
        {"scull-from-rest", "scull turns right and left, each from rest", scullFromRestText,
         {M::ScullLeft, M::ScullRight}},
    };
    return builtins;
}

}  // namespace oarlumeSim
