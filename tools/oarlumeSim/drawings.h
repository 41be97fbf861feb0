// The pictures of rides: the track seen from above and the time plot, one ride or several
// overlaid. Takes RideResults; writes SVG.
#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "tools/oarlumeSim/ride.h"

namespace oarlumeSim {

// One ride in a picture, with the name its legend gives it.
struct RunView {
    std::string label;
    const RideResult* ride;
};

void writeTrackSvg(const std::vector<RunView>& runs, const std::string& title, std::ostream& out);
void writePlotSvg(const std::vector<RunView>& runs, const std::string& title, std::ostream& out);

}  // namespace oarlumeSim
