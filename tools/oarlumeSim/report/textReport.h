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
// first seen, every measure of measureColumns.
void printSummary(const RideResult& ride, std::ostream& out);

}  // namespace oarlumeSim
