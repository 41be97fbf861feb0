// What a ride measures per maneuver and in all, and the one list of each that every report
// walks: the text tables, compare's columns, the JSON fields and the HTML tables.
#pragma once
#include <optional>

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
    // None where the maneuver lasted less than staminaTicksNeeded of the drain's ticks.
    std::optional<double> staminaPerMinute = std::nullopt;
    int pushes = 0;
    double pushesPerSecond = 0.0;

    // Aligned on each stretch's own start, as lap times are, then the mean over the stretches
    // long enough for it; none where no stretch is. A maneuver that the settings make shorter
    // is compared at the same moments of it, not by a mean over a length that differs.
    // deg, + to the right, 0.5, 1 and 2 s after the start
    std::optional<double> turnAtHalfSecond = std::nullopt;
    std::optional<double> turnAtOneSecond = std::nullopt;
    std::optional<double> turnAtTwoSeconds = std::nullopt;
    // deg/s over peakWindowSeconds, the one farthest from 0
    std::optional<double> peakTurnRate = std::nullopt;
    // s until the heading changed by 90 deg either way
    std::optional<double> timeTo90 = std::nullopt;
    // A brake's, through the sculling it hands over to while the turn is held: until the boat
    // is below stoppedSpeed. None where the turn ended first.
    std::optional<double> timeToStop = std::nullopt;
    std::optional<double> distanceToStop = std::nullopt;

    // The mean length of a stretch of it.
    double stretchSeconds() const { return stretches > 0 ? seconds / stretches : 0.0; }
};

// The marks the aligned turns are taken at, in seconds after a stretch's start.
inline constexpr double turnMarks[] = {0.5, 1.0, 2.0};

// The peak turn rate's window: the longest stroke clip (the backward turn's 1500 ms), so that
// a window holds a whole stroke whichever it is and the rate's rise and fall within a stroke
// (the blade in the water, then out) is smoothed away.
inline constexpr double peakWindowSeconds = 1.5;

// Below this along the bow a brake counts as stopped.
inline constexpr double stoppedSpeed = 0.5;  // m/s

// The stamina script's drain tick (stamina/staminaDrain.cpp: a drain needs more than 1888 ms
// since the last check). A maneuver shorter than a few ticks holds one tick or two by chance:
// its stamina per minute says nothing below staminaTicksNeeded of them.
inline constexpr double staminaTickSeconds = 1.888;
inline constexpr int staminaTicksNeeded = 3;

// Past either bound a ride is off the scale: its boat goes where no setting meant it to. Every
// force of the shipped Oarlume.ini tripled tops at 18.3 m/s and 97.6 deg/s over the tour and
// every *-from-* scenario; the bounds sit well above that, and a flinging force (above 10, as
// the checker warns) goes past them.
inline constexpr double offScaleSpeed = 25.0;      // m/s, either way along the bow
inline constexpr double offScaleTurnRate = 180.0;  // deg/s, the boat's yaw rate in any frame
// text/notes.h's offScaleNote spells the bounds out, from below this room.
static_assert(offScaleSpeed == 25.0 && offScaleTurnRate == 180.0,
              "say the new bounds in text/notes.h's offScaleNote too");

// One measure, or one column of a table, as the reports show it.
struct MeasureColumn {
    const char* key;    // the JSON field, with its unit
    const char* label;  // the text and HTML heading
    const char* unit;
    double ManeuverMeasures::*field;  // null for a column that is not a maneuver's measure
    int decimals;
    bool signedValue;  // shown with its sign: a direction, not a size
    // A measure that a maneuver may lack: where it is, in place of field.
    std::optional<double> ManeuverMeasures::*maybe = nullptr;
    const char* noneText = "-";  // what the text and HTML show where it is lacking
    bool aligned = false;        // taken from each stretch's start (a table of their own)
};

// The column's figure of the maneuver; none where it lacks it.
inline std::optional<double> measureOf(const MeasureColumn& column, const ManeuverMeasures& m) {
    if (column.maybe != nullptr) return m.*column.maybe;
    if (column.field != nullptr) return m.*column.field;
    return std::nullopt;
}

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
    {"stamina_per_min", "stamina", "/min", nullptr, 1, false, &ManeuverMeasures::staminaPerMinute,
     "too short"},
    {"pushes_per_s", "pushes", "/s", &ManeuverMeasures::pushesPerSecond, 2, false},
    {"turn_deg_at_0_5s", "turn at 0.5 s", "deg", nullptr, 1, true,
     &ManeuverMeasures::turnAtHalfSecond, "-", true},
    {"turn_deg_at_1s", "turn at 1 s", "deg", nullptr, 1, true, &ManeuverMeasures::turnAtOneSecond,
     "-", true},
    {"turn_deg_at_2s", "turn at 2 s", "deg", nullptr, 1, true, &ManeuverMeasures::turnAtTwoSeconds,
     "-", true},
    {"peak_turn_rate_deg_s", "peak turn rate", "deg/s", nullptr, 1, true,
     &ManeuverMeasures::peakTurnRate, "-", true},
    {"time_to_90_deg_s", "time to 90 deg", "s", nullptr, 2, false, &ManeuverMeasures::timeTo90,
     "-", true},
    {"time_to_stop_s", "time to stop", "s", nullptr, 2, false, &ManeuverMeasures::timeToStop, "-",
     true},
    {"distance_to_stop_m", "distance to stop", "m", nullptr, 1, false,
     &ManeuverMeasures::distanceToStop, "-", true},
};

// The aligned measures at each of turnMarks, in its order.
inline constexpr std::optional<double> ManeuverMeasures::*turnAtMark[] = {
    &ManeuverMeasures::turnAtHalfSecond, &ManeuverMeasures::turnAtOneSecond,
    &ManeuverMeasures::turnAtTwoSeconds};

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
    // Per pace (its straight stroke and turns together) over the whole ride: the time rowed at
    // it, and the stamina it took per minute; none below staminaTicksNeeded of the drain's ticks.
    double fastSeconds = 0.0;
    std::optional<double> fastStaminaPerMinute = std::nullopt;
    double cruiseSeconds = 0.0;
    std::optional<double> cruiseStaminaPerMinute = std::nullopt;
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
    // A total the ride may lack: where it is, in place of field, and its piece of the text
    // where it is lacking.
    std::optional<double> RideTotals::*maybe = nullptr;
    const char* textNone = nullptr;
};

// The column's total of the ride; none where it lacks it.
inline std::optional<double> totalOf(const TotalColumn& column, const RideTotals& totals) {
    if (column.maybe != nullptr) return totals.*column.maybe;
    return totals.*column.field;
}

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
    {{"fast_pace_s", "time at the fast pace", "s", nullptr, 1, false}, &RideTotals::fastSeconds, 3,
     "fast pace", "%.1f s"},
    {{"fast_stamina_per_min", "stamina at the fast pace", "/min", nullptr, 1, false, nullptr,
      "too short"},
     nullptr, 4, nullptr, ", stamina %.1f /min", &RideTotals::fastStaminaPerMinute,
     ", stamina too short"},
    {{"cruise_pace_s", "time at the cruise pace", "s", nullptr, 1, false},
     &RideTotals::cruiseSeconds, 3, "cruise pace", "%.1f s"},
    {{"cruise_stamina_per_min", "stamina at the cruise pace", "/min", nullptr, 1, false, nullptr,
      "too short"},
     nullptr, 4, nullptr, ", stamina %.1f /min", &RideTotals::cruiseStaminaPerMinute,
     ", stamina too short"},
    {{"pushes", "pushes", "", nullptr, 0, false}, &RideTotals::pushes, 0, "pushes", "%.0f"},
    {{"heading_end_deg", "heading at the end", "deg", nullptr, 1, false}, &RideTotals::headingEnd,
     4, "heading at the end", "%.1f deg"},
};

}  // namespace oarlumeSim
