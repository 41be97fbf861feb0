// The sentences every report, --help, README.md and the tuning page say alike, each written
// here once: what the simulated world's numbers are good for, how the per-maneuver tables read,
// and the words of the tables that a tuner may not know.
#pragma once
#include <cstddef>
#include <string_view>

namespace oarlumeSim {

// Under every ride, comparison and the tuning page: the world is not the game.
constexpr std::string_view physicsNote =
    "The world's physics is a stand-in for the game's: compare settings with one another by "
    "these numbers, not with speeds in the game.";

// How the per-maneuver tables are ordered, and read: their signs and their rates.
constexpr std::string_view maneuverOrderNote = "in the order first seen";
constexpr std::string_view maneuverSignsNote =
    "speeds along the bow, - backwards; turn + to the right; stamina spent per minute and "
    "pushes per second of the maneuver's own time";

// How the aligned measures are taken.
constexpr std::string_view alignedNote =
    "aligned: each stretch of the maneuver measured from its own start, then the mean over the "
    "stretches long enough; turn at 0.5, 1 and 2 s after the start, the peak turn rate over "
    "1.5 s (the longest stroke clip, so that a whole stroke is in it), the time to 90 deg, and "
    "for a brake the time and way until the boat is below 0.5 m/s, through the sculling it "
    "goes on as below 2 m/s while the turn is held; '-' where no stretch got that far";

// A maneuver no differing key feeds.
constexpr std::string_view knockOnNote =
    "knock-on: no key that differs feeds it; changed by what rode before it";

// A ride past the plausible bounds (ride/measures.h: offScaleSpeed, offScaleTurnRate).
constexpr std::string_view offScaleNote =
    "off the scale: the boat went faster than 25 m/s or turned faster than 180 deg/s, beyond "
    "anything three times the shipped forces reach (18.3 m/s, 97.6 deg/s): its figures are no "
    "finding";

// Stamina per minute of a maneuver too short to tell it.
constexpr std::string_view staminaTooShortNote =
    "stamina 'too short': the stamina script takes its drain about every 1.9 s (1888 ms), so a "
    "maneuver of less than three of those holds one tick or two by chance; the totals give it "
    "per pace over the whole ride";

// The fast right turn's own push, which no setting changes (rowing/paddleRig.h: leadForward).
constexpr std::string_view fixedPushNote =
    "The fast right turn leads each of its pushes with a fixed forward push of 2.0 that no "
    "setting changes (the plug-in's own rule; the fast left turn has none), so with the same "
    "settings it goes faster and counts more pushes per second than the fast left turn.";

// A word of the tables and what it means.
struct GlossaryEntry {
    std::string_view term;
    std::string_view meaning;
};

inline constexpr GlossaryEntry glossary[] = {
    {"ashore", "the rider is not in the boat (before boarding, after leaving)"},
    {"still", "seated, no clip playing, the boat below 0.1 m/s"},
    {"coasting", "seated, no clip playing, the boat still moving at 0.1 m/s or more"},
    {"closing",
     "the brief clip a stroke ends with: a brake clip started for a set time and stopped after "
     "0.1 s, no push"},
    {"back left, back right",
     "the backward turn plays the cruise steering clip (steer_left_cruise, steer_right_cruise) "
     "for a set 1.5 s, so the rider clip column shows it; the clip set for a time is what tells "
     "the turn from cruise steering"},
    {"pushes /s",
     "the plug-in's pushes on the boat per second of the maneuver: one at the bow in each frame "
     "its blade is square and wet, a turn one more at the centre, the fast right turn a third, "
     "its fixed forward push"},
};

// The width the text reports wrap these notes at.
constexpr std::size_t noteWidth = 85;

}  // namespace oarlumeSim
