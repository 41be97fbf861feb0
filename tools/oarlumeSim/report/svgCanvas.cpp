// The pieces both drawings are made of. Numbers are printed with snprintf in the C locale, so a
// ride gives the same bytes every time and on every platform.
#include "tools/oarlumeSim/report/svgCanvas.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "tools/oarlumeSim/ride/measures.h"
#include "tools/oarlumeSim/text/format.h"
#include "tools/oarlumeSim/text/markup.h"

namespace oarlumeSim {

namespace {

// Runs after the eighth take the palette again, dashed.
constexpr const char* runPalette[] = {"#222222", "#e41a1c", "#377eb8", "#4daf4a",
                                      "#984ea3", "#ff7f00", "#a65628", "#f781bf"};
constexpr std::size_t paletteSize = std::size(runPalette);

}  // namespace

const char* runColour(std::size_t index) { return runPalette[index % paletteSize]; }

namespace svg {

const char* dashOf(std::size_t run) {
    return run < paletteSize ? "" : " stroke-dasharray=\"6 3\"";
}

const char* nameOf(Maneuver maneuver) { return harness::maneuverRow(maneuver).name; }
const char* colourOf(Maneuver maneuver) { return harness::maneuverRow(maneuver).colour; }

// A round step (1, 2 or 5 times a power of ten) giving about `lines` steps over span.
double gridStep(double span, double lines) {
    double raw = std::max(span, 1e-9) / lines;
    double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double factor : {1.0, 2.0, 5.0})
        if (factor * power >= raw) return factor * power;
    return 10.0 * power;
}

// A label cut to fit a legend, keeping its end (a path's file name); the whole of it stays in
// the element's tooltip.
std::string shortened(const std::string& label, std::size_t most) {
    if (label.size() <= most) return label;
    std::size_t cut = label.size() - (most - 3);
    // Not inside a character: UTF-8's continuation bytes are 10xxxxxx.
    while (cut < label.size() && (static_cast<unsigned char>(label[cut]) & 0xC0) == 0x80) ++cut;
    return "..." + label.substr(cut);
}

Paint paintOf(const std::vector<RunView>& runs, std::size_t run) {
    if (runs.size() == 1) return Paint{};
    return Paint{runColour(run), dashOf(run)};
}

double rideSeconds(const std::vector<RunView>& runs) {
    double seconds = 0.0;
    for (const RunView& run : runs)
        if (!run.ride->frames.empty())
            seconds = std::max(seconds, run.ride->frames.back().seconds);
    return seconds;
}

void openSvg(double width, double height, const std::string& title, std::ostream& out) {
    out << format("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\" "
                  "viewBox=\"0 0 %.0f %.0f\" font-family=\"sans-serif\" font-size=\"12\">\n",
                  width, height, width, height);
    out << format("<rect width=\"%.0f\" height=\"%.0f\" fill=\"#f4f8fb\"/>\n", width, height);
    out << "<text x=\"20\" y=\"24\" font-size=\"16\">" << markupEscape(title) << "</text>\n";
}

// A legend's line: a swatch, then its text, with the whole label as a tooltip.
void legendEntry(double x, double y, const std::string& swatch, const std::string& label,
                 std::ostream& out) {
    out << "<g><title>" << markupEscape(label) << "</title>" << swatch
        << format("<text x=\"%.1f\" y=\"%.1f\">", x + 22.0, y)
        << markupEscape(shortened(label, 26)) << "</text></g>\n";
}

std::string lineSwatch(double x, double y, const char* colour, const char* dash) {
    return format("<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"%s\" "
                  "stroke-width=\"3\"%s/>",
                  x, y - 4.0, x + 16.0, y - 4.0, colour, dash);
}


// "x,y " with a tenth of a pixel, as polylines take their points.
std::string pointText(double x, double y) {
    std::string text;
    appendFixed(text, x, 1);
    text += ',';
    appendFixed(text, y, 1);
    text += ' ';
    return text;
}

// The legend's keys: the maneuvers of one run, or every run by its label. Gives the y below.
double drawLegendKeys(const std::vector<RunView>& runs, double x, double y, std::ostream& out) {
    if (runs.size() == 1) {
        for (Maneuver m : maneuversFirstSeen(runs, &RunView::ride)) {
            legendEntry(x, y, lineSwatch(x, y, colourOf(m), ""), nameOf(m), out);
            y += legendLine;
        }
        return y;
    }
    for (std::size_t run = 0; run < runs.size(); ++run) {
        legendEntry(x, y, lineSwatch(x, y, runColour(run), dashOf(run)), runs[run].label, out);
        y += legendLine;
    }
    return y;
}

}  // namespace svg

}  // namespace oarlumeSim
