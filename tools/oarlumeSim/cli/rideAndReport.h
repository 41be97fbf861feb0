// What ride and compare share: the whole run from scenario to output files, and its steps.
// Takes a command's options and settings paths; gives its outputs, exit status and messages.
#pragma once
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/oarlumeSim/cli/commands.h"
#include "tools/oarlumeSim/ride/comparison.h"
#include "tools/oarlumeSim/report/drawings.h"
#include "tools/oarlumeSim/ride/scenario.h"
#include "tools/oarlumeSim/files/inputs.h"

namespace oarlumeSim {

// What ride and compare do differently around the steps they share. A ride has one section;
// a compare one per scenario, several where it chose them (no scenario named).
struct RideCommandParts {
    std::string command;  // opens every message ("oarlume-sim ride")
    // A ride the command will not take (this scenario, so many seconds for so many files),
    // told on err; null: it takes every one.
    bool (*refuses)(const Scenario& scenario, double seconds, std::size_t files, std::ostream& err);
    // The scenarios to ride when none is named, from the files inspected; null: one is always
    // named (the option's default).
    std::vector<ChosenScenario> (*choose)(const std::vector<RiddenFile>& files);
    std::function<nlohmann::json(const std::vector<RiddenScenario>& sections)> document;
    std::function<void(const std::vector<RiddenScenario>& sections, std::ostream& out)> printText;
};

// Loads the scenario, inspects each settings file (empty: the default one), checks and opens
// the outputs, rides, prints the text or the JSON document and writes the files asked for.
// csv and trace are the first file's (only ride offers them). Gives the command's exit status.
int rideAndReport(const RideCommandParts& parts, const RideAndCompareOptions& options,
                  const std::vector<std::string>& inis, const std::string& csv,
                  const std::string& trace, std::ostream& out, std::ostream& err);

// command opens every message ("oarlume-sim ride").
bool loadScenarioFor(const std::string& command, const std::string& nameOrFile,
                     Scenario& scenario, std::ostream& err);

// The file to ride with: ini as given, or, when empty, the default one. Inspected as the
// plug-in would read it; false with a message when it cannot be read.
bool prepareFile(const std::string& command, const Scenario& scenario, const std::string& ini,
                 RiddenFile& file, std::ostream& err);

// The shipped settings built into the program, inspected as a file of them would be: what the
// players' build uses where it finds no Oarlume.ini.
IniInspection builtInSettings();
// How reports name them.
std::string builtInLabel();

// The inspection's warnings, "warning: ..." one a line.
void printWarnings(const RiddenFile& file, std::ostream& err);

// The scenario's warnings for a ride of this length, "warning: ..." one a line.
void printScenarioWarnings(const Scenario& scenario, double seconds, std::ostream& err);

// The files a ride reads: the settings files, and the scenario when it is a file.
std::vector<NamedPath> inputsOf(const Scenario& scenario, const std::vector<RiddenFile>& files);

// Whether every output is a file of its own, apart from the inputs and from each other; when
// not, false with a message.
bool checkFiles(const std::string& command, const std::vector<NamedPath>& inputs,
                const std::vector<NamedPath>& outputs, std::ostream& err);

// Rides the file's settings through the scenario; progress on err once it takes a while.
void rideFile(const std::string& command, const Scenario& scenario, double seconds,
              RiddenFile& file, std::ostream* trace, std::ostream& err);

// The track, the time plot and the HTML page of the document, into those of the streams that
// are there (null: not asked for). The track and the plot files draw the first section; the
// page every section's.
void writePictures(const std::vector<RiddenScenario>& sections, const std::string& command,
                   const nlohmann::json& document, std::ostream* svg, std::ostream* plot,
                   std::ostream* html);

}  // namespace oarlumeSim
