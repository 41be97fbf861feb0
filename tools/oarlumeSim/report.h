// What a ride shows: a table per second and a summary as text, every frame as CSV (its
// drawings are in drawings.h). Takes a RideResult; writes to any stream.
#pragma once
#include <ostream>
#include <string>

#include "tools/oarlumeSim/ride.h"

namespace oarlumeSim {

// One row per whole second: time, rider's clip, maneuver, speed, heading, stamina, pushes.
void printSecondTable(const RideResult& ride, std::ostream& out);

// The ride's totals (distance, top speed, stamina, pushes), then per maneuver, in the order
// first seen, every measure of measureColumns.
void printSummary(const RideResult& ride, std::ostream& out);

// One line per frame, with a header line.
void writeCsv(const RideResult& ride, std::ostream& out);

}  // namespace oarlumeSim
