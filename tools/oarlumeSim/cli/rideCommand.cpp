// oarlume-sim ride: one settings file through a scenario, with the table per second and the
// summary (or the JSON document) on out, warnings on err, and the pictures and files asked for;
// and the command's declaration: its options, its help and its exit statuses.
#include <cstdio>
#include <memory>

#include "tools/oarlumeSim/cli/commandLine.h"
#include "tools/oarlumeSim/cli/commands.h"
#include "tools/oarlumeSim/report/textReport.h"
#include "tools/oarlumeSim/report/jsonDocument.h"
#include "tools/oarlumeSim/cli/rideAndReport.h"
#include "tools/oarlumeSim/ini/settingUses.h"
#include "tools/oarlumeSim/text/notes.h"
#include "tools/oarlumeSim/text/program.h"
#include "tools/oarlumeSim/text/userText.h"

namespace oarlumeSim {

namespace {

// Uses only the first section and its first file, so it needs both to be non-empty. The lines
// "\nSummary\n" and each maneuver row after it are what RideJsonAgreesWithTheTable searches for,
// so changing this layout breaks that test.
void printText(const std::vector<RiddenScenario>& sections, std::ostream& out) {
    const Scenario& scenario = sections.front().scenario;
    const RiddenFile& file = sections.front().files.front();
    out << "Scenario " << printablePath(scenario.name);
    if (!scenario.description.empty()) out << ": " << scenario.description;
    // The Settings line names the file's label. When the scenario is marked iniMissing it says
    // instead that no file is ridden and every force is 0.
    out << "\nSettings: "
        << (scenario.iniMissing
                ? "none (the scenario rides without a settings file: every force is 0)"
                : printablePath(file.label))
        << "\n";
    out << physicsNote << "\n\n";
    // The per-second table comes before the summary. Readers of this text start their search after
    // "Summary" so that its lines are not mistaken for maneuver rows.
    printSecondTable(file.ride, out);
    out << "\nSummary\n";
    printSummary(file.ride, out);
}

// The ride's JSON is built from the first section's scenario and seconds, and from the first file
// ridden.
nlohmann::json document(const std::vector<RiddenScenario>& sections) {
    const RiddenScenario& ridden = sections.front();
    return rideDocument(ridden.scenario, ridden.seconds, ridden.files.front());
}

}  // namespace

int rideCommand(const RideRequest& request, std::ostream& out, std::ostream& err) {
    // Both null members mean that ride refuses no ride and never picks scenarios itself: the
    // --scenario option always has a value, its default when none is given.
    const RideCommandParts parts{commandName("ride"), nullptr, nullptr, document, printText};
    // Exactly one settings path is passed, and it may be empty, which stands for the default file.
    // csv and trace are given through because only ride offers them.
    return rideAndReport(parts, request, {request.ini}, request.csv, request.trace, out, err);
}

// The static is built on the first call, and every later call returns the same object.
const Command& rideDeclaration() {
    static const Command command = {
        .name = "ride",
        .summary = "run the plug-in's code through a scenario in a simulated world",
        .description = {
            paragraph(
                "Runs the plug-in's own code, frame by frame, in a small simulated world: a row "
                "boat on flat water, its rider and two paddles. The scenario holds the controls "
                "and boards or leaves the boat; the plug-in plays its clips and pushes the boat "
                "as it would in the game. First it checks the settings as '" +
                commandName("ini") +
                "' does and prints its warnings on stderr. Then it prints a line per second "
                "(time, clip on the rider, maneuver, speed, heading, stamina, pushes in that "
                "second) and a summary: the ride's totals, and per maneuver, " +
                std::string(maneuverOrderNote) + ", " + measuresInWords +
                ". Speeds are along the bow, negative backwards; turns are + to the right."),
            paragraph(std::string(physicsNote)),
        },
        .scenarioFormat = true,
        .exits = {
            {std::to_string(exitOk), "done"},
            {std::to_string(exitWarnings),
             "an output file could not be written (or, with " + options().strict.name +
                 ", the settings have warnings)"},
            {std::to_string(exitUsage),
             "a bad option, an unknown scenario, or a file that cannot be read or parsed"},
        },
        .commandLine = [] {
            // The options hold pointers into the request, and the run lambda copies the
            // shared_ptr. The request therefore outlives this lambda for as long as the returned
            // CommandLine is kept.
            auto request = std::make_shared<RideRequest>();
            const Options& o = options();
            CommandLine line;
            line.options.push_back({&o.ini, &request->ini, "settings to ride with",
                                    o.ini.defaultValue + ", else the shipped one"});
            // These are the options ride shares with compare, bound to the same request. They come
            // after --ini and before --csv and --trace, so help lists them in that order.
            for (OptionUse& use : rideAndCompareUses(*request, {}))
                line.options.push_back(std::move(use));
            line.options.push_back({&o.csv, &request->csv});
            line.options.push_back({&o.trace, &request->trace});
            // The request is captured by value (the shared_ptr), so parsing fills the object that
            // rideCommand later reads.
            line.run = [request](std::ostream& out, std::ostream& err) {
                return rideCommand(*request, out, err);
            };
            return line;
        },
    };
    return command;
}

}  // namespace oarlumeSim
