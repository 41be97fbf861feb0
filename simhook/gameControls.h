// The game's control names that the plug-in tests or suppresses, for the games behind the
// stand-in and the tools that script them.
#pragma once

namespace sim {

inline constexpr const char* gameControls[] = {
    "INPUT_JUMP",
    "INPUT_VEH_BOAT_ACCELERATE",
    "INPUT_VEH_BOAT_BRAKE",
    "INPUT_VEH_BOAT_TURN_LEFT_ONLY",
    "INPUT_VEH_BOAT_TURN_LR",
    "INPUT_VEH_BOAT_TURN_RIGHT_ONLY",
    "INPUT_VEH_MOVE_DOWN_ONLY",
    "INPUT_VEH_MOVE_LEFT_ONLY",
    "INPUT_VEH_MOVE_RIGHT_ONLY",
    "INPUT_VEH_MOVE_UD",
    "INPUT_VEH_MOVE_UP_ONLY",
};
inline constexpr int gameControlCount = sizeof gameControls / sizeof gameControls[0];

}  // namespace sim
