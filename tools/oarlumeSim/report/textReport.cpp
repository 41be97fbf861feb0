// A ride as text: one line per whole second and a summary of totals and measures. Plain
// formatting with snprintf so every platform prints the same digits. Takes a RideResult.
#include "tools/oarlumeSim/report/textReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "tools/oarlumeSim/text/format.h"
#include "tools/oarlumeSim/text/notes.h"
#include "tools/oarlumeSim/text/reference.h"

namespace oarlumeSim {

namespace {

const char* nameOf(Maneuver maneuver) { return harness::maneuverRow(maneuver).name; }

// Per maneuver, in the order first seen, every measure of measureColumns.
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
                          roundedTo(m.*column.field, column.decimals));
        out << "\n";
    }
    out << wrapped("(" + std::string(maneuverOrderNote) + "; " + std::string(maneuverSignsNote) +
                       ")",
                   noteWidth, "  ", "   ");
}

}  // namespace

void printSecondTable(const RideResult& ride, std::ostream& out) {
    out << format("%6s  %-24s %-12s %7s %8s %8s %7s\n", "time", "rider clip", "maneuver", "speed",
                  "heading", "stamina", "pushes");
    out << format("%6s  %-24s %-12s %7s %8s %8s %7s\n", "s", "", "", "m/s", "deg", "", "");
    // The table starts at 1 s; each line counts the pushes since the line before.
    int pushes = 0;
    std::size_t counted = 0;
    for (std::size_t i : samplesEvery(ride.frames, 1.0)) {
        for (; counted <= i; ++counted) pushes += ride.frames[counted].pushes;
        if (i == 0) continue;
        const FrameSample& frame = ride.frames[i];
        out << format("%6.1f  %-24s %-12s %7.2f %8.1f %8.1f %7d\n", frame.seconds,
                      frame.riderClip != nullptr ? frame.riderClip : "-",
                      nameOf(frame.maneuver), frame.speed, frame.headingDegrees,
                      static_cast<double>(frame.stamina), pushes);
        pushes = 0;
    }
}

void printSummary(const RideResult& ride, std::ostream& out) {
    if (ride.frames.empty()) return;
    const RideTotals totals = totalsOf(ride);
    for (std::size_t i = 0; i < std::size(totalColumns); ++i) {
        const TotalColumn& column = totalColumns[i];
        if (column.textLabel != nullptr)
            out << (i > 0 ? "\n" : "") << format("  %-26s ", column.textLabel);
        out << format(column.textFormat, totals.*column.field);
    }
    out << "\n\n";
    printMeasures(ride, out);
}

}  // namespace oarlumeSim
