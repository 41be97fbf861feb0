// What ride and compare do alike: load, inspect, warn, open the outputs, ride, report.
// Takes a command's options and settings paths; gives its outputs, exit status and messages.
#include "tools/oarlumeSim/cli/rideAndReport.h"

#include <chrono>
#include <cstdio>
#include <sstream>

#include "tools/oarlumeSim/cli/commandLine.h"
#include "tools/oarlumeSim/cli/commands.h"
#include "tools/oarlumeSim/report/htmlReport.h"
#include "tools/oarlumeSim/files/outputs.h"
#include "tools/oarlumeSim/report/csv.h"
#include "tools/oarlumeSim/report/textReport.h"
#include "tools/oarlumeSim/report/jsonDocument.h"
#include "tools/oarlumeSim/files/inputs.h"
#include "tools/oarlumeSim/text/userText.h"

#ifndef OARLUME_SOURCE_DIR
#define OARLUME_SOURCE_DIR "."
#endif

namespace oarlumeSim {

namespace {

// Where a ride without a settings file looks for one: a folder nobody makes.
constexpr const char* missingIniPath = "oarlume-sim-no-settings/Oarlume.ini";

// A file the command may write: its path (empty: not asked for) and what names it in
// messages ("SVG": "cannot write the SVG file ...").
struct WantedOutput {
    std::string path;
    const char* what;
};
enum WantedIndex { svgOutput, plotOutput, htmlOutput, csvOutput, traceOutput };

// The settings files inspected, every output checked apart from them and from each other;
// false with a message when any step fails.
bool prepareFiles(const RideCommandParts& parts, const Scenario& scenario,
                  const std::vector<std::string>& inis, const std::vector<WantedOutput>& wanted,
                  std::vector<RiddenFile>& files, std::ostream& err) {
    files.resize(inis.size());
    for (std::size_t i = 0; i < files.size(); ++i)
        if (!prepareFile(parts.command, scenario, inis[i], files[i], err)) return false;
    std::vector<NamedPath> outputs;
    for (const WantedOutput& output : wanted)
        outputs.push_back({output.path, std::string("the ") + output.what + " file"});
    return checkFiles(parts.command, inputsOf(scenario, files), outputs, err);
}

// The ridden files as the text or the JSON document on out, and in the files opened.
void report(const RideCommandParts& parts, const RideAndCompareOptions& options,
            const Scenario& scenario, double seconds, const std::vector<RiddenFile>& files,
            const std::vector<std::ostream*>& streams, std::ostream& out) {
    nlohmann::json document;
    if (options.json || streams[htmlOutput] != nullptr)
        document = parts.document(scenario, seconds, files);
    if (options.json)
        out << documentText(document) << "\n";
    else
        parts.printText(scenario, files, out);
    std::vector<RunView> runs;
    for (const RiddenFile& file : files) runs.push_back({file.label, &file.ride});
    writePictures(runs, std::string(parts.command) + ": " + scenario.name, document,
                  streams[svgOutput], streams[plotOutput], streams[htmlOutput]);
    if (streams[csvOutput] != nullptr) writeCsv(files.front().ride, *streams[csvOutput]);
}

}  // namespace

std::string defaultIniPath() {
    for (const std::string& candidate :
         {options().ini.defaultValue, std::string(OARLUME_SOURCE_DIR) + "/Oarlume.ini"})
        if (inputProblem(candidate, iniFileLimit).empty()) return candidate;
    return "";
}

int rideAndReport(const RideCommandParts& parts, const RideAndCompareOptions& options,
                  const std::vector<std::string>& inis, const std::string& csv,
                  const std::string& trace, std::ostream& out, std::ostream& err) {
    Scenario scenario;
    if (!loadScenarioFor(parts.command, options.scenario, scenario, err)) return exitUsage;
    if (parts.refuses != nullptr && parts.refuses(scenario, err)) return exitUsage;
    const std::vector<WantedOutput> wanted = {{options.svg, "SVG"},
                                              {options.plot, "plot"},
                                              {options.html, "HTML"},
                                              {csv, "CSV"},
                                              {trace, "trace"}};
    std::vector<RiddenFile> files;
    if (!prepareFiles(parts, scenario, inis, wanted, files, err)) return exitUsage;
    const double seconds = rideLength(scenario, options.seconds);
    printScenarioWarnings(scenario, seconds, err);
    bool warned = false;
    for (const RiddenFile& file : files) {
        printWarnings(file, err);
        warned = warned || !file.ini.warnings.empty();
    }

    OutputFiles outputs(parts.command, err);
    std::vector<std::ostream*> streams;
    for (const WantedOutput& output : wanted)
        streams.push_back(outputs.open(output.path, output.what));
    // The files opened so far are thrown away with outputs: their places keep what they held.
    if (!outputs.ok()) return exitWarnings;

    for (std::size_t i = 0; i < files.size(); ++i)
        rideFile(parts.command, scenario, seconds, files[i],
                 i == 0 ? streams[traceOutput] : nullptr, err);
    report(parts, options, scenario, seconds, files, streams, out);
    out.flush();
    if (!outputs.close()) return exitWarnings;
    return options.strict && warned ? exitWarnings : exitOk;
}

bool loadScenarioFor(const std::string& command, const std::string& nameOrFile,
                     Scenario& scenario, std::ostream& err) {
    std::string problem;
    if (loadScenario(nameOrFile, scenario, problem)) return true;
    err << command << ": " << problem << "\n";
    return false;
}

bool prepareFile(const std::string& command, const Scenario& scenario, const std::string& ini,
                 RiddenFile& file, std::ostream& err) {
    if (scenario.iniMissing) {
        file.label = "none";
        file.ini = inspectIni(missingIniPath);
        file.ini.path.clear();
        file.ini.warnings.clear();
        return true;
    }
    std::string path = ini.empty() ? defaultIniPath() : ini;
    if (path.empty()) {
        err << command << ": no Oarlume.ini in this folder nor at " << printable(OARLUME_SOURCE_DIR)
            << "; name one with --ini FILE\n";
        return false;
    }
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

void rideFile(const std::string& command, const Scenario& scenario, double seconds,
              RiddenFile& file, std::ostream* trace, std::ostream& err) {
    RideOptions options;
    options.seconds = seconds;
    options.trace = trace;
    // Progress only once a ride has taken a few seconds of wall time, then once a second.
    using Clock = std::chrono::steady_clock;
    Clock::time_point began = Clock::now(), lastReport = began;
    bool reported = false;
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
    if (reported) err << command << ": done\n";
}

}  // namespace oarlumeSim
