// What a ride shows as text: a table per second and a summary (its frames as CSV are in
// csv.h, its drawings in drawings.h). Takes a RideResult; writes to any stream.
#pragma once
#include <ostream>
#include <string>

#include "tools/oarlumeSim/ride/ride.h"

namespace oarlumeSim {

// One row per whole second: time, rider's clip, maneuver, speed, heading, stamina, pushes.
void printSecondTable(const RideResult& ride, std::ostream& out);

// The ride's totals (distance, top speed, stamina, pushes), then per maneuver, in the order
// first seen, every measure of measureColumns: the aligned ones in a table of their own.
void printSummary(const RideResult& ride, std::ostream& out);

// The footnotes of the tables beneath a ride or a comparison of these maneuvers: the aligned
// measures, stamina too short to tell where one is, the fast right turn's fixed push where it
// rode, and the glossary.
struct NotesWanted {
    bool staminaTooShort = false;
    bool fastRight = false;
    bool offScale = false;
};
void printNotes(const NotesWanted& wanted, std::ostream& out);

// The line of a ride off the scale, with its top speed and turn rate.
std::string offScaleLine(const RideResult& ride);

// The mark beside the fast right turn's row: its fixed push is explained under the table.
constexpr const char* fixedPushMark = " *";

}  // namespace oarlumeSim
