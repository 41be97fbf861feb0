// The time plot as SVG: signed speed, heading and stamina against time, under a band row of
// maneuvers per run; several runs overlay their lines, one colour each.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "tools/oarlumeSim/report/drawings.h"
#include "tools/oarlumeSim/report/svgCanvas.h"
#include "tools/oarlumeSim/text/format.h"
#include "tools/oarlumeSim/text/markup.h"

namespace oarlumeSim {

namespace {

using namespace svg;

// One panel of the plot: a value of every frame against time.
struct PanelRow {
    const char* title;
    double height;
    double (*value)(const FrameSample&);
    bool wraps;               // a jump of over 180 crosses north: the line breaks there
    double low, high, step;   // a fixed scale; step 0: fitted to the values
};

double speedOf(const FrameSample& f) { return f.speed; }
double headingOf(const FrameSample& f) { return f.headingDegrees; }
double staminaOf(const FrameSample& f) { return static_cast<double>(f.stamina); }

constexpr PanelRow panelRows[] = {
    {"speed along the bow, m/s (below 0: backwards)", 170.0, speedOf, false, 0.0, 0.0, 0.0},
    {"heading, deg (0 north, 90 east)", 140.0, headingOf, true, 0.0, 360.0, 90.0},
    {"stamina", 110.0, staminaOf, false, 0.0, 100.0, 25.0},
};

constexpr double plotX = 70.0, plotWidth = 740.0, bandHeight = 14.0, panelGap = 40.0;

// Time in seconds to the drawing's x, and a panel's value to its y.
struct PlotFrame {
    double seconds;
    double x(double t) const { return plotX + plotWidth * t / std::max(seconds, 1e-9); }
};

struct PanelScale {
    double top, height, low, high, step;
    double y(double v) const { return top + height * (high - v) / (high - low); }
};

// The panel's fixed scale, or one of round steps holding every run's values and 0.
PanelScale scaleOf(const PanelRow& row, const std::vector<RunView>& runs, double top) {
    if (row.step > 0.0) return {top, row.height, row.low, row.high, row.step};
    double low = 0.0, high = 0.0;
    for (const RunView& run : runs)
        for (const FrameSample& f : run.ride->frames)
            low = std::min(low, row.value(f)), high = std::max(high, row.value(f));
    double step = gridStep(std::max(high - low, 1.0), 5.0);
    low = std::floor(low / step) * step;
    high = std::max(std::ceil(high / step) * step, low + step);
    return {top, row.height, low, high, step};
}

// The maneuvers' stretches as bands from top to top + height.
void drawBands(const RideResult& ride, const PlotFrame& time, double top, double height,
               double opacity, std::ostream& out) {
    const std::vector<FrameSample>& frames = ride.frames;
    out << format("<g fill-opacity=\"%.2f\">\n", opacity);
    for (const Stretch& stretch : stretchesOf(frames)) {
        double begin = frames[stretch.begin].seconds;
        double end = frames[std::min(stretch.end, frames.size() - 1)].seconds;
        out << format("<rect x=\"%.2f\" y=\"%.1f\" width=\"%.2f\" height=\"%.1f\" fill=\"%s\">"
                      "<title>%s</title></rect>\n",
                      time.x(begin), top, std::max(time.x(end) - time.x(begin), 0.0), height,
                      colourOf(stretch.maneuver), nameOf(stretch.maneuver));
    }
    out << "</g>\n";
}

// The panel's frame, its value grid with labels, and its title above it.
void drawPanelFrame(const PanelRow& row, const PanelScale& scale, std::ostream& out) {
    out << format("<text x=\"%.1f\" y=\"%.1f\" fill=\"#333\">%s</text>\n", plotX,
                  scale.top - 8.0, row.title);
    out << "<g stroke=\"#d9e2ea\">\n";
    for (double v = scale.low; v <= scale.high + 1e-9; v += scale.step) {
        const char* zero = std::fabs(v) < 1e-9 && row.step == 0.0 ? " stroke=\"#8899aa\"" : "";
        out << format("<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\"%s/>"
                      "<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"end\" fill=\"#555\" "
                      "stroke=\"none\">%g</text>\n",
                      plotX, scale.y(v), plotX + plotWidth, scale.y(v), zero, plotX - 6.0,
                      scale.y(v) + 4.0, v);
    }
    out << "</g>\n";
    out << format("<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"none\" "
                  "stroke=\"#b8c6d2\"/>\n",
                  plotX, scale.top, plotWidth, scale.height);
}

// One run's line in a panel, a point per sample, broken where the heading crosses north.
void drawPanelLine(const RideResult& ride, const PanelRow& row, const PanelScale& scale,
                   const PlotFrame& time, const std::vector<std::size_t>& samples,
                   const char* colour, const char* dash, std::ostream& out) {
    std::string points;
    double previous = 0.0;
    auto flush = [&] {
        if (!points.empty())
            out << format("<polyline fill=\"none\" stroke=\"%s\" stroke-width=\"1.5\"%s "
                          "points=\"",
                          colour, dash)
                << points << "\"/>\n";
        points.clear();
    };
    std::string held;  // the last point of a level run, written once the level ends
    for (std::size_t i : samples) {
        double v = row.value(ride.frames[i]);
        if (row.wraps && !points.empty() && std::fabs(v - previous) > 180.0) {
            points += held, held.clear();
            flush();
        }
        std::string point = pointText(time.x(ride.frames[i].seconds), scale.y(v));
        std::string height, previousHeight;
        appendFixed(height, scale.y(v), 1);
        appendFixed(previousHeight, scale.y(previous), 1);
        bool level = !points.empty() && height == previousHeight;
        if (level) {
            held = point;
        } else {
            points += held + point, held.clear();
        }
        previous = v;
    }
    points += held;
    flush();
}

// The time axis under the panels, its grid running through all of them.
void drawTimeAxis(const PlotFrame& time, double top, double bottom, std::ostream& out) {
    double step = gridStep(std::max(time.seconds, 1.0), 10.0);
    out << "<g stroke=\"#d9e2ea\">\n";
    for (double t = 0.0; t <= time.seconds + 1e-9; t += step)
        out << format("<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\"/><text x=\"%.1f\" "
                      "y=\"%.1f\" text-anchor=\"middle\" fill=\"#555\" stroke=\"none\">%g</text>\n",
                      time.x(t), top, time.x(t), bottom, time.x(t), bottom + 16.0, t);
    out << "</g>\n";
    out << format("<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"middle\" fill=\"#333\">time, s"
                  "</text>\n",
                  plotX + plotWidth / 2, bottom + 34.0);
}

// A band row per run at the top; one run's bands also shade its panels.
double drawBandRows(const std::vector<RunView>& runs, const PlotFrame& time, double top,
                    std::ostream& out) {
    out << format("<text x=\"%.1f\" y=\"%.1f\" fill=\"#333\">maneuvers</text>\n", plotX,
                  top - 6.0);
    for (std::size_t run = 0; run < runs.size(); ++run) {
        drawBands(*runs[run].ride, time, top, bandHeight, 1.0, out);
        if (runs.size() > 1)
            out << format("<rect x=\"%.1f\" y=\"%.1f\" width=\"10\" height=\"%.1f\" "
                          "fill=\"%s\"/>\n",
                          plotX - 16.0, top, bandHeight, runColour(run));
        top += bandHeight + 3.0;
    }
    return top;
}

// The plot's legend: the maneuvers the bands show, then, for several runs, their lines.
void drawPlotLegend(const std::vector<RunView>& runs, double x, double y, std::ostream& out) {
    for (Maneuver m : maneuversFirstSeen(runs, &RunView::ride)) {
        std::string swatch = format("<rect x=\"%.1f\" y=\"%.1f\" width=\"16\" height=\"10\" "
                                    "fill=\"%s\"/>",
                                    x, y - 9.0, colourOf(m));
        legendEntry(x, y, swatch, nameOf(m), out);
        y += legendLine;
    }
    if (runs.size() > 1) drawLegendKeys(runs, x, y + 10.0, out);
}


}  // namespace

void writePlotSvg(const std::vector<RunView>& runs, const std::string& title, std::ostream& out) {
    PlotFrame time{rideSeconds(runs)};
    double bandsTop = 76.0;
    double panelsTop = bandsTop + static_cast<double>(runs.size()) * (bandHeight + 3.0) + 34.0;
    double bottom = panelsTop - panelGap;
    for (const PanelRow& row : panelRows) bottom += panelGap + row.height;
    std::size_t keys =
        maneuversFirstSeen(runs, &RunView::ride).size() + (runs.size() > 1 ? runs.size() : 0);
    double legendBottom = bandsTop + 30.0 + legendLine * static_cast<double>(keys);
    openSvg(plotX + plotWidth + 240.0, std::max(bottom + 50.0, legendBottom), title, out);
    out << "<text x=\"20\" y=\"44\" fill=\"#555\">Bands: the maneuver at each moment";
    out << (runs.size() > 1 ? ", a row per ride; lines: one colour per ride.</text>\n"
                            : ", also shading the panels.</text>\n");
    drawBandRows(runs, time, bandsTop, out);
    drawTimeAxis(time, bandsTop, bottom, out);
    std::vector<std::vector<std::size_t>> samples;
    for (const RunView& run : runs)  // the lines reach the ride's end
        samples.push_back(
            samplesEvery(run.ride->frames, std::max(0.1, time.seconds / 1500.0), true));
    double top = panelsTop;
    for (const PanelRow& row : panelRows) {
        PanelScale scale = scaleOf(row, runs, top);
        if (runs.size() == 1) drawBands(*runs.front().ride, time, top, row.height, 0.15, out);
        drawPanelFrame(row, scale, out);
        for (std::size_t run = runs.size(); run-- > 0;)
            drawPanelLine(*runs[run].ride, row, scale, time, samples[run],
                          runs.size() == 1 ? "#222" : runColour(run),
                          runs.size() == 1 ? "" : dashOf(run), out);
        top += row.height + panelGap;
    }
    drawPlotLegend(runs, plotX + plotWidth + 20.0, bandsTop + 8.0, out);
    out << "</svg>\n";
}

}  // namespace oarlumeSim
