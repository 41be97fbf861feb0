// What ride and compare do alike: load, inspect, warn, open the outputs, ride, report.
// Takes a command's options and settings paths; gives its outputs, exit status and messages.
#include "tools/oarlumeSim/cli/rideAndReport.h"

#include <chrono>
#include <cstdio>
#include <sstream>
#include <string_view>

#include "tools/oarlumeSim/cli/commandLine.h"
#include "tools/oarlumeSim/cli/commands.h"
#include "tools/oarlumeSim/report/htmlReport.h"
#include "tools/oarlumeSim/files/outputs.h"
#include "tools/oarlumeSim/report/csv.h"
#include "tools/oarlumeSim/report/textReport.h"
#include "tools/oarlumeSim/report/jsonDocument.h"
#include "tools/oarlumeSim/files/desktop.h"
#include "tools/oarlumeSim/files/inputs.h"
#include "tools/oarlumeSim/serve/embeddedFiles.h"
#include "tools/oarlumeSim/text/program.h"
#include "tools/oarlumeSim/text/userText.h"

namespace oarlumeSim {

namespace {

// Where a ride without a settings file looks for one: a folder nobody makes.
constexpr const char* missingIniPath = "oarlume-sim-no-settings/Oarlume.ini";

// The source tree the Linux tools were built from, where the shipped Oarlume.ini lies. The
// players' build has none (no build path goes into what players get): the shipped settings
// are built into it instead.
#ifdef OARLUME_SOURCE_DIR
constexpr std::string_view sourceTree = OARLUME_SOURCE_DIR;
#else
// Empty when no source tree was built in. prepareFile then falls back to the built-in settings,
// and defaultIniPath skips that candidate.
constexpr std::string_view sourceTree;
#endif


// A file the command may write: its path (empty: not asked for) and what names it in
// messages ("SVG": "cannot write the SVG file ...").
struct WantedOutput {
    std::string path;
    const char* what;
};
// The indexes of wanted and of the streams opened from it. Both are built in this order, so the
// lists in rideAndReport must keep it.
enum WantedIndex { svgOutput, plotOutput, htmlOutput, csvOutput, traceOutput };

// The settings files inspected, every output checked apart from them and from each other;
// false with a message when any step fails.
bool prepareFiles(const RideCommandParts& parts, const Scenario& scenario,
                  const std::vector<std::string>& inis, const std::vector<WantedOutput>& wanted,
                  std::vector<RiddenFile>& files, std::ostream& err) {
    // Stops at the first file that fails; that file's message is already on err.
    files.resize(inis.size());
    for (std::size_t i = 0; i < files.size(); ++i)
        if (!prepareFile(parts.command, scenario, inis[i], files[i], err)) return false;
    std::vector<NamedPath> outputs;
    for (const WantedOutput& output : wanted)
        outputs.push_back({output.path, std::string("the ") + output.what + " file"});
    // Outputs are checked only after every input is known, against the scenario file and each
    // settings file the ride reads.
    return checkFiles(parts.command, inputsOf(scenario, files), outputs, err);
}

// The ridden files as the text or the JSON document on out, and in the files opened.
void report(const RideCommandParts& parts, const RideAndCompareOptions& options,
            const std::vector<RiddenScenario>& sections,
            const std::vector<std::ostream*>& streams, std::ostream& out) {
    nlohmann::json document;
    // The document is built only for JSON or the HTML page. Otherwise a null document goes to
    // writePictures, which writes the page only when there is one.
    if (options.json || streams[htmlOutput] != nullptr) document = parts.document(sections);
    if (options.json)
        out << documentText(document) << "\n";
    else
        parts.printText(sections, out);
    writePictures(sections, parts.command, document, streams[svgOutput], streams[plotOutput],
                  streams[htmlOutput]);
    if (streams[csvOutput] != nullptr)
        writeCsv(sections.front().files.front().ride, *streams[csvOutput]);
}

// The scenarios to ride: the one named, else those the command chooses for the files.
bool scenariosToRide(const RideCommandParts& parts, const Scenario& named,
                     const std::vector<RiddenFile>& files, std::vector<RiddenScenario>& sections,
                     std::ostream& err) {
    // A command without a chooser, or one with a scenario named, rides that one scenario. Its
    // seconds stay 0 until rideAndReport sets them.
    if (parts.choose == nullptr || !named.name.empty()) {
        sections.push_back({named, 0.0, files, {}});
        return true;
    }
    // The chooser sees the inspected settings before any ride, since it picks scenarios by which
    // keys differ.
    for (const ChosenScenario& chosen : parts.choose(files)) {
        RiddenScenario& section = sections.emplace_back();
        // A failed load leaves the sections filled so far, but the caller stops on false.
        if (!loadScenarioFor(parts.command, chosen.name, section.scenario, err)) return false;
        section.files = files;
        section.isolates = chosen.isolates;
    }
    return true;
}

}  // namespace

std::string besideProgram(const std::string& name) {
    const std::string path = os::besideProgram(name);
    // Falls back to the bare name, which is then looked up in the current folder.
    return path.empty() ? name : path;
}

std::string defaultIniPath() {
    const std::string& name = options().ini.defaultValue;
    // Tried in order: beside the program (players' build only), then the current folder, then the
    // source tree. The first file that would be read within iniFileLimit wins.
    std::vector<std::string> candidates = {name};
    if (playersBuild) candidates.insert(candidates.begin(), besideProgram(name));
    if (!sourceTree.empty()) candidates.push_back(std::string(sourceTree) + "/" + name);
    for (const std::string& candidate : candidates)
        if (inputProblem(candidate, iniFileLimit).empty()) return candidate;
    // Empty: no candidate can be read.
    return "";
}

std::string defaultIniText(bool orShipped) {
    const std::string& name = options().ini.defaultValue;
    const std::string program = std::string(programName) + ".exe";
    // Outside the players' build no text is given unless the shipped fallback is to be mentioned.
    if (!playersBuild) return orShipped ? name + ", else the shipped one" : "";
    return name + " beside " + program + ", else in the current folder, else " +
           (orShipped ? "the shipped settings built in" : "a new one beside " + program);
}

std::string builtInLabel() {
    return std::string("the shipped settings (built into ") + programName + ")";
}

IniInspection builtInSettings() {
    IniInspection inspection = inspectText(embeddedFile("Oarlume.ini"), builtInLabel());
    // The inspection keeps the label, but its path is cleared so no output is checked against a
    // file that does not exist.
    inspection.path.clear();  // no file: nothing to check outputs against
    return inspection;
}

int rideAndReport(const RideCommandParts& parts, const RideAndCompareOptions& options,
                  const std::vector<std::string>& inis, const std::string& csv,
                  const std::string& trace, std::ostream& out, std::ostream& err) {
    Scenario scenario;
    // With no chooser, a scenario is always loaded, from the option's value. With one and no
    // --scenario, the scenarios are chosen after the files are inspected.
    const bool named = parts.choose == nullptr || !options.scenario.empty();
    if (named && !loadScenarioFor(parts.command, options.scenario, scenario, err))
        return exitUsage;
    // Must follow WantedIndex, since report and writePictures pick streams by those indexes.
    const std::vector<WantedOutput> wanted = {{options.svg, "SVG"},
                                              {options.plot, "plot"},
                                              {options.html, "HTML"},
                                              {csv, "CSV"},
                                              {trace, "trace"}};
    std::vector<RiddenFile> files;
    if (!prepareFiles(parts, scenario, inis, wanted, files, err)) return exitUsage;
    std::vector<RiddenScenario> sections;
    if (!scenariosToRide(parts, scenario, files, sections, err)) return exitUsage;
    // Summed per file over every scenario, so refuses sees the full length one file will ride.
    double seconds = 0.0;  // of riding for each file, over every scenario
    for (RiddenScenario& section : sections) {
        section.seconds = rideLength(section.scenario, options.seconds);
        seconds += section.seconds;
    }
    // Refusal comes before any warning is printed or any output opened, so a refused run writes
    // nothing.
    if (parts.refuses != nullptr &&
        parts.refuses(sections.front().scenario, seconds, inis.size(), err))
        return exitUsage;
    for (const RiddenScenario& section : sections)
        printScenarioWarnings(section.scenario, section.seconds, err);
    bool warned = false;
    for (const RiddenFile& file : files) {
        printWarnings(file, err);
        warned = warned || !file.ini.warnings.empty();
    }

    // Outputs are opened only after every check has passed.
    OutputFiles outputs(parts.command, err);
    std::vector<std::ostream*> streams;
    for (const WantedOutput& output : wanted)
        streams.push_back(outputs.open(output.path, output.what));
    // The files opened so far are thrown away with outputs: their places keep what they held.
    if (!outputs.ok()) return exitWarnings;

    // Only the first file's ride of the first scenario is traced; every other ride gets a null
    // stream.
    for (RiddenScenario& section : sections)
        for (std::size_t i = 0; i < section.files.size(); ++i)
            rideFile(parts.command, section.scenario, section.seconds, section.files[i],
                     &section == &sections.front() && i == 0 ? streams[traceOutput] : nullptr,
                     err);
    report(parts, options, sections, streams, out);
    // Flushed before the outputs are closed, so the report is out before any message about closing
    // them.
    out.flush();
    if (!outputs.close()) return exitWarnings;
    // Warnings alone fail the run only with strict.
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
    // With no settings file in the scenario, the file is inspected from a folder nobody makes,
    // giving the settings of a missing file. Its path and warnings are cleared, so nothing is
    // checked against it and no missing-file warning is shown.
    if (scenario.iniMissing) {
        file.label = "none";
        file.ini = inspectIni(missingIniPath);
        file.ini.path.clear();
        file.ini.warnings.clear();
        return true;
    }
    std::string path = ini.empty() ? defaultIniPath() : ini;
    // No file was found and there is no source tree to look in, so the shipped settings are used.
    if (path.empty() && sourceTree.empty()) {
        file.label = builtInLabel();
        file.ini = builtInSettings();
        return true;
    }
    // Reached only when a source tree exists and it has no Oarlume.ini either.
    if (path.empty()) {
        err << command << ": no Oarlume.ini in this folder nor at " << printablePath(sourceTree)
            << "; name one with --ini FILE\n";
        return false;
    }
    // The file must first be readable within the size limit, and then be a file the plug-in would
    // read.
    if (std::string problem = inputProblem(path, iniFileLimit); !problem.empty()) {
        err << command << ": cannot read the ini file " << quotedPath(path) << ": " << problem
            << "\n";
        return false;
    }
    if (std::string problem = pluginPathProblem(path); !problem.empty()) {
        err << command << ": the ini file " << quotedPath(path) << ": " << problem << "\n";
        return false;
    }
    file.label = path;
    file.ini = inspectIni(path);
    return true;
}

void printWarnings(const RiddenFile& file, std::ostream& err) {
    for (const IniWarning& warning : file.ini.warnings) err << "warning: " << warning.text << "\n";
    if (std::string more = moreWarningsText(file.ini); !more.empty())
        err << "warning: " << more << "\n";
}

void printScenarioWarnings(const Scenario& scenario, double seconds, std::ostream& err) {
    for (const std::string& warning : scenarioWarnings(scenario, seconds))
        err << "warning: " << warning << "\n";
}

std::vector<NamedPath> inputsOf(const Scenario& scenario, const std::vector<RiddenFile>& files) {
    std::vector<NamedPath> inputs;
    // Only a scenario read from a file, and only settings with a path, are inputs an output could
    // overwrite.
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

void writePictures(const std::vector<RiddenScenario>& sections, const std::string& command,
                   const nlohmann::json& document, std::ostream* svg, std::ostream* plot,
                   std::ostream* html) {
    std::vector<ReportDrawings> drawings;
    for (const RiddenScenario& section : sections) {
        const bool first = &section == &sections.front();
        // Only the first scenario goes to the separate SVG and plot files. The HTML page takes a
        // drawing for every scenario.
        const bool forFile = first && (svg != nullptr || plot != nullptr);
        // After the first scenario, or at once when nothing is wanted, the loop stops unless the
        // page needs more.
        if (!forFile && html == nullptr) break;
        std::vector<RunView> runs;
        for (const RiddenFile& file : section.files) runs.push_back({file.label, &file.ride});
        const std::string title = command + ": " + section.scenario.name;
        // Drawn into strings first so the same drawing can go both to its file and into the page.
        std::ostringstream track, timePlot, aligned;
        if ((first && svg != nullptr) || html != nullptr) writeTrackSvg(runs, title, track);
        if ((first && plot != nullptr) || html != nullptr) writePlotSvg(runs, title, timePlot);
        if (html != nullptr) writeAlignedSvg(runs, title, aligned);
        if (first && svg != nullptr) *svg << track.str();
        if (first && plot != nullptr) *plot << timePlot.str();
        // One entry per scenario drawn. It is used only when the HTML page is written.
        drawings.push_back({track.str(), timePlot.str(), aligned.str()});
    }
    if (html != nullptr) writeHtmlReport(document, drawings, *html);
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
        // Silent for the first 3 s of wall time, then at most one line a second. A short ride
        // prints nothing, not even "done".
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
