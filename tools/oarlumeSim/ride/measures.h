// What a ride measures per maneuver and in all, and the one list of each that every report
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

// What the simulation tells apart: the JSON documents keep a measure to this many decimals.
inline constexpr int keptDecimals = 4;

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

// A whole ride's totals, as its summary shows them.
struct RideTotals {
    double seconds = 0.0;
    double distance = 0.0;    // m along the track
    double startToEnd = 0.0;  // m in a straight line
    double topSpeed = 0.0;
    double topSpeedAt = 0.0;
    double staminaStart = 0.0;
    double staminaEnd = 0.0;
    double staminaSpent = 0.0;
    double pushes = 0.0;
    double headingEnd = 0.0;  // deg
};

// One total in every report: the HTML column (its field null), where the value is, its JSON
// rounding (0: an integer), and its piece of the text summary: a line headed textLabel, or
// with none a piece of the line before.
struct TotalColumn {
    MeasureColumn shown;
    double RideTotals::*field;
    int jsonDecimals;
    const char* textLabel;
    const char* textFormat;
};

inline constexpr TotalColumn totalColumns[] = {
    {{"time_s", "ride", "s", nullptr, 1, false}, &RideTotals::seconds, 3, "ride", "%.1f s"},
    {{"distance_m", "distance along the track", "m", nullptr, 1, false}, &RideTotals::distance, 4,
     "distance along the track", "%.1f m"},
    {{"start_to_end_m", "start to end", "m", nullptr, 1, false}, &RideTotals::startToEnd, 4,
     "start to end", "%.1f m"},
    {{"top_speed_m_s", "top speed", "m/s", nullptr, 2, true}, &RideTotals::topSpeed, 4,
     "top speed", "%.2f m/s"},
    {{"top_speed_at_s", "top speed at", "s", nullptr, 1, false}, &RideTotals::topSpeedAt, 3,
     nullptr, " at %.1f s"},
    {{"stamina_start", "stamina at the start", "", nullptr, 1, false}, &RideTotals::staminaStart,
     4, "stamina", "%.1f"},
    {{"stamina_end", "stamina at the end", "", nullptr, 1, false}, &RideTotals::staminaEnd, 4,
     nullptr, " -> %.1f"},
    {{"stamina_spent", "stamina spent", "", nullptr, 1, false}, &RideTotals::staminaSpent, 4,
     nullptr, " (spent %.1f)"},
    {{"pushes", "pushes", "", nullptr, 0, false}, &RideTotals::pushes, 0, "pushes", "%.0f"},
    {{"heading_end_deg", "heading at the end", "deg", nullptr, 1, false}, &RideTotals::headingEnd,
     4, "heading at the end", "%.1f deg"},
};

}  // namespace oarlumeSim
