// What the drawings share: the runs' colours, round grid steps, legends, the SVG's opening,
// the heading turned since a frame, and the room that labels take. Takes rides; gives pieces of
// markup.
#pragma once
#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "tools/oarlumeSim/report/drawings.h"

namespace oarlumeSim::svg {

using harness::Maneuver;

const char* dashOf(std::size_t run);
const char* colourOf(Maneuver maneuver);

// A round step (1, 2 or 5 times a power of ten) giving about `lines` steps over span.
double gridStep(double span, double lines);

// An axis of round steps from low to high holding some values and 0: steps of 1, 2 or 5 times
// a power of ten giving about `lines` steps, or with quarter > 0 that times a power of 2 (a
// turn in quarter turns).
struct Axis {
    double low, high, step;
};
Axis roundAxis(double least, double most, double lines, double quarter = 0.0);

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

// A legend's texts go in this group, so a check can find them and see that none is cut.
constexpr const char* legendOpen = "<g class=\"legend\">\n";

// The heading turned from frame begin to each frame up to last, + to the right: the frames'
// headings added up step by step, so it goes on past 360 and never jumps at north.
std::vector<double> headingTurned(const std::vector<FrameSample>& frames, std::size_t begin,
                                  std::size_t last);

// ---- Where labels go

// An upright rectangle of the drawing, in pixels.
struct Box {
    double left, top, right, bottom;
    bool overlaps(const Box& other) const {
        return left < other.right && other.left < right && top < other.bottom &&
               other.top < bottom;
    }
};

// The box a line of text takes, written from x at baseline y (anchored at its start), as wide
// as its characters at an average sans-serif width: generous, so that boxes apart on paper
// are apart on screen.
Box textBox(double x, double y, std::string_view text, double fontSize);

// The boxes taken so far in one drawing: a label is placed only where it covers none.
class LabelRoom {
public:
    bool free(const Box& box) const;
    void take(const Box& box) { taken_.push_back(box); }

private:
    std::vector<Box> taken_;
};

}  // namespace oarlumeSim::svg
