// What a ride measures per maneuver, and the one list of those measures that every report
// walks: the text tables, compare's columns, the JSON fields and the HTML tables.
#pragma once
#include "harness/catalogue.h"

namespace oarlumeSim {

using harness::Maneuver;

// One maneuver over a whole ride. Besides its totals, measures that do not depend on how long
// it lasted (means and rates), so rides of different lengths or settings compare.
struct ManeuverMeasures {
    Maneuver maneuver = Maneuver::Ashore;
    double firstAt = 0.0;      // s into the ride when it first happens
    int stretches = 0;         // separate stretches of it
    double seconds = 0.0;      // time in it
    double meanSpeed = 0.0;    // m/s along the bow, signed: distance along the bow over time
    double entrySpeed = 0.0;   // m/s along the bow in a stretch's first frame, mean over them
    double exitSpeed = 0.0;    // m/s along the bow in a stretch's last frame, mean over them
    double turnRate = 0.0;     // deg/s, + to the right
    double turnDegrees = 0.0;  // total, + to the right
    double topSpeed = 0.0;     // m/s along the bow farthest from 0, signed
    double distance = 0.0;     // m along the track
    double staminaSpent = 0.0;
    double staminaPerMinute = 0.0;
    int pushes = 0;
    double pushesPerSecond = 0.0;
};

// One measure, or one column of a table, as the reports show it.
struct MeasureColumn {
    const char* key;    // the JSON field, with its unit
    const char* label;  // the text and HTML heading
    const char* unit;
    double ManeuverMeasures::*field;  // null for a column that is not a maneuver's measure
    int decimals;
    bool signedValue;  // shown with its sign: a direction, not a size
};

// value rounded to decimals digits after the point, a zero without its sign (never "-0.0"):
// a measure as printed, or as the JSON documents keep it.
double roundedTo(double value, int decimals);

inline constexpr MeasureColumn measureColumns[] = {
    {"time_s", "time", "s", &ManeuverMeasures::seconds, 1, false},
    {"mean_speed_m_s", "mean speed", "m/s", &ManeuverMeasures::meanSpeed, 2, true},
    {"entry_speed_m_s", "entry speed", "m/s", &ManeuverMeasures::entrySpeed, 2, true},
    {"exit_speed_m_s", "exit speed", "m/s", &ManeuverMeasures::exitSpeed, 2, true},
    {"turn_rate_deg_s", "turn rate", "deg/s", &ManeuverMeasures::turnRate, 1, true},
    {"turn_deg", "turn", "deg", &ManeuverMeasures::turnDegrees, 1, true},
    {"top_speed_m_s", "top speed", "m/s", &ManeuverMeasures::topSpeed, 2, true},
    {"distance_m", "distance", "m", &ManeuverMeasures::distance, 1, false},
    {"stamina_per_min", "stamina", "/min", &ManeuverMeasures::staminaPerMinute, 1, false},
    {"pushes_per_s", "pushes", "/s", &ManeuverMeasures::pushesPerSecond, 2, false},
};

}  // namespace oarlumeSim
