// The two animation dictionaries: the clips played on the boat and those played on the rider,
// the same clip names in both. The typed natives push them, the maneuvers load and stop by them.
#pragma once

inline constexpr char boatDictionary[] = "veh_boat_paddle@rowboat@centre@in_seat@boat@base";
inline constexpr char pedDictionary[] = "veh_boat_paddle@rowboat@centre@in_seat@male@base";
