// The clips of the fast and cruise strokes, straight, left and right: FastStroke and
// CruiseStroke play them, and StaminaDrain knows those strokes by these names alone.
#pragma once

inline constexpr const char* fastClips[3] = {"row_fast", "steer_left_fast", "steer_right_fast"};
inline constexpr const char* cruiseClips[3] = {"row_fast_cruise", "steer_left_fast_cruise",
                                               "steer_right_fast_cruise"};
