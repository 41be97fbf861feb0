// oarlume-sim compare: two or more settings files through one scenario, side by side: the keys
// that differ, then per maneuver every measure with its difference from the first file; and the
// command's declaration: its files, options, help and exit statuses.
#include <cmath>
#include <cstdio>
#include <iterator>
#include <memory>

#include "tools/oarlumeSim/cli/commandLine.h"
#include "tools/oarlumeSim/cli/commands.h"
#include "tools/oarlumeSim/report/jsonDocument.h"
#include "tools/oarlumeSim/cli/rideAndReport.h"
#include "tools/oarlumeSim/text/format.h"
#include "tools/oarlumeSim/text/notes.h"
#include "tools/oarlumeSim/text/reference.h"
#include "tools/oarlumeSim/text/userText.h"

namespace oarlumeSim {

namespace {

constexpr const char* command = "oarlume-sim compare";

// A, B, C... for the files, as the tables head their columns.
std::string letter(std::size_t index) {
    return index < 26 ? std::string(1, static_cast<char>('A' + index))
                      : "F" + std::to_string(index + 1);
}

void printKeys(const std::vector<KeyDifference>& keys, std::ostream& out) {
    if (keys.empty()) {
        out << "No key differs: the files give the plug-in the same settings.\n\n";
        return;
    }
    out << "Keys that differ, as the plug-in reads them (the integer found = the value used)\n";
    for (const KeyDifference& key : keys) {
        out << "  [" << key.row->section << "] " << key.row->key << "\n     ";
        for (std::size_t i = 0; i < key.raw.size(); ++i)
            out << "   " << letter(i) << " " << key.raw[i] << " = " << floatText(key.value[i]);
        out << "\n      feeds ";
        if (key.feeds.empty()) out << "no maneuver's force";
        for (std::size_t i = 0; i < key.feeds.size(); ++i)
            out << (i > 0 ? ", " : "") << key.feeds[i];
        out << "\n";
    }
    out << "\n";
}

// One cell: the file's value, and from the second file on its difference from the first.
std::string cell(const MeasureColumn& column, const ComparedFigure& figure, std::size_t file) {
    const std::optional<double>& value = figure.values[file];
    if (!value) return format("%10s%22s", "-", "");
    std::string text = format(column.signedValue ? "%+10.*f" : "%10.*f", column.decimals,
                              roundedTo(*value, column.decimals));
    const std::optional<Difference>& d = figure.differences[file];
    if (!d) return text + format("%22s", "");
    return text + format("  %-20s", differenceText(*d, column.decimals, " (n/a)").c_str());
}

// A table line without the padding its last column leaves.
void printLine(std::string line, std::ostream& out) {
    line.erase(line.find_last_not_of(' ') + 1);
    out << line << "\n";
}

void printManeuvers(const std::vector<ComparedManeuver>& maneuvers, std::size_t files,
                    std::ostream& out) {
    out << "Per maneuver, " << maneuverOrderNote
        << " (from B on: the difference from A, and in %)\n\n";
    for (const ComparedManeuver& maneuver : maneuvers) {
        std::string line = format("  %-20s", harness::maneuverRow(maneuver.maneuver).name);
        for (std::size_t i = 0; i < files; ++i)
            line += format("%10s%22s", letter(i).c_str(), "");
        printLine(line, out);
        for (std::size_t c = 0; c < std::size(measureColumns); ++c) {
            const MeasureColumn& column = measureColumns[c];
            std::string label = std::string(column.label) + " " + column.unit;
            line = format("  %-20s", label.c_str());
            for (std::size_t i = 0; i < files; ++i) line += cell(column, maneuver.measures[c], i);
            printLine(line, out);
        }
        out << "\n";
    }
    out << wrapped("(differences are the file's value minus A's, in % of A's size; " +
                       std::string(maneuverSignsNote) + "; '-': not ridden)",
                   noteWidth, "", " ");
}

void printText(const Scenario& scenario, const std::vector<RiddenFile>& files, std::ostream& out) {
    out << "Scenario " << printable(scenario.name);
    if (!scenario.description.empty()) out << ": " << scenario.description;
    out << "\n";
    for (std::size_t i = 0; i < files.size(); ++i)
        out << letter(i) << " = " << printable(files[i].label) << (i == 0 ? " (the reference)" : "")
            << "\n";
    out << physicsNote << "\n\n";
    const Comparison comparison = compareFiles(files);
    printKeys(comparison.keys, out);
    printManeuvers(comparison.maneuvers, files.size(), out);
}

// A scenario without a settings file gives every file the same ride.
bool refusesWithoutSettings(const Scenario& scenario, std::ostream& err) {
    if (!scenario.iniMissing) return false;
    err << command << ": scenario " << printable(scenario.name)
        << " rides without a settings file, so there is nothing to compare\n";
    return true;
}

}  // namespace

int compareCommand(const CompareRequest& request, std::ostream& out, std::ostream& err) {
    const RideCommandParts parts{command, refusesWithoutSettings,
                                 [](const Scenario& scenario, double seconds,
                                    const std::vector<RiddenFile>& files) {
                                     return compareDocument(scenario, seconds, files);
                                 },
                                 printText};
    return rideAndReport(parts, request, request.inis, "", "", out, err);
}

const Command& compareDeclaration() {
    static const Command command = {
        .name = "compare",
        .summary = "ride two or more settings files through one scenario, side by side",
        .description = {paragraph(
            "Rides every settings file through the same scenario and prints them side by side: "
            "first the keys whose values differ, as the plug-in reads them, with the maneuvers "
            "each feeds; then per maneuver, " +
            std::string(maneuverOrderNote) + ", one column per file with " + measuresInWords +
            ". From the second column on, each figure also shows its difference from the first "
            "file, absolute and in %. The ride is deterministic: every difference is the "
            "settings'. Compare rates and means rather than totals: a maneuver that ends sooner "
            "(a stronger brake) turns less in all, and the maneuvers before it set its entry "
            "speed. The built-in *-from-* scenarios start each maneuver from a fixed speed for "
            "that reason. Each file's settings warnings go to stderr first.")},
        .scenarioFormat = true,
        .exits = {
            {std::to_string(exitOk), "done"},
            {std::to_string(exitWarnings),
             "an output file could not be written (or, with " + options().strict.name +
                 ", a file has warnings)"},
            {std::to_string(exitUsage),
             "a bad option, fewer than two files, an unknown scenario, or a file that cannot be "
             "read or parsed"},
        },
        .commandLine = [] {
            auto request = std::make_shared<CompareRequest>();
            CommandLine line;
            line.operand = Operand{"A.ini B.ini [C.ini ...]", &request->inis};
            line.options = rideAndCompareUses(
                *request, {"print the comparison as JSON instead of the text",
                           "exit 1 when any file's settings have warnings",
                           "write every file's track in one drawing, one colour per file",
                           "write every file's speed, heading and stamina over time, overlaid",
                           "write one self-contained page: tables, tracks and plot"});
            line.settle = [request](const Given&) {
                return request->inis.size() < 2
                           ? std::string("compare needs two settings files or more")
                           : std::string();
            };
            line.run = [request](std::ostream& out, std::ostream& err) {
                return compareCommand(*request, out, err);
            };
            return line;
        },
    };
    return command;
}

}  // namespace oarlumeSim
