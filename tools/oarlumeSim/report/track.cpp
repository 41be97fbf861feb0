// The track seen from above as SVG, for one ride or several overlaid: the line coloured by
// maneuver or by run, heading ticks, time marks, pushes, and insets of the turns on the spot,
// each one turn as every run rode it. Takes the runs; writes deterministic SVG.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <optional>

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
    Box box() const { return Box{boxX, boxY, boxX + boxWidth, boxY + boxHeight}; }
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

// The grid, the box round it, and its step written in its bottom right corner; gives where
// that label lies.
Box drawGrid(const View& view, std::ostream& out) {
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
    std::string label = format("grid %g m", step);
    double x = view.boxX + view.boxWidth - 90.0, y = view.boxY + view.boxHeight - 8.0;
    out << format("<text x=\"%.1f\" y=\"%.1f\" fill=\"#555\">", x, y) << label << "</text>\n";
    return textBox(x, y, label, 12.0);
}

// Which sides of the box a point lies beyond, as bits; 0 inside.
int sidesBeyond(double x, double y, const Box& box) {
    return (x < box.left ? 1 : 0) | (x > box.right ? 2 : 0) | (y < box.top ? 4 : 0) |
           (y > box.bottom ? 8 : 0);
}

// Frames begin to last as polyline points at least 1.5 px apart, both ends always in. With a
// box the line is cut to, a point whose neighbours lie beyond the same side of it as it does
// is left out too: the line between the points kept round it stays out of sight.
std::string pointsOf(const std::vector<FrameSample>& frames, std::size_t begin, std::size_t last,
                     const View& view, const Box* cut = nullptr) {
    auto beyond = [&](std::size_t i) {
        return cut == nullptr ? 0 : sidesBeyond(view.px(frames[i].x), view.py(frames[i].y), *cut);
    };
    std::string points;
    double lastX = 0.0, lastY = 0.0;
    for (std::size_t i = begin; i <= last; ++i) {
        double x = view.px(frames[i].x), y = view.py(frames[i].y);
        bool end = i == begin || i == last;
        if (!end && (std::hypot(x - lastX, y - lastY) < 1.5 ||
                     (beyond(i - 1) & beyond(i) & beyond(i + 1)) != 0))
            continue;
        points += pointText(x, y);
        lastX = x, lastY = y;
    }
    return points;
}

// The frames as a line, a polyline per stretch of one maneuver, each carried on to the next
// stretch's first point so that the line has no gaps.
void drawTrackLine(const std::vector<FrameSample>& frames, const Paint& paint, const View& view,
                   std::ostream& out, const Box* cut = nullptr) {
    if (frames.empty()) return;
    for (const Stretch& stretch : stretchesOf(frames)) {
        std::size_t last = std::min(stretch.end, frames.size() - 1);
        if (stretch.begin >= last) continue;
        out << format("<polyline fill=\"none\" stroke=\"%s\" stroke-width=\"3\" "
                      "stroke-linejoin=\"round\"%s points=\"",
                      paint.of(stretch.maneuver), paint.dash)
            << pointsOf(frames, stretch.begin, last, view, cut) << "\"/>\n";
    }
}

// The time marks' step and the heading ticks' step, from the longest ride.
double timeMarkStep(double seconds) { return gridStep(std::max(seconds, 1.0), 7.0); }
double headingTickStep(double seconds) { return timeMarkStep(seconds) / 10.0; }

const char* markColour(const Paint& paint) {
    return paint.runColour != nullptr ? paint.runColour : "#333";
}

// A short line from the boat towards its bow every step seconds, dark over the track; none
// where the boat has not moved 4 px since the last tick (the insets show turns on the spot).
void drawHeadingTicks(const RideResult& ride, const Paint& paint, const View& view, double step,
                      std::ostream& out) {
    out << format("<g stroke=\"%s\" stroke-width=\"1.2\" stroke-linecap=\"round\">\n",
                  markColour(paint));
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

// A time mark whose label is written once every ring is drawn.
struct TimeMark {
    double x, y, seconds;
};

// An open ring every step seconds; gives the marks, to be labelled where there is room.
std::vector<TimeMark> drawTimeMarks(const RideResult& ride, const Paint& paint, const View& view,
                                    double step, std::ostream& out) {
    std::vector<TimeMark> marks;
    out << "<g fill=\"#fff\" stroke-width=\"1.5\">\n";
    for (std::size_t i : samplesEvery(ride.frames, step)) {
        const FrameSample& f = ride.frames[i];
        if (i == 0 || i + 1 == ride.frames.size()) continue;  // start and end have marks
        double x = view.px(f.x), y = view.py(f.y);
        out << format("<circle cx=\"%.1f\" cy=\"%.1f\" r=\"3.5\" stroke=\"%s\"/>\n", x, y,
                      markColour(paint));
        marks.push_back({x, y, std::round(f.seconds)});
    }
    out << "</g>\n";
    return marks;
}

constexpr double timeLabelSize = 11.0;

// Each mark's time beside it, at the first corner round the ring where the label covers no
// other label and stays on the map; a mark with no such corner goes unlabelled. In a halo of
// the background, so a line under a label does not hide it.
void labelTimeMarks(const std::vector<std::vector<TimeMark>>& marksOfRuns, const View& map,
                    LabelRoom& room, std::ostream& out) {
    out << "<g fill=\"#333\" stroke=\"#f4f8fb\" stroke-width=\"3\" paint-order=\"stroke\">\n";
    const Box inside = map.box();
    for (const std::vector<TimeMark>& marks : marksOfRuns)
        for (const TimeMark& mark : marks) {
            std::string label = format("%.0f s", mark.seconds);
            double width = textBox(0.0, 0.0, label, timeLabelSize).right;
            const double corners[][2] = {
                {mark.x + 6.0, mark.y - 6.0}, {mark.x + 6.0, mark.y + 14.0},
                {mark.x - 6.0 - width, mark.y - 6.0}, {mark.x - 6.0 - width, mark.y + 14.0}};
            for (const auto& [x, y] : corners) {
                Box box = textBox(x, y, label, timeLabelSize);
                if (!room.free(box) || box.left < inside.left || box.right > inside.right ||
                    box.top < inside.top || box.bottom > inside.bottom)
                    continue;
                room.take(box);
                out << format("<text x=\"%.1f\" y=\"%.1f\" font-size=\"%g\">", x, y,
                              timeLabelSize)
                    << label << "</text>\n";
                break;
            }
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

// A turn on the spot: this much heading within two boat lengths of where it began, whatever
// the map's scale, so that a small ride's turns are enlarged and compared as a long ride's are.
constexpr double spotTurnDegrees = 45.0;
constexpr double spotRadius = 8.0;  // m
constexpr std::size_t mostInsets = 8;
constexpr double spotWindowSeconds = 30.0;

struct SpotTurn {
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

// Stretches of at least spotTurnDegrees of turn within spotRadius of where they began, found
// on samples 0.1 s apart. A window spans at most spotWindowSeconds, so a boat lying still
// costs time in proportion to the ride, not its square; a longer turn is joined from pieces.
std::vector<SpotTurn> spotTurnsOf(const RideResult& ride) {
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
                   spotRadius) {
            turn += wrapDegrees(frames[samples[j + 1]].headingDegrees -
                                frames[samples[j]].headingDegrees);
            ++j;
            if (std::fabs(turn) > std::fabs(most)) most = turn, mostAt = j;
        }
        if (!from.seated || std::fabs(most) < spotTurnDegrees) {
            ++i;
            continue;
        }
        SpotTurn spot{samples[i], samples[mostAt], most};
        trimToTurning(frames, spot);
        spots.push_back(spot);
        i = mostAt + 1;
    }
    return joinContinued(frames, spots);
}

// One inset: a turn on the spot as each run rode it, or none where a run did not turn then.
struct Inset {
    std::vector<std::optional<SpotTurn>> turns;  // per run
    double from = 0.0, to = 0.0;                 // s, the turns' span
    double largest = 0.0;                        // deg, the largest turn's size
};

double seconds(const RunView& run, std::size_t frame) { return run.ride->frames[frame].seconds; }

// How long two spans of time share.
double overlap(double from, double to, double otherFrom, double otherTo) {
    return std::min(to, otherTo) - std::max(from, otherFrom);
}

// The rides follow one timeline, so a turn that overlaps another run's in time is that run's
// answer to the same input: they share an inset. Each run's turns in run and time order open
// an inset unless an earlier one took them, and take from every other run the unclaimed turn
// that overlaps them most.
std::vector<Inset> insetsOf(const std::vector<RunView>& runs) {
    std::vector<std::vector<SpotTurn>> spots;
    std::vector<std::vector<bool>> claimed;
    for (const RunView& run : runs) {
        spots.push_back(spotTurnsOf(*run.ride));
        claimed.emplace_back(spots.back().size(), false);
    }
    std::vector<Inset> insets;
    for (std::size_t run = 0; run < runs.size(); ++run)
        for (std::size_t k = 0; k < spots[run].size(); ++k) {
            if (claimed[run][k]) continue;
            claimed[run][k] = true;
            const SpotTurn& opening = spots[run][k];
            Inset inset;
            inset.turns.resize(runs.size());
            inset.turns[run] = opening;
            double from = seconds(runs[run], opening.begin), to = seconds(runs[run], opening.end);
            inset.from = from, inset.to = to, inset.largest = std::fabs(opening.turn);
            for (std::size_t other = 0; other < runs.size(); ++other) {
                std::size_t best = spots[other].size();
                double bestOverlap = 0.0;
                for (std::size_t m = 0; m < spots[other].size(); ++m) {
                    const SpotTurn& turn = spots[other][m];
                    double shared = overlap(from, to, seconds(runs[other], turn.begin),
                                            seconds(runs[other], turn.end));
                    if (!claimed[other][m] && shared > bestOverlap) best = m, bestOverlap = shared;
                }
                if (best == spots[other].size()) continue;
                const SpotTurn& turn = spots[other][best];
                claimed[other][best] = true;
                inset.turns[other] = turn;
                inset.from = std::min(inset.from, seconds(runs[other], turn.begin));
                inset.to = std::max(inset.to, seconds(runs[other], turn.end));
                inset.largest = std::max(inset.largest, std::fabs(turn.turn));
            }
            insets.push_back(std::move(inset));
        }
    return insets;
}

// At most mostInsets, in time order. When there are more, the runs take turns choosing, each
// its largest turn not yet shown, so that no ride crowds out another.
std::vector<Inset> chosenInsets(std::vector<Inset> insets, std::size_t runCount) {
    if (insets.size() <= mostInsets) {
        std::stable_sort(insets.begin(), insets.end(),
                         [](const Inset& a, const Inset& b) { return a.from < b.from; });
        return insets;
    }
    std::vector<std::vector<std::size_t>> wishes(runCount);
    for (std::size_t run = 0; run < runCount; ++run) {
        for (std::size_t i = 0; i < insets.size(); ++i)
            if (insets[i].turns[run]) wishes[run].push_back(i);
        std::stable_sort(wishes[run].begin(), wishes[run].end(), [&](std::size_t a, std::size_t b) {
            return std::fabs(insets[a].turns[run]->turn) > std::fabs(insets[b].turns[run]->turn);
        });
    }
    std::vector<bool> chosen(insets.size(), false);
    std::size_t count = 0;
    for (bool any = true; any && count < mostInsets;) {
        any = false;
        for (std::size_t run = 0; run < runCount && count < mostInsets; ++run) {
            auto next = std::find_if(wishes[run].begin(), wishes[run].end(),
                                     [&](std::size_t i) { return !chosen[i]; });
            if (next == wishes[run].end()) continue;
            chosen[*next] = true, ++count, any = true;
        }
    }
    std::vector<Inset> kept;
    for (std::size_t i = 0; i < insets.size(); ++i)
        if (chosen[i]) kept.push_back(std::move(insets[i]));
    std::stable_sort(kept.begin(), kept.end(),
                     [](const Inset& a, const Inset& b) { return a.from < b.from; });
    return kept;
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

// On the map: a dashed ring round each run's turn, in the run's colour, lettered as its inset
// at the first place round the ring where the letter covers no other label.
void markSpots(const std::vector<RunView>& runs, const std::vector<Inset>& insets,
               const View& map, LabelRoom& room, std::ostream& out) {
    for (std::size_t k = 0; k < insets.size(); ++k)
        for (std::size_t run = 0; run < runs.size(); ++run) {
            const std::optional<SpotTurn>& spot = insets[k].turns[run];
            if (!spot) continue;
            Extent e = extentOf(framesOf(runs[run].ride->frames, spot->begin, spot->end));
            double x = map.px(e.midX()), y = map.py(e.midY());
            double r = 6.0 + map.scale * std::hypot(e.maxX - e.minX, e.maxY - e.minY) / 2;
            out << format("<circle cx=\"%.1f\" cy=\"%.1f\" r=\"%.1f\" fill=\"none\" stroke=\"%s\" "
                          "stroke-dasharray=\"3 2\"/>\n",
                          x, y, r, runs.size() == 1 ? "#333" : runColour(run));
            const std::string letter(1, letterOf(k));
            double lx = x + r + 2.0, ly = y - r + 6.0;
            for (int tries = 0; tries < 40; ++tries) {
                double left = tries % 2 == 0 ? x + r + 2.0 : x - r - 11.0;
                lx = left, ly = y - r + 6.0 + 13.0 * (tries / 2);
                if (room.free(textBox(lx, ly, letter, 12.0))) break;
            }
            room.take(textBox(lx, ly, letter, 12.0));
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

// One run's part of an inset: its frames from first to last, moved and turned so that the
// frame at start lies at 0,0 with its bow up (x to the right of it, y ahead), as every run's
// turn is compared from where and how it began.
std::vector<FrameSample> alignedAt(const std::vector<FrameSample>& frames, std::size_t start,
                                   std::size_t first, std::size_t last) {
    const FrameSample& origin = frames[start];
    double h = origin.headingDegrees * pi / 180.0;
    std::vector<FrameSample> aligned;
    for (std::size_t i = first; i <= last && i < frames.size(); ++i) {
        FrameSample f = frames[i];
        double dx = f.x - origin.x, dy = f.y - origin.y;
        f.x = dx * std::cos(h) - dy * std::sin(h);
        f.y = dx * std::sin(h) + dy * std::cos(h);
        f.headingDegrees = wrapDegrees(f.headingDegrees - origin.headingDegrees);
        aligned.push_back(f);
    }
    return aligned;
}

// The first frame at or after this time; the last frame when there is none.
std::size_t frameAt(const std::vector<FrameSample>& frames, double seconds) {
    auto found = std::lower_bound(frames.begin(), frames.end(), seconds - 1e-9,
                                  [](const FrameSample& f, double t) { return f.seconds < t; });
    return found == frames.end() ? frames.size() - 1
                                 : static_cast<std::size_t>(found - frames.begin());
}

// What an inset draws of one run: the turn, or where the run went over the inset's time.
struct InsetPart {
    std::size_t begin = 0, end = 0;  // the turn's frames, or the inset's time
    std::vector<FrameSample> turn;   // begin to end, aligned at begin
    std::vector<FrameSample> line;   // the same with the way in and out, aligned at begin
};

std::optional<InsetPart> partOf(const RunView& run, const Inset& inset, std::size_t index) {
    const std::vector<FrameSample>& frames = run.ride->frames;
    if (frames.empty()) return std::nullopt;
    InsetPart part;
    if (const std::optional<SpotTurn>& spot = inset.turns[index]) {
        part.begin = spot->begin, part.end = spot->end;
    } else {
        part.begin = frameAt(frames, inset.from), part.end = frameAt(frames, inset.to);
    }
    // The way in and out for a few seconds either side.
    const std::size_t context = static_cast<std::size_t>(4000 / rideFrameMs);
    part.turn = alignedAt(frames, part.begin, part.begin, part.end);
    part.line = alignedAt(frames, part.begin, part.begin - std::min(part.begin, context),
                          part.end + context);
    return part;
}

constexpr double insetSize = 200.0, insetColumn = 240.0, insetTitle = 20.0, insetLine = 15.0;
constexpr int insetsPerRow = 4;

// The lines under an inset: per run its turn and, in grey, the maneuvers in it.
std::size_t insetLines(std::size_t runs) { return 2 * runs; }

double insetRowHeight(std::size_t runs) {
    return insetTitle + insetSize + static_cast<double>(insetLines(runs)) * insetLine + 24.0;
}

double insetsHeight(std::size_t count, std::size_t runs) {
    std::size_t rows = (count + insetsPerRow - 1) / insetsPerRow;
    return 20.0 + static_cast<double>(rows) * insetRowHeight(runs);
}

// Text cut at its end to fit a width at a font size, as textBox measures it.
std::string fitted(const std::string& text, double width, double fontSize) {
    if (textBox(0.0, 0.0, text, fontSize).right <= width) return text;
    std::string cut = text;
    while (!cut.empty() && textBox(0.0, 0.0, cut + "...", fontSize).right > width) {
        cut.pop_back();
        while (!cut.empty() && (static_cast<unsigned char>(cut.back()) & 0xC0) == 0x80)
            cut.pop_back();
        if (!cut.empty() && (static_cast<unsigned char>(cut.back()) & 0xC0) == 0xC0)
            cut.pop_back();  // a lead byte whose continuation went
    }
    return cut + "...";
}

// One inset: every run's turn at one scale on one grid, aligned at its start, with the boat
// drawn at ten moments of each; under it, per run, how far it turned and in what.
void drawInset(const std::vector<RunView>& runs, const Inset& inset, char letter, double x,
               double y, std::ostream& out) {
    std::vector<std::optional<InsetPart>> parts;
    std::vector<const FrameSample*> turning;
    for (std::size_t run = 0; run < runs.size(); ++run) {
        parts.push_back(partOf(runs[run], inset, run));
        if (parts.back() && inset.turns[run])
            for (const FrameSample& f : parts.back()->turn) turning.push_back(&f);
    }
    // Room for the boat's length at both ends.
    View view = fitView(extentOf(turning), 4.0, x, y, insetSize, insetSize, insetSize);
    out << format("<text x=\"%.1f\" y=\"%.1f\"><tspan font-weight=\"bold\">%c</tspan> from "
                  "%.1f s</text>\n",
                  x, y - 8.0, letter, inset.from);
    out << format("<clipPath id=\"inset%c\"><rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" "
                  "height=\"%.1f\"/></clipPath>\n<g clip-path=\"url(#inset%c)\">\n",
                  letter, x, y, insetSize, insetSize, letter);
    drawGrid(view, out);
    // The reference last, on top.
    for (std::size_t run = runs.size(); run-- > 0;) {
        if (!parts[run]) continue;
        const InsetPart& part = *parts[run];
        Paint paint = paintOf(runs, run);
        const Box seen = view.box();
        drawTrackLine(part.line, paint, view, out, &seen);
        double first = part.turn.front().seconds, span = part.turn.back().seconds - first;
        for (std::size_t i : samplesEvery(part.turn, std::max(span / 9.0, 0.1)))
            drawBoat(part.turn[i], view, paint.of(part.turn[i].maneuver),
                     0.25 + 0.75 * (part.turn[i].seconds - first) / std::max(span, 1e-9), out);
    }
    out << "</g>\n";
    double lineY = y + insetSize + insetLine;
    for (std::size_t run = 0; run < runs.size(); ++run) {
        const std::optional<SpotTurn>& spot = inset.turns[run];
        const bool several = runs.size() > 1;
        const double textX = several ? x + 22.0 : x;
        const double width = insetColumn - 10.0 - (textX - x);
        std::string figures = "no turn on the spot then", names;
        if (spot) {
            const std::vector<FrameSample>& frames = runs[run].ride->frames;
            figures = format("%+.0f deg in %.1f s", spot->turn,
                             frames[spot->end].seconds - frames[spot->begin].seconds);
            names = maneuversOf(frames, *spot);
        }
        out << "<g><title>" << markupEscape(runs[run].label) << "</title>";
        if (several) out << lineSwatch(x, lineY, runColour(run), dashOf(run));
        out << format("<text x=\"%.1f\" y=\"%.1f\">", textX, lineY)
            << markupEscape(fitted(figures, width, 12.0)) << "</text>";
        out << format("<text x=\"%.1f\" y=\"%.1f\" fill=\"#555\" font-size=\"11\">", textX,
                      lineY + insetLine)
            << markupEscape(fitted(names, width, 11.0)) << "</text></g>\n";
        lineY += 2 * insetLine;
    }
}

void drawInsets(const std::vector<RunView>& runs, const std::vector<Inset>& insets, double top,
                std::ostream& out) {
    if (insets.empty()) return;
    out << format("<text x=\"20\" y=\"%.1f\" fill=\"#555\">Turns on the spot (45 deg or more "
                  "within 8 m), enlarged: from where each began, bow up; the boat at ten moments, "
                  "fainter earlier.</text>\n",
                  top);
    for (std::size_t k = 0; k < insets.size(); ++k) {
        double x = 20.0 + static_cast<double>(k % insetsPerRow) * insetColumn;
        double y = top + 20.0 + insetTitle +
                   static_cast<double>(k / insetsPerRow) * insetRowHeight(runs.size());
        drawInset(runs, insets[k], letterOf(k), x, y, out);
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
        << "</g>\n" << legendOpen;
    for (const char* mark : markNames) {
        out << format("<text x=\"%.1f\" y=\"%.1f\">%s</text>\n", x + 22.0, y, mark);
        y += legendLine;
    }
    out << "</g>\n";
}

}  // namespace

void writeTrackSvg(const std::vector<RunView>& runs, const std::string& title, std::ostream& out) {
    const double mapSize = 720.0, mapX = 20.0, mapY = 60.0, legendX = mapX + mapSize + 20.0;
    Extent extent = extentOf(allFrames(runs));
    double room = std::max({extent.maxX - extent.minX, extent.maxY - extent.minY, 200.0}) / 20;
    View map = fitView(extent, room, mapX, mapY, mapSize, mapSize / 2, mapSize);
    std::vector<Inset> insets = chosenInsets(insetsOf(runs), runs.size());
    double insetsTop = std::max(mapY + map.boxHeight, mapY + trackLegendHeight(runs)) + 30.0;
    double height =
        insetsTop + (insets.empty() ? 0.0 : insetsHeight(insets.size(), runs.size()) + 10.0);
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
    LabelRoom labels;
    labels.take(drawGrid(map, out));
    double seconds = rideSeconds(runs);
    std::vector<std::vector<TimeMark>> marks(runs.size());
    // The first run, the reference, drawn last: on top where the rides agree.
    for (std::size_t run = runs.size(); run-- > 0;) {
        const RideResult& ride = *runs[run].ride;
        Paint paint = paintOf(runs, run);
        drawTrackLine(ride.frames, paint, map, out);
        drawPushes(ride, paint, map, out);
        drawHeadingTicks(ride, paint, map, headingTickStep(seconds), out);
        marks[run] = drawTimeMarks(ride, paint, map, timeMarkStep(seconds), out);
        drawStartAndEnd(ride, paint, map, out);
    }
    markSpots(runs, insets, map, labels, out);
    labelTimeMarks(marks, map, labels, out);
    drawMarksLegend(legendX, drawLegendKeys(runs, legendX, mapY + 14.0, out) + 8.0, out);
    drawInsets(runs, insets, insetsTop, out);
    out << "</svg>\n";
}

}  // namespace oarlumeSim
