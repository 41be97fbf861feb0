// The sentences every report, --help and the tuning page say alike, each written here once:
// what the simulated world's numbers are good for, and how the per-maneuver tables read.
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

// The width the text reports wrap these notes at.
constexpr std::size_t noteWidth = 85;

}  // namespace oarlumeSim
