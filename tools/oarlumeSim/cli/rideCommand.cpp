// oarlume-sim ride: one settings file through a scenario, with the table per second and the
// summary (or the JSON document) on out, warnings on err, and the pictures and files asked for.
#include <cstdio>

#include "tools/oarlumeSim/cli/commands.h"
#include "tools/oarlumeSim/report/textReport.h"
#include "tools/oarlumeSim/report/jsonDocument.h"
#include "tools/oarlumeSim/cli/rideAndReport.h"
#include "tools/oarlumeSim/ini/settingUses.h"
#include "tools/oarlumeSim/text/notes.h"
#include "tools/oarlumeSim/text/userText.h"

namespace oarlumeSim {

namespace {

void printText(const Scenario& scenario, const std::vector<RiddenFile>& files, std::ostream& out) {
    const RiddenFile& file = files.front();
    out << "Scenario " << printable(scenario.name);
    if (!scenario.description.empty()) out << ": " << scenario.description;
    out << "\nSettings: "
        << (scenario.iniMissing
                ? "none (the scenario rides without a settings file: every force is 0)"
                : printable(file.label))
        << "\n";
    out << physicsNote << "\n\n";
    printSecondTable(file.ride, out);
    out << "\nSummary\n";
    printSummary(file.ride, out);
}

nlohmann::json document(const Scenario& scenario, double seconds,
                        const std::vector<RiddenFile>& files) {
    return rideDocument(scenario, seconds, files.front());
}

}  // namespace

int rideCommand(const RideRequest& request, std::ostream& out, std::ostream& err) {
    const RideCommandParts parts{"oarlume-sim ride", nullptr, document, printText};
    return rideAndReport(parts, request, {request.ini}, request.csv, request.trace, out, err);
}

std::string rideHelpText() {
    std::string text =
        "usage: oarlume-sim ride [--ini FILE] [--scenario NAME|FILE] [--seconds N] [--json]\n"
        "                        [--strict] [--svg FILE] [--plot FILE] [--html FILE]\n"
        "                        [--csv FILE] [--trace FILE]\n"
        "\n"
        "Runs the plug-in's own code, frame by frame, in a small simulated world: a row boat on\n"
        "flat water, its rider and two paddles. The scenario holds the controls and boards or\n"
        "leaves the boat; the plug-in plays its clips and pushes the boat as it would in the "
        "game.\n"
        "First it checks the settings as 'oarlume-sim ini' does and prints its warnings on\n"
        "stderr. Then it prints a line per second (time, clip on the rider, maneuver, speed,\n"
        "heading, stamina, pushes in that second) and a summary: the ride's totals, and per\n"
        "maneuver, in the order first seen, its time, mean, entry and exit speed, turn rate and\n"
        "turn, top speed, distance, stamina per minute and pushes per second. Speeds are along\n"
        "the bow, negative backwards; turns are + to the right.\n"
        "\n"
        "The world's physics is a stand-in for the game's: its numbers are for comparing one set\n"
        "of settings with another, not a promise of speeds in the game.\n"
        "\n"
        "Options (each at most once):\n"
        "  --ini FILE        settings to ride with (default: ./Oarlume.ini, else the shipped one)\n"
        "  --scenario NAME|FILE  a built-in scenario (default tour) or a scenario file\n"
        "  --seconds N       ride N seconds of game time (above 0, at most 3600) instead of the\n"
        "                    scenario's length\n"
        "  --json            print the summary and the measures as JSON instead of the text\n"
        "  --strict          exit 1 when the settings have warnings\n"
        "  --svg FILE        write the track seen from above, coloured by maneuver\n"
        "  --plot FILE       write speed, heading and stamina over time, maneuvers as bands\n"
        "  --html FILE       write one self-contained page: tables, track and plot\n"
        "  --csv FILE        write one line per 16 ms frame\n"
        "  --trace FILE      write every native call and wait the plug-in made, frame by frame\n"
        "\n";
    text += scenarioHelpText();
    text +=
        "\n"
        "Exit status: 0 done, 1 an output file could not be written (or, with --strict, the\n"
        "settings have warnings), 2 a bad option, an unknown scenario, or a file that cannot be\n"
        "read or parsed.\n";
    return text;
}

}  // namespace oarlumeSim
