// What the track and the time plot share: the runs' colours, round grid steps, legends, the
// SVG's opening. Takes rides; gives pieces of markup.
#pragma once
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "tools/oarlumeSim/report/drawings.h"

namespace oarlumeSim::svg {

using harness::Maneuver;

const char* dashOf(std::size_t run);
const char* nameOf(Maneuver maneuver);
const char* colourOf(Maneuver maneuver);

// A round step (1, 2 or 5 times a power of ten) giving about `lines` steps over span.
double gridStep(double span, double lines);

// A label cut to fit a legend, keeping its end (a path's file name); the whole of it stays in
// the element's tooltip.
std::string shortened(const std::string& label, std::size_t most);

// How a run's marks are coloured: by maneuver when it is drawn alone, else in its own colour.
struct Paint {
    const char* runColour = nullptr;  // null: by maneuver
    const char* dash = "";
    const char* of(Maneuver maneuver) const {
        return runColour != nullptr ? runColour : colourOf(maneuver);
    }
};

Paint paintOf(const std::vector<RunView>& runs, std::size_t run);

double rideSeconds(const std::vector<RunView>& runs);

void openSvg(double width, double height, const std::string& title, std::ostream& out);

constexpr double legendLine = 18.0;

// A legend's line: a swatch, then its text, with the whole label as a tooltip.
void legendEntry(double x, double y, const std::string& swatch, const std::string& label,
                 std::ostream& out);

std::string lineSwatch(double x, double y, const char* colour, const char* dash);

// "x,y " with a tenth of a pixel, as polylines take their points.
std::string pointText(double x, double y);

// The legend's keys: the maneuvers of one run, or every run by its label. Gives the y below.
double drawLegendKeys(const std::vector<RunView>& runs, double x, double y, std::ostream& out);

}  // namespace oarlumeSim::svg
