// The track seen from above as SVG, for one ride or several overlaid: the line coloured by
// maneuver or by run, heading ticks, time marks, pushes, and insets of the turns on the spot.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "simworld/portableMath.h"
#include "tools/oarlumeSim/report/drawings.h"
#include "tools/oarlumeSim/report/svgCanvas.h"
#include "tools/oarlumeSim/text/format.h"
#include "tools/oarlumeSim/text/markup.h"

namespace oarlumeSim {

namespace {

using namespace svg;
using simworld::pi;
using simworld::wrapDegrees;

// World metres to the drawing's pixels in a box, north up, the same scale both ways.
struct View {
    double boxX, boxY, boxWidth, boxHeight;
    double midX, midY, scale;  // the world point at the box's centre; pixels a metre
    double px(double x) const { return boxX + boxWidth / 2 + (x - midX) * scale; }
    // World y grows northwards, the drawing's y downwards.
    double py(double y) const { return boxY + boxHeight / 2 - (y - midY) * scale; }
};

// The smallest upright rectangle holding some frames' places.
struct Extent {
    double minX = 0.0, maxX = 0.0, minY = 0.0, maxY = 0.0;
    double midX() const { return (minX + maxX) / 2; }
    double midY() const { return (minY + maxY) / 2; }
};

Extent extentOf(const std::vector<const FrameSample*>& points) {
    if (points.empty()) return {};
    Extent e{points[0]->x, points[0]->x, points[0]->y, points[0]->y};
    for (const FrameSample* f : points) {
        e.minX = std::min(e.minX, f->x), e.maxX = std::max(e.maxX, f->x);
        e.minY = std::min(e.minY, f->y), e.maxY = std::max(e.maxY, f->y);
    }
    return e;
}

// A box boxWidth wide and minHeight to maxHeight high showing the extent with room metres
// around it.
View fitView(const Extent& e, double room, double boxX, double boxY, double boxWidth,
             double minHeight, double maxHeight) {
    double spanX = e.maxX - e.minX + 2 * room, spanY = e.maxY - e.minY + 2 * room;
    double scale = std::min(boxWidth / spanX, maxHeight / spanY);
    return View{boxX, boxY, boxWidth, std::max(spanY * scale, minHeight), e.midX(), e.midY(),
                scale};
}

std::vector<const FrameSample*> framesOf(const std::vector<FrameSample>& frames,
                                         std::size_t begin, std::size_t last) {
    std::vector<const FrameSample*> points;
    for (std::size_t i = begin; i <= last && i < frames.size(); ++i) points.push_back(&frames[i]);
    return points;
}

std::vector<const FrameSample*> allFrames(const std::vector<RunView>& runs) {
    std::vector<const FrameSample*> points;
    for (const RunView& run : runs)
        for (const FrameSample& f : run.ride->frames) points.push_back(&f);
    return points;
}

void drawGrid(const View& view, std::ostream& out) {
    double halfX = view.boxWidth / 2 / view.scale, halfY = view.boxHeight / 2 / view.scale;
    double left = view.midX - halfX, right = view.midX + halfX;
    double bottom = view.midY - halfY, upper = view.midY + halfY;
    double step = gridStep(std::max(right - left, upper - bottom), 8.0);
    out << "<g stroke=\"#d9e2ea\" stroke-width=\"1\">\n";
    for (double gx = std::ceil(left / step) * step; gx <= right; gx += step)
        out << format("<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\"/>\n", view.px(gx),
                      view.py(bottom), view.px(gx), view.py(upper));
    for (double gy = std::ceil(bottom / step) * step; gy <= upper; gy += step)
        out << format("<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\"/>\n", view.px(left),
                      view.py(gy), view.px(right), view.py(gy));
    out << "</g>\n";
    out << format("<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"none\" "
                  "stroke=\"#b8c6d2\"/>\n",
                  view.boxX, view.boxY, view.boxWidth, view.boxHeight);
    out << format("<text x=\"%.1f\" y=\"%.1f\" fill=\"#555\">grid %g m</text>\n",
                  view.boxX + view.boxWidth - 90.0, view.boxY + view.boxHeight - 8.0, step);
}


// Frames begin to last as polyline points at least 1.5 px apart, both ends always in.
std::string pointsOf(const std::vector<FrameSample>& frames, std::size_t begin, std::size_t last,
                     const View& view) {
    std::string points;
    double lastX = 0.0, lastY = 0.0;
    for (std::size_t i = begin; i <= last; ++i) {
        double x = view.px(frames[i].x), y = view.py(frames[i].y);
        if (i != begin && i != last && std::hypot(x - lastX, y - lastY) < 1.5) continue;
        points += pointText(x, y);
        lastX = x, lastY = y;
    }
    return points;
}

// Frames [begin, end] of the track, a polyline per stretch of one maneuver, each carried on
// to the next stretch's first point so that the line has no gaps.
void drawTrackLine(const RideResult& ride, const Paint& paint, const View& view,
                   std::size_t begin, std::size_t end, std::ostream& out) {
    if (ride.frames.empty()) return;
    end = std::min(end, ride.frames.size() - 1);
    for (const Stretch& stretch : stretchesOf(ride.frames)) {
        std::size_t first = std::max(stretch.begin, begin), last = std::min(stretch.end, end);
        if (first >= last) continue;
        out << format("<polyline fill=\"none\" stroke=\"%s\" stroke-width=\"3\" "
                      "stroke-linejoin=\"round\"%s points=\"",
                      paint.of(stretch.maneuver), paint.dash)
            << pointsOf(ride.frames, first, last, view) << "\"/>\n";
    }
}

// The time marks' step and the heading ticks' step, from the longest ride.
double timeMarkStep(double seconds) { return gridStep(std::max(seconds, 1.0), 7.0); }
double headingTickStep(double seconds) { return timeMarkStep(seconds) / 10.0; }

// A short line from the boat towards its bow every step seconds, dark over the track; none
// where the boat has not moved 4 px since the last tick (the insets show turns on the spot).
void drawHeadingTicks(const RideResult& ride, const Paint& paint, const View& view, double step,
                      std::ostream& out) {
    out << format("<g stroke=\"%s\" stroke-width=\"1.2\" stroke-linecap=\"round\">\n",
                  paint.runColour != nullptr ? paint.runColour : "#333");
    double lastX = -1e9, lastY = -1e9;
    for (std::size_t i : samplesEvery(ride.frames, step)) {
        const FrameSample& f = ride.frames[i];
        double x = view.px(f.x), y = view.py(f.y);
        if (!f.seated || std::hypot(x - lastX, y - lastY) < 4.0) continue;
        double h = f.headingDegrees * pi / 180.0;
        out << format("<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\"/>\n", x, y,
                      x + 9.0 * std::sin(h), y - 9.0 * std::cos(h));
        lastX = x, lastY = y;
    }
    out << "</g>\n";
}

// An open ring every step seconds, labelled with its time where the label has room.
void drawTimeMarks(const RideResult& ride, const Paint& paint, const View& view, double step,
                   std::ostream& out) {
    out << "<g fill=\"#fff\" stroke-width=\"1.5\">\n";
    // Labels in a halo of the background, so a line under them does not hide them.
    double labelX = -1e9, labelY = -1e9;
    for (std::size_t i : samplesEvery(ride.frames, step)) {
        const FrameSample& f = ride.frames[i];
        if (i == 0 || i + 1 == ride.frames.size()) continue;  // start and end have marks
        double x = view.px(f.x), y = view.py(f.y);
        out << format("<circle cx=\"%.1f\" cy=\"%.1f\" r=\"3.5\" stroke=\"%s\"/>\n", x, y,
                      paint.runColour != nullptr ? paint.runColour : "#333");
        if (std::hypot(x - labelX, y - labelY) < 28.0) continue;
        out << format("<text x=\"%.1f\" y=\"%.1f\" fill=\"#333\" stroke=\"#f4f8fb\" "
                      "stroke-width=\"3\" paint-order=\"stroke\" font-size=\"11\">%.0f s</text>\n",
                      x + 6.0, y - 6.0, std::round(f.seconds));
        labelX = x, labelY = y;
    }
    out << "</g>\n";
}

// A dot where each run of pushing frames begins, a line along the push's force.
void drawPushes(const RideResult& ride, const Paint& paint, const View& view, std::ostream& out) {
    const std::vector<FrameSample>& frames = ride.frames;
    out << "<g stroke-width=\"1.5\">\n";
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const FrameSample& f = frames[i];
        if (f.pushes == 0 || (i > 0 && frames[i - 1].pushes > 0)) continue;
        const char* colour = paint.of(f.maneuver);
        double h = f.headingDegrees * pi / 180.0;
        // The boat's frame to the world's: ahead (sin h, cos h), right (cos h, -sin h).
        double wx = f.pushSide * std::cos(h) + f.pushForward * std::sin(h);
        double wy = -f.pushSide * std::sin(h) + f.pushForward * std::cos(h);
        double length = std::hypot(wx, wy);
        double x = view.px(f.x), y = view.py(f.y);
        out << format("<circle cx=\"%.1f\" cy=\"%.1f\" r=\"2\" fill=\"%s\" stroke=\"none\"/>\n",
                      x, y, colour);
        if (length > 0.0)
            out << format("<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"%s\"/>\n",
                          x, y, x + 9.0 * wx / length, y - 9.0 * wy / length, colour);
    }
    out << "</g>\n";
}

void drawStartAndEnd(const RideResult& ride, const Paint& paint, const View& view,
                     std::ostream& out) {
    if (ride.frames.empty()) return;
    const char* colour = paint.runColour != nullptr ? paint.runColour : "#000";
    const FrameSample &first = ride.frames.front(), &last = ride.frames.back();
    out << format("<circle cx=\"%.1f\" cy=\"%.1f\" r=\"6\" fill=\"none\" stroke=\"%s\" "
                  "stroke-width=\"2\"/>\n",
                  view.px(first.x), view.py(first.y), colour);
    out << format("<rect x=\"%.1f\" y=\"%.1f\" width=\"10\" height=\"10\" fill=\"%s\"/>\n",
                  view.px(last.x) - 5.0, view.py(last.y) - 5.0, colour);
}

// ---- Turns on the spot

// Where the map's scale hides a turn: within this many pixels of where it began.
constexpr double spotPixels = 14.0;
constexpr double spotTurnDegrees = 45.0;
constexpr std::size_t mostInsets = 8;
constexpr double spotWindowSeconds = 30.0;

struct SpotTurn {
    std::size_t run;
    std::size_t begin, end;  // frames, end included
    double turn;             // deg, + to the right
};

// Trims a window's ends to where the heading starts and stops changing.
void trimToTurning(const std::vector<FrameSample>& frames, SpotTurn& spot) {
    auto turned = [&](std::size_t a, std::size_t b) {
        return std::fabs(wrapDegrees(frames[b].headingDegrees - frames[a].headingDegrees)) > 1.0;
    };
    std::size_t first = spot.begin, last = spot.end;
    while (first < last && !turned(spot.begin, first + 1)) ++first;
    while (last > first && !turned(last - 1, spot.end)) --last;
    spot.begin = first, spot.end = last;
}

// A turn carried on the same way past the radius continues the one before it: one inset.
std::vector<SpotTurn> joinContinued(const std::vector<FrameSample>& frames,
                                    const std::vector<SpotTurn>& spots) {
    std::vector<SpotTurn> joined;
    for (const SpotTurn& spot : spots) {
        if (!joined.empty() && (joined.back().turn > 0) == (spot.turn > 0) &&
            frames[spot.begin].seconds - frames[joined.back().end].seconds <= 0.5) {
            joined.back().end = spot.end;
            joined.back().turn += spot.turn;
        } else {
            joined.push_back(spot);
        }
    }
    return joined;
}

// Stretches of at least spotTurnDegrees of turn within radius metres of where they began,
// found on samples 0.1 s apart. A window spans at most spotWindowSeconds, so a boat lying still
// costs time in proportion to the ride, not its square; a longer turn is joined from pieces.
std::vector<SpotTurn> spotTurnsOf(const RideResult& ride, std::size_t run, double radius) {
    const std::vector<FrameSample>& frames = ride.frames;
    std::vector<std::size_t> samples = samplesEvery(frames, 0.1);
    std::vector<SpotTurn> spots;
    for (std::size_t i = 0; i + 1 < samples.size();) {
        const FrameSample& from = frames[samples[i]];
        double turn = 0.0, most = 0.0;
        std::size_t j = i, mostAt = i;
        while (j + 1 < samples.size() && frames[samples[j + 1]].seated &&
               frames[samples[j + 1]].seconds - from.seconds <= spotWindowSeconds &&
               std::hypot(frames[samples[j + 1]].x - from.x, frames[samples[j + 1]].y - from.y) <=
                   radius) {
            turn += wrapDegrees(frames[samples[j + 1]].headingDegrees -
                                frames[samples[j]].headingDegrees);
            ++j;
            if (std::fabs(turn) > std::fabs(most)) most = turn, mostAt = j;
        }
        if (!from.seated || std::fabs(most) < spotTurnDegrees) {
            ++i;
            continue;
        }
        SpotTurn spot{run, samples[i], samples[mostAt], most};
        trimToTurning(frames, spot);
        spots.push_back(spot);
        i = mostAt + 1;
    }
    return joinContinued(frames, spots);
}

// The turns on the spot of every run in run and time order; when there are too many, each run
// keeps its largest ones and an equal share of the insets, so no ride crowds out another. With
// more runs than insets, the first runs have one each.
std::vector<SpotTurn> spotTurns(const std::vector<RunView>& runs, const View& map) {
    const std::size_t share =
        std::max<std::size_t>(1, mostInsets / std::max<std::size_t>(1, runs.size()));
    std::vector<SpotTurn> spots;
    for (std::size_t run = 0; run < runs.size() && spots.size() < mostInsets; ++run) {
        std::vector<SpotTurn> own = spotTurnsOf(*runs[run].ride, run, spotPixels / map.scale);
        if (own.size() > share) {
            std::stable_sort(own.begin(), own.end(), [](const SpotTurn& a, const SpotTurn& b) {
                return std::fabs(a.turn) > std::fabs(b.turn);
            });
            own.resize(share);
            std::sort(own.begin(), own.end(),
                      [](const SpotTurn& a, const SpotTurn& b) { return a.begin < b.begin; });
        }
        spots.insert(spots.end(), own.begin(), own.end());
    }
    return spots;
}

char letterOf(std::size_t index) { return static_cast<char>('A' + index); }

// The maneuvers that take a fifth of the turn's time or more, in the order seen.
std::string maneuversOf(const std::vector<FrameSample>& frames, const SpotTurn& spot) {
    int counts[std::size(harness::maneuverRows)] = {};
    for (std::size_t i = spot.begin; i <= spot.end; ++i)
        ++counts[static_cast<int>(frames[i].maneuver)];
    std::string names;
    for (std::size_t i = spot.begin; i <= spot.end; ++i) {
        int& count = counts[static_cast<int>(frames[i].maneuver)];
        if (5 * count < static_cast<int>(spot.end - spot.begin + 1)) continue;
        names += (names.empty() ? "" : ", ") + std::string(nameOf(frames[i].maneuver));
        count = 0;  // named once
    }
    return names;
}

// On the map: a dashed ring round each turn on the spot, lettered as its inset; a letter
// that would cover an earlier one moves down.
void markSpots(const std::vector<RunView>& runs, const std::vector<SpotTurn>& spots,
               const View& map, std::ostream& out) {
    std::vector<std::pair<double, double>> letters;
    for (std::size_t k = 0; k < spots.size(); ++k) {
        const std::vector<FrameSample>& frames = runs[spots[k].run].ride->frames;
        Extent e = extentOf(framesOf(frames, spots[k].begin, spots[k].end));
        double x = map.px(e.midX()), y = map.py(e.midY());
        double r = 6.0 + map.scale * std::hypot(e.maxX - e.minX, e.maxY - e.minY) / 2;
        out << format("<circle cx=\"%.1f\" cy=\"%.1f\" r=\"%.1f\" fill=\"none\" stroke=\"#333\" "
                      "stroke-dasharray=\"3 2\"/>\n",
                      x, y, r);
        double lx = x + r + 2.0, ly = y - r + 6.0;
        for (const auto& [px, py] : letters)
            if (std::fabs(px - lx) < 12.0 && std::fabs(py - ly) < 12.0) ly = py + 13.0;
        letters.emplace_back(lx, ly);
        out << format("<text x=\"%.1f\" y=\"%.1f\" font-weight=\"bold\">%c</text>\n", lx, ly,
                      letterOf(k));
    }
}

// A boat seen from above, 4 m long, at a frame's place and heading; earlier ones fainter.
void drawBoat(const FrameSample& f, const View& view, const char* colour, double opacity,
              std::ostream& out) {
    double half = 2.0 * view.scale, beam = 0.7 * view.scale;
    out << format("<path transform=\"translate(%.1f %.1f) rotate(%.1f)\" d=\"M0 %.1f L%.1f "
                  "%.1f L%.1f %.1f L%.1f %.1f L%.1f %.1f Z\" fill=\"%s\" fill-opacity=\"%.2f\" "
                  "stroke=\"#333\" stroke-width=\"0.8\"/>\n",
                  view.px(f.x), view.py(f.y), f.headingDegrees, -half, beam, -half / 3, beam,
                  half, -beam, half, -beam, -half / 3, colour, opacity);
}

// One inset: the turn's track enlarged, with the boat drawn at ten moments of it.
void drawInset(const RunView& run, const SpotTurn& spot, const Paint& paint, char letter,
               double x, double y, double size, std::ostream& out) {
    const std::vector<FrameSample>& frames = run.ride->frames;
    // Room for the boat's length at both ends.
    Extent turn = extentOf(framesOf(frames, spot.begin, spot.end));
    View view = fitView(turn, 4.0, x, y, size, size, size);
    const FrameSample &first = frames[spot.begin], &last = frames[spot.end];
    out << format("<text x=\"%.1f\" y=\"%.1f\"><tspan font-weight=\"bold\">%c</tspan> %+.0f deg "
                  "in %.1f s, from %.1f s</text>\n",
                  x, y - 20.0, letter, spot.turn, last.seconds - first.seconds, first.seconds);
    out << format("<text x=\"%.1f\" y=\"%.1f\" fill=\"#555\">", x, y - 6.0);
    if (paint.runColour != nullptr) out << markupEscape(shortened(run.label, 16)) << ": ";
    out << maneuversOf(frames, spot) << "</text>\n";
    out << format("<clipPath id=\"inset%c\"><rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" "
                  "height=\"%.1f\"/></clipPath>\n<g clip-path=\"url(#inset%c)\">\n",
                  letter, x, y, size, size, letter);
    drawGrid(view, out);
    // The way in and out for a few seconds either side.
    std::size_t context = static_cast<std::size_t>(4000 / rideFrameMs);
    drawTrackLine(*run.ride, paint, view, spot.begin - std::min(spot.begin, context),
                  spot.end + context, out);
    double step = std::max((last.seconds - first.seconds) / 9.0, 0.1);
    std::vector<std::size_t> moments = samplesEvery(frames, step);
    for (std::size_t i : moments)
        if (i >= spot.begin && i <= spot.end)
            drawBoat(frames[i], view, paint.of(frames[i].maneuver),
                     0.25 + 0.75 * (frames[i].seconds - first.seconds) /
                                std::max(last.seconds - first.seconds, 1e-9),
                     out);
    out << "</g>\n";
}

constexpr double insetSize = 200.0, insetGap = 40.0, insetTitle = 34.0;
constexpr int insetsPerRow = 4;

double insetsHeight(std::size_t count) {
    std::size_t rows = (count + insetsPerRow - 1) / insetsPerRow;
    return static_cast<double>(rows) * (insetSize + insetTitle + insetGap / 2);
}

void drawInsets(const std::vector<RunView>& runs, const std::vector<SpotTurn>& spots, double top,
                std::ostream& out) {
    if (spots.empty()) return;
    out << format("<text x=\"20\" y=\"%.1f\" fill=\"#555\">Turns on the spot, enlarged: the "
                  "boat at ten moments, fainter earlier.</text>\n",
                  top);
    for (std::size_t k = 0; k < spots.size(); ++k) {
        double x = 20.0 + static_cast<double>(k % insetsPerRow) * (insetSize + insetGap);
        double y = top + insetTitle + 10.0 +
                   static_cast<double>(k / insetsPerRow) * (insetSize + insetTitle + insetGap / 2);
        drawInset(runs[spots[k].run], spots[k], paintOf(runs, spots[k].run), letterOf(k), x, y,
                  insetSize, out);
    }
}


constexpr const char* markNames[] = {"start", "end", "a stroke's first push, its force",
                                     "heading (towards the bow)", "time mark"};

double trackLegendHeight(const std::vector<RunView>& runs) {
    std::size_t keys =
        runs.size() == 1 ? maneuversFirstSeen(runs, &RunView::ride).size() : runs.size();
    return legendLine * static_cast<double>(keys + std::size(markNames)) + 22.0;
}

// What each mark on the track means, under the keys.
void drawMarksLegend(double x, double y, std::ostream& out) {
    out << "<g fill=\"none\" stroke=\"#333\" stroke-width=\"1.5\">\n"
        << format("<circle cx=\"%.1f\" cy=\"%.1f\" r=\"5\" stroke-width=\"2\"/>\n", x + 8, y - 4)
        << format("<rect x=\"%.1f\" y=\"%.1f\" width=\"9\" height=\"9\" fill=\"#333\"/>\n",
                  x + 3.5, y + 9.5)
        << format("<circle cx=\"%.1f\" cy=\"%.1f\" r=\"2\" fill=\"#333\"/><line x1=\"%.1f\" "
                  "y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\"/>\n",
                  x + 4, y + 32, x + 4, y + 32, x + 13, y + 32)
        << format("<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\"/>\n", x + 8, y + 54,
                  x + 8, y + 46)
        << format("<circle cx=\"%.1f\" cy=\"%.1f\" r=\"3.5\" fill=\"#fff\"/>\n", x + 8, y + 68)
        << "</g>\n";
    for (const char* mark : markNames) {
        out << format("<text x=\"%.1f\" y=\"%.1f\">%s</text>\n", x + 22.0, y, mark);
        y += legendLine;
    }
}

}  // namespace

void writeTrackSvg(const std::vector<RunView>& runs, const std::string& title, std::ostream& out) {
    const double mapSize = 720.0, mapX = 20.0, mapY = 60.0, legendX = mapX + mapSize + 20.0;
    Extent extent = extentOf(allFrames(runs));
    double room = std::max({extent.maxX - extent.minX, extent.maxY - extent.minY, 200.0}) / 20;
    View map = fitView(extent, room, mapX, mapY, mapSize, mapSize / 2, mapSize);
    std::vector<SpotTurn> spots = spotTurns(runs, map);
    double insetsTop = std::max(mapY + map.boxHeight, mapY + trackLegendHeight(runs)) + 30.0;
    double height = insetsTop + (spots.empty() ? 0.0 : insetsHeight(spots.size()) + 20.0);
    openSvg(legendX + 220.0, height, title, out);
    if (runs.size() == 1 && !runs.front().ride->frames.empty()) {
        const RideResult& ride = *runs.front().ride;
        out << format("<text x=\"20\" y=\"44\" fill=\"#555\">North up. %.1f m rowed, top speed "
                      "%.2f m/s, stamina spent %.1f.</text>\n",
                      ride.distance, ride.topSpeed,
                      static_cast<double>(ride.staminaStart - ride.staminaEnd));
    } else {
        out << format("<text x=\"20\" y=\"44\" fill=\"#555\">North up. %zu rides, one colour "
                      "each.</text>\n",
                      runs.size());
    }
    drawGrid(map, out);
    double seconds = rideSeconds(runs);
    // The first run, the reference, drawn last: on top where the rides agree.
    for (std::size_t run = runs.size(); run-- > 0;) {
        const RideResult& ride = *runs[run].ride;
        Paint paint = paintOf(runs, run);
        drawTrackLine(ride, paint, map, 0, ride.frames.size(), out);
        drawPushes(ride, paint, map, out);
        drawHeadingTicks(ride, paint, map, headingTickStep(seconds), out);
        drawTimeMarks(ride, paint, map, timeMarkStep(seconds), out);
        drawStartAndEnd(ride, paint, map, out);
    }
    markSpots(runs, spots, map, out);
    drawMarksLegend(legendX, drawLegendKeys(runs, legendX, mapY + 14.0, out) + 8.0, out);
    drawInsets(runs, spots, insetsTop, out);
    out << "</svg>\n";
}

}  // namespace oarlumeSim
