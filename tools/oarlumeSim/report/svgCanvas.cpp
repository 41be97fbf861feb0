// The pieces the drawings are made of. Numbers are printed with snprintf in the C locale, so a
// ride gives the same bytes every time and on every platform.
#include "tools/oarlumeSim/report/svgCanvas.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "simworld/portableMath.h"
#include "tools/oarlumeSim/ride/measures.h"
#include "tools/oarlumeSim/text/format.h"
#include "tools/oarlumeSim/text/markup.h"

namespace oarlumeSim {

namespace {

// Okabe and Ito's eight colours, made to stay apart for readers with any of the common
// colour-vision deficiencies (coloursTest checks it); the reference nearly black. Runs after the
// eighth take the palette again, dashed.
constexpr const char* runPalette[] = {"#222222", "#d55e00", "#0072b2", "#009e73",
                                      "#cc79a7", "#e69f00", "#56b4e9", "#f0e442"};
constexpr std::size_t paletteSize = std::size(runPalette);

}  // namespace

const char* runColour(std::size_t index) { return runPalette[index % paletteSize]; }

namespace svg {

const char* dashOf(std::size_t run) {
    return run < paletteSize ? "" : " stroke-dasharray=\"6 3\"";
}

const char* colourOf(Maneuver maneuver) { return harness::maneuverRow(maneuver).colour; }

// A round step (1, 2 or 5 times a power of ten) giving about `lines` steps over span.
double gridStep(double span, double lines) {
    double raw = std::max(span, 1e-9) / lines;
    double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double factor : {1.0, 2.0, 5.0})
        if (factor * power >= raw) return factor * power;
    return 10.0 * power;
}

Axis roundAxis(double least, double most, double lines, double quarter) {
    double low = std::min(least, 0.0), high = std::max(most, 0.0);
    double step = gridStep(std::max(high - low, 1.0), lines);
    if (quarter > 0.0)
        for (step = quarter; (high - low) / step > lines;) step *= 2.0;
    low = std::floor(low / step) * step;
    high = std::max(std::ceil(high / step) * step, low + step);
    return {low, high, step};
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
    out << legendOpen;
    if (runs.size() == 1) {
        for (Maneuver m : maneuversFirstSeen(runs, &RunView::ride)) {
            legendEntry(x, y, lineSwatch(x, y, colourOf(m), ""), nameOf(m), out);
            y += legendLine;
        }
    } else {
        for (std::size_t run = 0; run < runs.size(); ++run) {
            legendEntry(x, y, lineSwatch(x, y, runColour(run), dashOf(run)), runs[run].label,
                        out);
            y += legendLine;
        }
    }
    out << "</g>\n";
    return y;
}

std::vector<double> headingTurned(const std::vector<FrameSample>& frames, std::size_t begin,
                                  std::size_t last) {
    std::vector<double> turned;
    double sum = 0.0;
    for (std::size_t i = begin; i <= last && i < frames.size(); ++i) {
        if (i > begin)
            sum += simworld::wrapDegrees(frames[i].headingDegrees - frames[i - 1].headingDegrees);
        turned.push_back(sum);
    }
    return turned;
}

Box textBox(double x, double y, std::string_view text, double fontSize) {
    std::size_t characters = 0;
    for (char c : text)  // UTF-8's continuation bytes are 10xxxxxx
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;
    return Box{x, y - 0.8 * fontSize, x + 0.6 * fontSize * static_cast<double>(characters),
               y + 0.25 * fontSize};
}

bool LabelRoom::free(const Box& box) const {
    return std::none_of(taken_.begin(), taken_.end(),
                        [&](const Box& taken) { return taken.overlaps(box); });
}

}  // namespace svg

}  // namespace oarlumeSim
