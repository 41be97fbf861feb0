// Each maneuver from its start as SVG, telemetry style: per maneuver ridden a pair of small
// panels, heading turned and speed against the time since a stretch of it began, every stretch
// of every run overlaid from its start, one colour per run. Takes the runs; writes
// deterministic SVG.
#include <algorithm>
#include <cmath>
#include <string>

#include "tools/oarlumeSim/report/drawings.h"
#include "tools/oarlumeSim/report/svgCanvas.h"
#include "tools/oarlumeSim/text/format.h"
#include "tools/oarlumeSim/text/markup.h"

namespace oarlumeSim {

namespace {

using namespace svg;

// A stretch as the panels draw it: from its first frame to the next stretch's first, as the
// measures count the way from one frame to the next to the earlier frame's maneuver.
struct Trace {
    std::vector<double> seconds, turned, speed;  // since the stretch began
};

Trace traceOf(const std::vector<FrameSample>& frames, const Stretch& stretch) {
    const std::size_t last = std::min(stretch.end, frames.size() - 1);
    Trace trace;
    trace.turned = headingTurned(frames, stretch.begin, last);
    for (std::size_t i = stretch.begin; i <= last; ++i) {
        trace.seconds.push_back(frames[i].seconds - frames[stretch.begin].seconds);
        trace.speed.push_back(frames[i].speed);
    }
    return trace;
}

// Every run's stretches of one maneuver, by run.
std::vector<std::vector<Trace>> tracesOf(const std::vector<RunView>& runs, Maneuver maneuver) {
    std::vector<std::vector<Trace>> traces(runs.size());
    for (std::size_t run = 0; run < runs.size(); ++run)
        for (const Stretch& stretch : stretchesOf(runs[run].ride->frames))
            if (stretch.maneuver == maneuver)
                traces[run].push_back(traceOf(runs[run].ride->frames, stretch));
    return traces;
}

// What the panels show: the maneuvers the rider rode. Ashore and still, the boat at rest,
// have nothing to compare.
std::vector<Maneuver> riddenManeuvers(const std::vector<RunView>& runs) {
    std::vector<Maneuver> ridden;
    for (Maneuver m : maneuversFirstSeen(runs, &RunView::ride))
        if (m != Maneuver::Ashore && m != Maneuver::Still) ridden.push_back(m);
    return ridden;
}

constexpr double marginX = 20.0, columnWidth = 340.0, axisRoom = 44.0, panelWidth = 270.0;
constexpr double panelHeight = 64.0, panelGap = 22.0, cellTitle = 22.0, cellBottom = 44.0;
constexpr int columns = 3;
constexpr double cellHeight = cellTitle + 2 * panelHeight + panelGap + cellBottom;

// A panel's box and its axes: x seconds from 0 to `seconds`, y the axis.
struct Panel {
    double x, y, seconds;
    Axis axis;
    double px(double t) const { return x + panelWidth * t / std::max(seconds, 1e-9); }
    double py(double v) const {
        return y + panelHeight * (axis.high - v) / (axis.high - axis.low);
    }
};

// The panel's grid, its values' labels at the left, its box.
void drawPanelFrame(const Panel& panel, bool signedValues, std::ostream& out) {
    out << "<g stroke=\"#d9e2ea\">\n";
    for (double v = panel.axis.low; v <= panel.axis.high + 1e-9; v += panel.axis.step) {
        const bool zero = std::fabs(v) < 1e-9;
        out << format("<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\"%s/>", panel.x,
                      panel.py(v), panel.x + panelWidth, panel.py(v),
                      zero ? " stroke=\"#8899aa\"" : "")
            << format("<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"end\" fill=\"#555\" "
                      "stroke=\"none\" font-size=\"10\">",
                      panel.x - 4.0, panel.py(v) + 3.5)
            << format(signedValues && !zero ? "%+g" : "%g", zero ? 0.0 : v) << "</text>\n";
    }
    out << "</g>\n";
    out << format("<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"none\" "
                  "stroke=\"#b8c6d2\"/>\n",
                  panel.x, panel.y, panelWidth, panelHeight);
}

// The time axis under the lower panel.
void drawTimeAxis(const Panel& panel, std::ostream& out) {
    double step = gridStep(std::max(panel.seconds, 0.1), 4.0);
    double bottom = panel.y + panelHeight;
    const char* text = "<text x=\"%.1f\" y=\"%.1f\" fill=\"#555\" font-size=\"10\" "
                       "text-anchor=\"middle\">";
    for (double t = 0.0; t <= panel.seconds + 1e-9; t += step)
        out << format(text, panel.px(t), bottom + 13.0) << format("%g", t) << "</text>\n";
    out << format(text, panel.x + panelWidth / 2, bottom + 27.0)
        << "s since the stretch began</text>\n";
}

// Which of a line's points to keep so that the line drawn through them strays from the whole
// by less than tolerance pixels (Ramer, Douglas and Peucker), both ends always kept: a steady
// turn needs a few points, a stroke's pulses keep their corners.
std::vector<bool> keptPoints(const std::vector<double>& xs, const std::vector<double>& ys,
                             double tolerance) {
    std::vector<bool> kept(xs.size(), false);
    if (xs.empty()) return kept;
    kept.front() = kept.back() = true;
    std::vector<std::pair<std::size_t, std::size_t>> spans = {{0, xs.size() - 1}};
    while (!spans.empty()) {
        auto [first, last] = spans.back();
        spans.pop_back();
        double dx = xs[last] - xs[first], dy = ys[last] - ys[first];
        double length = std::max(std::hypot(dx, dy), 1e-9), farthest = tolerance;
        std::size_t at = first;
        for (std::size_t i = first + 1; i < last; ++i) {
            double away = std::fabs(dy * (xs[i] - xs[first]) - dx * (ys[i] - ys[first])) / length;
            if (away > farthest) farthest = away, at = i;
        }
        if (at == first) continue;
        kept[at] = true;
        spans.push_back({first, at});
        spans.push_back({at, last});
    }
    return kept;
}

// One stretch's values as a polyline, simplified to within a third of a pixel.
void drawTrace(const Panel& panel, const std::vector<double>& seconds,
               const std::vector<double>& values, const char* colour, const char* dash,
               std::ostream& out) {
    std::vector<double> xs, ys;
    for (std::size_t i = 0; i < values.size(); ++i) {
        xs.push_back(panel.px(seconds[i]));
        ys.push_back(panel.py(values[i]));
    }
    std::vector<bool> kept = keptPoints(xs, ys, 0.35);
    std::string points;
    for (std::size_t i = 0; i < xs.size(); ++i)
        if (kept[i]) points += pointText(xs[i], ys[i]);
    out << format("<polyline stroke=\"%s\"%s points=\"", colour, dash) << points << "\"/>\n";
}

// One maneuver's cell: its name, the heading panel over the speed panel, every run's stretches.
void drawCell(const std::vector<RunView>& runs, Maneuver maneuver, double x, double y,
              std::ostream& out) {
    std::vector<std::vector<Trace>> traces = tracesOf(runs, maneuver);
    double seconds = 0.0, leastTurn = 0.0, mostTurn = 0.0, leastSpeed = 0.0, mostSpeed = 0.0;
    std::string stretches;  // how many each run had
    for (const std::vector<Trace>& run : traces) {
        stretches += format(stretches.empty() ? "%zu" : " / %zu", run.size());
        for (const Trace& trace : run) {
            seconds = std::max(seconds, trace.seconds.back());
            auto [turnLow, turnHigh] = std::minmax_element(trace.turned.begin(), trace.turned.end());
            auto [speedLow, speedHigh] = std::minmax_element(trace.speed.begin(), trace.speed.end());
            leastTurn = std::min(leastTurn, *turnLow), mostTurn = std::max(mostTurn, *turnHigh);
            leastSpeed = std::min(leastSpeed, *speedLow), mostSpeed = std::max(mostSpeed, *speedHigh);
        }
    }
    out << format("<rect x=\"%.1f\" y=\"%.1f\" width=\"12\" height=\"12\" fill=\"%s\"/>", x,
                  y - 11.0, colourOf(maneuver))
        << format("<text x=\"%.1f\" y=\"%.1f\"><tspan font-weight=\"bold\">%s</tspan>"
                  "<tspan fill=\"#555\"> stretches: %s</tspan></text>\n",
                  x + 18.0, y, nameOf(maneuver), stretches.c_str());
    const double panelX = x + axisRoom, top = y + cellTitle - 10.0;
    seconds = roundAxis(0.0, seconds, 4.0).high;
    Panel heading{panelX, top, seconds, roundAxis(leastTurn, mostTurn, 3.0)};
    Panel speed{panelX, top + panelHeight + panelGap, seconds, roundAxis(leastSpeed, mostSpeed, 3.0)};
    drawPanelFrame(heading, true, out);
    drawPanelFrame(speed, false, out);
    drawTimeAxis(speed, out);
    // The reference last, on top.
    out << "<g fill=\"none\" stroke-width=\"1.5\" stroke-opacity=\"0.8\">\n";
    for (std::size_t run = runs.size(); run-- > 0;) {
        const char* colour = runs.size() == 1 ? "#222" : runColour(run);
        const char* dash = runs.size() == 1 ? "" : dashOf(run);
        for (const Trace& trace : traces[run]) {
            drawTrace(heading, trace.seconds, trace.turned, colour, dash, out);
            drawTrace(speed, trace.seconds, trace.speed, colour, dash, out);
        }
    }
    out << "</g>\n";
}

}  // namespace

void writeAlignedSvg(const std::vector<RunView>& runs, const std::string& title,
                     std::ostream& out) {
    std::vector<Maneuver> ridden = riddenManeuvers(runs);
    const double keysTop = 80.0;
    const double legendHeight = runs.size() > 1 ? legendLine * static_cast<double>(runs.size()) : 0.0;
    const double cellsTop = keysTop + legendHeight + 26.0;
    const std::size_t rows = (ridden.size() + columns - 1) / columns;
    openSvg(2 * marginX + columns * columnWidth,
            cellsTop + static_cast<double>(rows) * cellHeight + 10.0, title, out);
    out << "<text x=\"20\" y=\"44\" fill=\"#555\">Each maneuver from the start of each of its "
           "stretches, all of them overlaid.</text>\n<text x=\"20\" y=\"60\" fill=\"#555\">"
           "Above: heading turned, deg (+ to the right); below: speed along the bow, m/s."
           "</text>\n";
    if (runs.size() > 1) drawLegendKeys(runs, marginX, keysTop + 4.0, out);
    for (std::size_t k = 0; k < ridden.size(); ++k) {
        double x = marginX + static_cast<double>(k % columns) * columnWidth;
        double y = cellsTop + static_cast<double>(k / columns) * cellHeight;
        drawCell(runs, ridden[k], x, y, out);
    }
    out << "</svg>\n";
}

}  // namespace oarlumeSim
