// The ride's pictures as SVG: the track from above (track.cpp), the time plot (plot.cpp) and
// each maneuver from its start (aligned.cpp), for one ride or several overlaid. Takes
// RideResults with their labels; writes deterministic SVG to any stream.
#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "tools/oarlumeSim/ride/ride.h"

namespace oarlumeSim {

// One ride to draw and the name its legend gives it (for compare, the settings file).
struct RunView {
    std::string label;
    const RideResult* ride = nullptr;
};

// The track seen from above, north up, with heading ticks, time marks, each stroke's first
// push, and an enlarged inset wherever the boat turns on the spot, every run's turn in it at
// one scale. One run is coloured by maneuver, its legend naming the maneuvers present; several
// are one colour each, by label.
void writeTrackSvg(const std::vector<RunView>& runs, const std::string& title, std::ostream& out);

// Signed speed along the bow, heading turned since the start and stamina over a shared time
// axis, under a band row of maneuvers per run. Several runs overlay their lines, one colour each.
void writePlotSvg(const std::vector<RunView>& runs, const std::string& title, std::ostream& out);

// Per maneuver ridden, a pair of small panels: heading turned and speed against the time since
// each of its stretches began, every stretch of every run overlaid from its start, one colour
// per run.
void writeAlignedSvg(const std::vector<RunView>& runs, const std::string& title,
                     std::ostream& out);

// The colour of the run at this index in every drawing.
const char* runColour(std::size_t index);

}  // namespace oarlumeSim
