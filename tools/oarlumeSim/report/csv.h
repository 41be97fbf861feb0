// Every frame of a ride as CSV. Takes a RideResult; writes to any stream.
#pragma once
#include <ostream>

#include "tools/oarlumeSim/ride/ride.h"

namespace oarlumeSim {

// One line per frame, with a header line.
void writeCsv(const RideResult& ride, std::ostream& out);

}  // namespace oarlumeSim
