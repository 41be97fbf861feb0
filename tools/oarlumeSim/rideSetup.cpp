// What ride and compare do alike before and during a ride: load, inspect, warn, ride.
// Takes a scenario name and settings paths; gives ridden files, or messages on err.
#include "tools/oarlumeSim/rideSetup.h"

#include <chrono>
#include <cstdio>
#include <sstream>

#include "tools/oarlumeSim/commands.h"
#include "tools/oarlumeSim/htmlReport.h"
#include "tools/oarlumeSim/userFiles.h"
#include "tools/oarlumeSim/userText.h"

#ifndef OARLUME_SOURCE_DIR
// Without a build-supplied source folder, defaultIniPath's second candidate becomes
// "./Oarlume.ini", the same file as its first, so in effect only the working folder is searched.
#define OARLUME_SOURCE_DIR "."
#endif

namespace oarlumeSim {

namespace {

// Where a ride without a settings file looks for one: a folder nobody makes.
constexpr const char* missingIniPath = "oarlume-sim-no-settings/Oarlume.ini";

}  // namespace

// Candidates are tried in order, working folder first, and one is taken only when inputProblem
// finds nothing wrong with it under iniFileLimit, so an unreadable or oversized file is passed
// over rather than chosen.
std::string defaultIniPath() {
    for (const std::string& candidate :
         {std::string("Oarlume.ini"), std::string(OARLUME_SOURCE_DIR) + "/Oarlume.ini"})
        if (inputProblem(candidate, iniFileLimit).empty()) return candidate;
    return "";
}

// Prefixes loadScenario's message with the command name, as in "ride: ...", and returns false;
// loadScenario only assigns scenario on success.
bool loadScenarioFor(const std::string& command, const std::string& nameOrFile,
                     Scenario& scenario, std::ostream& err) {
    std::string problem;
    if (loadScenario(nameOrFile, scenario, problem)) return true;
    err << command << ": " << problem << "\n";
    return false;
}

// A scenario with 'ini missing' ignores the ini argument: it inspects a path nobody creates and
// then clears path and warnings, so inputsOf lists no ini file and printWarnings stays silent
// about the absent file.
bool prepareFile(const std::string& command, const Scenario& scenario, const std::string& ini,
                 RiddenFile& file, std::ostream& err) {
    if (scenario.iniMissing) {
        file.label = "none";
        file.ini = inspectIni(missingIniPath);
        file.ini.path.clear();
        file.ini.warnings.clear();
        return true;
    }
    // An empty ini argument means none was given on the command line; an empty defaultIniPath
    // result means neither candidate was readable.
    std::string path = ini.empty() ? defaultIniPath() : ini;
    if (path.empty()) {
        err << command << ": no Oarlume.ini in this folder nor at " << printable(OARLUME_SOURCE_DIR)
            << "; name one with --ini FILE\n";
        return false;
    }
    // Needed for an explicitly named path, which nothing has checked yet; a defaultIniPath result
    // passes again here.
    if (std::string problem = inputProblem(path, iniFileLimit); !problem.empty()) {
        err << command << ": cannot read the ini file " << quotedText(path) << ": " << problem
            << "\n";
        return false;
    }
    file.label = path;
    file.ini = inspectIni(path);
    return true;
}

void printWarnings(const RiddenFile& file, std::ostream& err) {
    for (const IniWarning& warning : file.ini.warnings) err << "warning: " << warning.text << "\n";
}

void printScenarioWarnings(const Scenario& scenario, double seconds, std::ostream& err) {
    for (const std::string& warning : scenarioWarnings(scenario, seconds))
        err << "warning: " << warning << "\n";
}

// Built-in scenarios have no file, and a missing-ini ride has an empty path, so neither is listed
// for checkFiles to compare against the outputs.
std::vector<NamedPath> inputsOf(const Scenario& scenario, const std::vector<RiddenFile>& files) {
    std::vector<NamedPath> inputs;
    if (scenario.fromFile) inputs.push_back({scenario.name, "the scenario file"});
    for (const RiddenFile& file : files)
        if (!file.ini.path.empty()) inputs.push_back({file.ini.path, "the ini file"});
    return inputs;
}

bool checkFiles(const std::string& command, const std::vector<NamedPath>& inputs,
                const std::vector<NamedPath>& outputs, std::ostream& err) {
    std::string problem = sameFileProblem(inputs, outputs);
    if (problem.empty()) return true;
    err << command << ": " << problem << "\n";
    return false;
}

// Each picture is drawn at most once even when both its own stream and the HTML report want it;
// the HTML report always receives both strings.
void writePictures(const std::vector<RunView>& runs, const std::string& title,
                   const nlohmann::json& document, std::ostream* svg, std::ostream* plot,
                   std::ostream* html) {
    std::ostringstream track, timePlot;
    if (svg != nullptr || html != nullptr) writeTrackSvg(runs, title, track);
    if (plot != nullptr || html != nullptr) writePlotSvg(runs, title, timePlot);
    if (svg != nullptr) *svg << track.str();
    if (plot != nullptr) *plot << timePlot.str();
    if (html != nullptr) writeHtmlReport(document, track.str(), timePlot.str(), *html);
}

// A positive seconds value from the command line wins; zero or less falls back to the scenario,
// e.g. 0 with the tour scenario gives its 'seconds 132'.
double rideLength(const Scenario& scenario, double seconds) {
    return seconds > 0.0 ? seconds : scenarioLength(scenario);
}

// The result replaces file.ride; a non-null trace is handed to runRide through RideOptions.
void rideFile(const std::string& command, const Scenario& scenario, double seconds,
              RiddenFile& file, std::ostream* trace, std::ostream& err) {
    RideOptions options;
    options.seconds = seconds;
    options.trace = trace;
    // Progress only once a ride has taken a few seconds of wall time, then once a second.
    using Clock = std::chrono::steady_clock;
    Clock::time_point began = Clock::now(), lastReport = began;
    bool reported = false;
    // The callback captures locals by reference, so it is valid only during the runRide call
    // below. A ride done within 3 s of wall time prints nothing, not even "done"; a 10 s one
    // prints from about 3 s on, at most once a second.
    options.onProgress = [&](double done, double total) {
        Clock::time_point now = Clock::now();
        if (now - began < std::chrono::seconds(3) || now - lastReport < std::chrono::seconds(1))
            return;
        lastReport = now;
        reported = true;
        char line[96];
        std::snprintf(line, sizeof line, ": %.0f of %.0f s simulated\n", done, total);
        err << command << line << std::flush;
    };
    file.ride = runRide(scenario, file.ini.settings, options);
    // "done" closes only a progress report that actually began.
    if (reported) err << command << ": done\n";
}

}  // namespace oarlumeSim
