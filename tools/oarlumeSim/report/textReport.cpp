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


// One table of the maneuvers: the measures of measureColumns that are aligned or not, each
// width wide.
void printTable(const RideResult& ride, bool aligned, int width, std::ostream& out) {
    out << format("  %-12s", aligned ? "aligned" : "maneuver");
    for (const MeasureColumn& column : measureColumns)
        if (column.aligned == aligned) out << format(" %*s", width, column.label);
    out << "\n" << format("  %-12s", "");
    for (const MeasureColumn& column : measureColumns)
        if (column.aligned == aligned) out << format(" %*s", width, column.unit);
    out << "\n";
    for (const ManeuverMeasures& m : ride.maneuvers) {
        out << format("  %-12s", nameOf(m.maneuver));
        for (const MeasureColumn& column : measureColumns) {
            if (column.aligned != aligned) continue;
            const std::optional<double> value = measureOf(column, m);
            if (!value)
                out << format(" %*s", width, column.noneText);
            else
                out << format(column.signedValue ? " %+*.*f" : " %*.*f", width, column.decimals,
                              roundedTo(*value, column.decimals));
        }
        out << (m.maneuver == Maneuver::FastRight ? fixedPushMark : "") << "\n";
    }
}

// Per maneuver, in the order first seen, every measure of measureColumns: those of the whole
// maneuver, then the aligned ones, and the notes the tables need.
void printMeasures(const RideResult& ride, std::ostream& out) {
    printTable(ride, false, 11, out);
    out << wrapped("(" + std::string(maneuverOrderNote) + "; " + std::string(maneuverSignsNote) +
                       ")",
                   noteWidth, "  ", "   ");
    out << "\n";
    printTable(ride, true, 16, out);
    NotesWanted wanted;
    wanted.offScale = ride.offScale();
    for (const ManeuverMeasures& m : ride.maneuvers) {
        wanted.staminaTooShort = wanted.staminaTooShort || !m.staminaPerMinute;
        wanted.fastRight = wanted.fastRight || m.maneuver == Maneuver::FastRight;
    }
    out << "\n";
    printNotes(wanted, out);
}

// A note wrapped under the tables, its first line led by lead.
void printNote(std::string_view note, const char* lead, std::ostream& out) {
    out << wrapped(std::string(lead) + std::string(note), noteWidth, "  ", "    ");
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
        const std::optional<double> value = totalOf(column, totals);
        if (value)
            out << format(column.textFormat, *value);
        else
            out << column.textNone;
    }
    out << "\n";
    if (ride.offScale()) out << "  " << offScaleLine(ride) << "\n";
    out << "\n";
    printMeasures(ride, out);
}

std::string offScaleLine(const RideResult& ride) {
    return format("off the scale: top speed %.2f m/s, turn rate up to %.1f deg/s", ride.topSpeed,
                  ride.topTurnRate);
}

void printNotes(const NotesWanted& wanted, std::ostream& out) {
    printNote(alignedNote, "", out);
    if (wanted.staminaTooShort) printNote(staminaTooShortNote, "", out);
    if (wanted.offScale) printNote(offScaleNote, "", out);
    if (wanted.fastRight) printNote(fixedPushNote, "* ", out);
    out << "  Words of the tables:\n";
    for (const GlossaryEntry& entry : glossary)
        out << wrapped(std::string(entry.term) + ": " + std::string(entry.meaning), noteWidth,
                       "    ", "      ");
}

}  // namespace oarlumeSim
