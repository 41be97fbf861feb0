// Text and CSV views of a ride. Plain formatting with snprintf so every platform prints
// the same digits. Takes a RideResult; gives the table, summary and CSV writers.
#include "tools/oarlumeSim/report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "tools/oarlumeSim/textFormat.h"

namespace oarlumeSim {

namespace {

// The catalogue row's name for a maneuver, shared by the measures table, the per-second table and
// the CSV lines.
const char* nameOf(Maneuver maneuver) { return harness::maneuverRow(maneuver).name; }

// A frame with no clip writes "-", so every CSV line keeps the header's field count and a null
// pointer is never streamed.
const char* csvField(const char* text) { return text != nullptr ? text : "-"; }

// Per maneuver, in the order first seen, every measure of measureColumns.
void printMeasures(const RideResult& ride, std::ostream& out) {
    // The name column is 12 wide and each measure 11, so the label row, the unit row and the value
    // rows line up column by column.
    out << format("  %-12s", "maneuver");
    for (const MeasureColumn& column : measureColumns) out << format(" %11s", column.label);
    out << "\n" << format("  %-12s", "");
    for (const MeasureColumn& column : measureColumns) out << format(" %11s", column.unit);
    out << "\n";
    for (const ManeuverMeasures& m : ride.maneuvers) {
        out << format("  %-12s", nameOf(m.maneuver));
        // Signed columns print with their sign. roundedTo runs first, so a value such as -0.004 at
        // 2 decimals prints as +0.00 rather than -0.00.
        for (const MeasureColumn& column : measureColumns)
            out << format(column.signedValue ? " %+11.*f" : " %11.*f", column.decimals,
                          roundedTo(m.*column.field, column.decimals));
        out << "\n";
    }
    out << "  (in the order first seen; speeds along the bow, - backwards; turn + to the right;\n"
           "   stamina spent per minute and pushes per second of the maneuver's own time)\n";
}

}  // namespace

void printSecondTable(const RideResult& ride, std::ostream& out) {
    out << format("%6s  %-24s %-12s %7s %8s %8s %7s\n", "time", "rider clip", "maneuver", "speed",
                  "heading", "stamina", "pushes");
    out << format("%6s  %-24s %-12s %7s %8s %8s %7s\n", "s", "", "", "m/s", "deg", "", "");
    int pushes = 0;
    int nextSecond = 1;
    for (const FrameSample& frame : ride.frames) {
        pushes += frame.pushes;
        // A row is printed only once a frame reaches the next whole second. The 1e-9 lets a time
        // that sums to 0.9999999999 count as 1. Pushes from the frames skipped meanwhile keep
        // adding up, so each row shows the pushes since the previous row.
        if (frame.seconds + 1e-9 < nextSecond) continue;
        out << format("%6.1f  %-24s %-12s %7.2f %8.1f %8.1f %7d\n", frame.seconds,
                      frame.riderClip != nullptr ? frame.riderClip : "-",
                      nameOf(frame.maneuver), frame.speed, frame.headingDegrees,
                      static_cast<double>(frame.stamina), pushes);
        pushes = 0;
        // The next second comes from the printed frame's own time, so a gap in the frames prints
        // one row, not one per missed second. For example, a frame at 3.4 s after one at 1.0 s
        // prints once and sets the next second to 4.
        nextSecond = static_cast<int>(std::floor(frame.seconds + 1e-9)) + 1;
    }
}

void printSummary(const RideResult& ride, std::ostream& out) {
    // An empty ride prints nothing, not even the totals' labels.
    if (ride.frames.empty()) return;
    const RideTotals totals = totalsOf(ride);
    for (std::size_t i = 0; i < std::size(totalColumns); ++i) {
        const TotalColumn& column = totalColumns[i];
        // A column with no text label continues the line of the one before it. Only the first
        // column has no newline before its label.
        if (column.textLabel != nullptr)
            out << (i > 0 ? "\n" : "") << format("  %-26s ", column.textLabel);
        out << format(column.textFormat, totals.*column.field);
    }
    out << "\n\n";
    printMeasures(ride, out);
}

void writeCsv(const RideResult& ride, std::ostream& out) {
    out << "frame,time_s,x_m,y_m,heading_deg,speed_m_s,drift_m_s,yaw_rate_deg_s,rider_clip,boat_clip,"
           "maneuver,pushes,push_side,push_forward,stamina,seated,controls_suppressed,"
           "right_blade_gap,right_blade_height,left_blade_gap,left_blade_height,"
           "right_arm,left_arm\n";
    // The fields follow the header's order exactly. Changing one means changing the header line
    // above in step.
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
