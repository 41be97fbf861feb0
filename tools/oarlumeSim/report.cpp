// Text, SVG and CSV views of a ride. Plain formatting with snprintf so every platform prints
// the same digits. Takes a RideResult; gives the table, summary, SVG and CSV writers.
#include "tools/oarlumeSim/report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace oarlumeSim {

namespace {

constexpr double pi = 3.14159265358979323846;

template <typename... Args>
std::string format(const char* pattern, Args... args) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, pattern, args...);
    return buffer;
}

using harness::Family;

const char* nameOf(Maneuver maneuver) { return harness::maneuverRow(maneuver).name; }
Family familyOf(Maneuver maneuver) { return harness::maneuverRow(maneuver).family; }

// A round grid step (1, 2 or 5 times a power of ten) giving a handful of lines over span.
double gridStep(double span) {
    double raw = span / 8.0;
    double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double factor : {1.0, 2.0, 5.0, 10.0})
        if (factor * power >= raw) return factor * power;
    return 10.0 * power;
}

std::string xmlEscape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

const char* csvField(const char* text) { return text != nullptr ? text : "-"; }

}  // namespace

void printSecondTable(const RideResult& ride, std::ostream& out) {
    out << format("%6s  %-24s %-12s %7s %8s %8s %7s\n", "time", "rider clip", "maneuver", "speed",
                  "heading", "stamina", "pushes");
    out << format("%6s  %-24s %-12s %7s %8s %8s %7s\n", "s", "", "", "m/s", "deg", "", "");
    int pushes = 0;
    int nextSecond = 1;
    for (const FrameSample& frame : ride.frames) {
        pushes += frame.pushes;
        if (frame.seconds + 1e-9 < nextSecond) continue;
        out << format("%6.1f  %-24s %-12s %7.2f %8.1f %8.1f %7d\n", frame.seconds,
                      frame.riderClip != nullptr ? frame.riderClip : "-",
                      nameOf(frame.maneuver), frame.speed, frame.headingDegrees,
                      static_cast<double>(frame.stamina), pushes);
        pushes = 0;
        nextSecond = static_cast<int>(std::floor(frame.seconds + 1e-9)) + 1;
    }
}

void printSummary(const RideResult& ride, std::ostream& out) {
    if (ride.frames.empty()) return;
    const FrameSample& first = ride.frames.front();
    const FrameSample& last = ride.frames.back();
    out << format("  %-26s %.1f s\n", "ride", last.seconds);
    out << format("  %-26s %.1f m\n", "distance along the track", ride.distance);
    out << format("  %-26s %.1f m\n", "start to end", std::hypot(last.x - first.x, last.y - first.y));
    out << format("  %-26s %.2f m/s at %.1f s\n", "top speed", ride.topSpeed, ride.topSpeedAt);
    out << format("  %-26s %.1f -> %.1f (spent %.1f)\n", "stamina",
                  static_cast<double>(ride.staminaStart), static_cast<double>(ride.staminaEnd),
                  static_cast<double>(ride.staminaStart - ride.staminaEnd));
    out << format("  %-26s %d\n", "pushes", ride.pushes);
    out << format("  %-26s %.1f deg\n", "heading at the end", last.headingDegrees);
    out << "\n";
    printMeasures(ride, out);
}

void printMeasures(const RideResult& ride, std::ostream& out) {
    out << format("  %-12s", "maneuver");
    for (const MeasureColumn& column : measureColumns) out << format(" %11s", column.label);
    out << "\n" << format("  %-12s", "");
    for (const MeasureColumn& column : measureColumns) out << format(" %11s", column.unit);
    out << "\n";
    for (const ManeuverMeasures& m : ride.maneuvers) {
        out << format("  %-12s", nameOf(m.maneuver));
        for (const MeasureColumn& column : measureColumns)
            out << format(column.signedValue ? " %+11.*f" : " %11.*f", column.decimals,
                          shownValue(column, m.*column.field));
        out << "\n";
    }
    out << "  (in the order first seen; speeds along the bow, - backwards; turn + to the right;\n"
           "   stamina spent per minute and pushes per second of the maneuver's own time)\n";
}

void writeSvg(const RideResult& ride, const std::string& title, std::ostream& out) {
    const double size = 800.0, margin = 40.0, top = 60.0;
    double minX = 0.0, maxX = 0.0, minY = 0.0, maxY = 0.0;
    if (!ride.frames.empty()) {
        minX = maxX = ride.frames.front().x;
        minY = maxY = ride.frames.front().y;
    }
    for (const FrameSample& f : ride.frames) {
        minX = std::min(minX, f.x), maxX = std::max(maxX, f.x);
        minY = std::min(minY, f.y), maxY = std::max(maxY, f.y);
    }
    // At least 20 m across, with room around the track.
    double span = std::max({maxX - minX, maxY - minY, 20.0}) * 1.1;
    double midX = (minX + maxX) / 2, midY = (minY + maxY) / 2;
    double scale = (size - 2 * margin) / span;
    auto px = [&](double x) { return margin + (x - midX) * scale + (size - 2 * margin) / 2; };
    // North up: world y grows upwards, SVG y downwards.
    auto py = [&](double y) { return top + margin + (midY - y) * scale + (size - 2 * margin) / 2; };

    double height = size + top + 40.0;
    out << format("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\" "
                  "viewBox=\"0 0 %.0f %.0f\" font-family=\"sans-serif\" font-size=\"12\">\n",
                  size, height, size, height);
    out << format("<rect width=\"%.0f\" height=\"%.0f\" fill=\"#f4f8fb\"/>\n", size, height);
    out << "<text x=\"20\" y=\"24\" font-size=\"16\">" << xmlEscape(title) << "</text>\n";
    out << format("<text x=\"20\" y=\"44\" fill=\"#555\">North up. %.1f m rowed, top speed "
                  "%.2f m/s, stamina spent %.1f. Dot: a stroke's first push; line: its force."
                  "</text>\n",
                  ride.distance, ride.topSpeed,
                  static_cast<double>(ride.staminaStart - ride.staminaEnd));

    // Grid.
    double step = gridStep(span);
    double left = midX - span / 2, right = midX + span / 2;
    double bottom = midY - span / 2, upper = midY + span / 2;
    out << "<g stroke=\"#d9e2ea\" stroke-width=\"1\">\n";
    for (double gx = std::ceil(left / step) * step; gx <= right; gx += step)
        out << format("<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\"/>\n", px(gx),
                      py(bottom), px(gx), py(upper));
    for (double gy = std::ceil(bottom / step) * step; gy <= upper; gy += step)
        out << format("<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\"/>\n", px(left),
                      py(gy), px(right), py(gy));
    out << "</g>\n";
    out << format("<text x=\"%.1f\" y=\"%.1f\" fill=\"#555\">grid %g m</text>\n", size - 110.0,
                  top + size - 8.0, step);

    // The track, one polyline per stretch of one maneuver family.
    const std::vector<FrameSample>& frames = ride.frames;
    std::size_t begin = 0;
    while (begin < frames.size()) {
        const Family family = familyOf(frames[begin].maneuver);
        std::size_t end = begin + 1;
        while (end < frames.size() && familyOf(frames[end].maneuver) == family) ++end;
        // Carry the line on to the next stretch's first point so the track has no gaps.
        std::size_t last = std::min(end, frames.size() - 1);
        out << format("<polyline fill=\"none\" stroke=\"%s\" stroke-width=\"3\" "
                      "stroke-linejoin=\"round\" points=\"",
                      harness::colourOf(family));
        for (std::size_t i = begin; i <= last; ++i)
            out << format("%.1f,%.1f ", px(frames[i].x), py(frames[i].y));
        out << "\"/>\n";
        begin = end;
    }

    // Pushes: a dot where each run of pushing frames begins, a line along its force.
    out << "<g stroke-width=\"1.5\">\n";
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const FrameSample& f = frames[i];
        if (f.pushes == 0 || (i > 0 && frames[i - 1].pushes > 0)) continue;
        const char* colour = harness::colourOf(familyOf(f.maneuver));
        double h = f.headingDegrees * pi / 180.0;
        // The boat's frame to the world's: ahead (sin h, cos h), right (cos h, -sin h).
        double wx = f.pushSide * std::cos(h) + f.pushForward * std::sin(h);
        double wy = -f.pushSide * std::sin(h) + f.pushForward * std::cos(h);
        double length = std::hypot(wx, wy);
        out << format("<circle cx=\"%.1f\" cy=\"%.1f\" r=\"2.5\" fill=\"%s\" stroke=\"none\"/>\n",
                      px(f.x), py(f.y), colour);
        if (length > 0.0)
            out << format("<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"%s\"/>\n",
                          px(f.x), py(f.y), px(f.x) + 9.0 * wx / length,
                          py(f.y) - 9.0 * wy / length, colour);
    }
    out << "</g>\n";

    if (!frames.empty()) {
        out << format("<circle cx=\"%.1f\" cy=\"%.1f\" r=\"6\" fill=\"none\" stroke=\"#000\" "
                      "stroke-width=\"2\"/>\n",
                      px(frames.front().x), py(frames.front().y));
        out << format("<rect x=\"%.1f\" y=\"%.1f\" width=\"10\" height=\"10\" fill=\"#000\"/>\n",
                      px(frames.back().x) - 5.0, py(frames.back().y) - 5.0);
    }

    // Legend: the families that occur, then start and end.
    double ly = top + 20.0;
    for (const harness::FamilyRow& entry : harness::familyRows) {
        bool used = std::any_of(frames.begin(), frames.end(), [&](const FrameSample& f) {
            return familyOf(f.maneuver) == entry.family;
        });
        if (!used) continue;
        out << format("<rect x=\"%.1f\" y=\"%.1f\" width=\"14\" height=\"4\" fill=\"%s\"/>\n",
                      size - 150.0, ly - 5.0, harness::colourOf(entry.family));
        out << format("<text x=\"%.1f\" y=\"%.1f\">%s</text>\n", size - 130.0, ly, entry.legend);
        ly += 18.0;
    }
    out << format("<circle cx=\"%.1f\" cy=\"%.1f\" r=\"5\" fill=\"none\" stroke=\"#000\" "
                  "stroke-width=\"2\"/><text x=\"%.1f\" y=\"%.1f\">start</text>\n",
                  size - 143.0, ly - 4.0, size - 130.0, ly);
    ly += 18.0;
    out << format("<rect x=\"%.1f\" y=\"%.1f\" width=\"9\" height=\"9\" fill=\"#000\"/>"
                  "<text x=\"%.1f\" y=\"%.1f\">end</text>\n",
                  size - 148.0, ly - 8.0, size - 130.0, ly);
    out << "</svg>\n";
}

void writeCsv(const RideResult& ride, std::ostream& out) {
    out << "frame,time_s,x_m,y_m,heading_deg,speed_m_s,drift_m_s,yaw_rate_deg_s,rider_clip,boat_clip,"
           "maneuver,pushes,push_side,push_forward,stamina,seated,controls_suppressed,"
           "right_blade_gap,right_blade_height,left_blade_gap,left_blade_height,"
           "right_arm,left_arm\n";
    for (const FrameSample& f : ride.frames) {
        out << format("%d,%.3f,%.4f,%.4f,%.3f,%.4f,%.4f,%.3f,", f.frame, f.seconds, f.x, f.y,
                      f.headingDegrees, f.speed, f.drift, f.yawRateDegrees);
        out << csvField(f.riderClip) << ',' << csvField(f.boatClip) << ','
            << nameOf(f.maneuver) << ',';
        out << format("%d,%.3f,%.3f,%.3f,%d,%d,%.4f,%.4f,%.4f,%.4f,%.4f,%.4f\n", f.pushes,
                      f.pushSide, f.pushForward, static_cast<double>(f.stamina),
                      f.seated ? 1 : 0, f.suppressed, static_cast<double>(f.rightBlade.edgeGap),
                      static_cast<double>(f.rightBlade.height),
                      static_cast<double>(f.leftBlade.edgeGap),
                      static_cast<double>(f.leftBlade.height), f.rightArm, f.leftArm);
    }
}

}  // namespace oarlumeSim
