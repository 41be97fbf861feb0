// oarlume-sim ride: options, the settings file, the scenario, the ride and its outputs.
// Takes command-line words; gives the table and summary on out, problems on err, files.
#include "tools/oarlumeSim/rideCommand.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include "settings/rowingSettings.h"
#include "tools/oarlumeSim/commands.h"
#include "tools/oarlumeSim/drawings.h"
#include "tools/oarlumeSim/report.h"
#include "tools/oarlumeSim/ride.h"
#include "tools/oarlumeSim/scenario.h"

#ifndef OARLUME_SOURCE_DIR
// Without a build-supplied source folder, the second default candidate becomes ./Oarlume.ini.
#define OARLUME_SOURCE_DIR "."
#endif

namespace oarlumeSim {

namespace {

// Prefixes every message written to err, including the progress lines.
constexpr const char* command = "oarlume-sim ride";

// Empty strings mean the option was not given. The seconds value stays 0 unless --seconds is
// given, because parsing rejects 0 as a value.
struct Options {
    std::string ini;
    std::string scenario = "tour";
    std::string svg;
    std::string csv;
    std::string trace;
    double seconds = 0.0;
    bool help = false;
};

// A directory can open as a stream on some systems, so it is refused first; errors from the
// directory check are ignored and count as not a directory.
bool fileReadable(const std::string& path) {
    std::error_code ignored;
    if (std::filesystem::is_directory(path, ignored)) return false;
    std::ifstream file(path, std::ios::binary);
    return static_cast<bool>(file);
}

// Returns the usage status, so callers can write return usage(...) in one step.
int usage(std::ostream& err, const std::string& problem) {
    err << command << ": " << problem << " (see " << command << " --help)\n";
    return rideUsageError;
}

// Returns rideOk, or the status to exit with after a message on err.
int parseOptions(const std::vector<std::string>& args, Options& options, std::ostream& err) {
    // --help or -h ends parsing at once and ignores later words, but a bad word before it still
    // fails first.
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string word = args[i];
        if (word == "--help" || word == "-h") {
            options.help = true;
            return rideOk;
        }
        // No positional arguments are taken: every word must begin with "--".
        if (word.rfind("--", 0) != 0) return usage(err, "unexpected argument '" + word + "'");
        std::string name = word, value;
        bool inlineValue = false;
        // Splits at the first '=', so "--ini=a=b" names the file "a=b".
        if (std::size_t equals = word.find('='); equals != std::string::npos) {
            name = word.substr(0, equals);
            value = word.substr(equals + 1);
            inlineValue = true;
        }
        std::string* target = nullptr;
        if (name == "--ini") target = &options.ini;
        else if (name == "--scenario") target = &options.scenario;
        else if (name == "--svg") target = &options.svg;
        else if (name == "--csv") target = &options.csv;
        else if (name == "--trace") target = &options.trace;
        else if (name != "--seconds") return usage(err, "unknown option '" + name + "'");
        if (!inlineValue) {
            // The next word is taken as the value even if it looks like an option: "--ini --csv"
            // sets the ini path to "--csv".
            if (i + 1 >= args.size()) return usage(err, "option '" + name + "' needs a value");
            value = args[++i];
        }
        // An empty value, as in "--ini=", is refused like a missing one.
        if (value.empty()) return usage(err, "option '" + name + "' needs a value");
        // A repeated option keeps its last value.
        if (target != nullptr) {
            *target = value;
            continue;
        }
        char* end = nullptr;
        // strtod must consume the whole word, so "5s" is refused while "1e3" gives 1000. NaN and
        // infinity are refused, and only values above 0 up to 3600 pass.
        double seconds = std::strtod(value.c_str(), &end);
        if (end != value.c_str() + value.size() || !std::isfinite(seconds) || seconds <= 0.0 ||
            seconds > 3600.0)
            return usage(err, "--seconds takes a number of seconds above 0 and at most 3600, "
                              "not '" + value + "'");
        options.seconds = seconds;
    }
    return rideOk;
}

// Opens path for writing, or says why not.
bool openOutput(const std::string& path, const char* what, std::unique_ptr<std::ofstream>& file,
                std::ostream& err) {
    // An option that was not given leaves the pointer null, and closeOutput later skips it.
    if (path.empty()) return true;
    // Truncates at open, so an existing file is emptied even if the ride later stops early.
    file = std::make_unique<std::ofstream>(path, std::ios::binary | std::ios::trunc);
    if (*file) return true;
    err << command << ": cannot write the " << what << " file '" << path << "'\n";
    return false;
}

bool closeOutput(const std::string& path, const char* what, std::unique_ptr<std::ofstream>& file,
                 std::ostream& err) {
    // close flushes the buffer, so write errors that were held in it show up as fail() here.
    if (!file) return true;
    file->close();
    if (!file->fail()) return true;
    err << command << ": writing the " << what << " file '" << path << "' failed\n";
    return false;
}

}  // namespace

// The current folder is tried before the source folder; an empty result means neither file was
// readable.
std::string defaultIniPath() {
    for (const std::string& candidate :
         {std::string("Oarlume.ini"), std::string(OARLUME_SOURCE_DIR) + "/Oarlume.ini"})
        if (fileReadable(candidate)) return candidate;
    return "";
}

int rideCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Options options;
    // --help is acted on only after parsing succeeds.
    if (int status = parseOptions(args, options, err); status != rideOk) return status;
    if (options.help) {
        out << rideHelpText();
        return rideOk;
    }

    Scenario scenario;
    std::string problem;
    // The scenario is loaded first because its iniMissing flag decides whether a settings file is
    // needed at all.
    if (!loadScenario(options.scenario, scenario, problem)) {
        err << command << ": " << problem << "\n";
        return rideUsageError;
    }

    std::string ini;
    std::string iniShown = "none (the scenario rides without a settings file: every force is 0)";
    if (!scenario.iniMissing) {
        ini = options.ini.empty() ? defaultIniPath() : options.ini;
        if (ini.empty()) {
            err << command << ": no Oarlume.ini in this folder nor at " << OARLUME_SOURCE_DIR
                << "; name one with --ini FILE\n";
            return rideUsageError;
        }
        // Catches an unreadable --ini path; a default path has already passed the same check in
        // defaultIniPath.
        if (!fileReadable(ini)) {
            err << command << ": cannot read the ini file '" << ini << "'\n";
            return rideUsageError;
        }
        iniShown = ini;
    }
    RowingSettings settings = settingsForRide(scenario, ini);

    std::unique_ptr<std::ofstream> svg, csv, trace;
    // All outputs are opened before the ride so a bad path fails fast. Because of the ||, a failed
    // SVG open stops the CSV and trace from being opened.
    if (!openOutput(options.svg, "SVG", svg, err) || !openOutput(options.csv, "CSV", csv, err) ||
        !openOutput(options.trace, "trace", trace, err))
        return rideOutputFailed;

    RideOptions rideOptions;
    rideOptions.seconds = options.seconds;
    // Null when no --trace was given.
    rideOptions.trace = trace.get();
    // Progress only once a ride has taken a few seconds of wall time, then once a second.
    using Clock = std::chrono::steady_clock;
    Clock::time_point began = Clock::now(), lastReport = began;
    bool reported = false;
    // Captures by reference the clock state that lives through runRide. Nothing prints at 2.5 s of
    // wall time; a line prints at 3.2 s, and the next no earlier than 4.2 s.
    rideOptions.onProgress = [&](double done, double total) {
        Clock::time_point now = Clock::now();
        if (now - began < std::chrono::seconds(3) || now - lastReport < std::chrono::seconds(1))
            return;
        lastReport = now;
        reported = true;
        // snprintf cuts off anything past the 96-byte buffer.
        char line[96];
        std::snprintf(line, sizeof line, "%s: %.0f of %.0f s simulated\n", command, done, total);
        err << line << std::flush;
    };

    out << "Scenario " << scenario.name;
    if (!scenario.description.empty()) out << ": " << scenario.description;
    out << "\nSettings: " << iniShown << "\n";
    out << "The world's physics is a stand-in for the game's: compare settings with one another "
           "by these numbers, not with speeds in the game.\n\n";

    RideResult ride = runRide(scenario, settings, rideOptions);
    // "done" is written only when a progress line was printed, so that line is closed off.
    if (reported) err << command << ": done\n";

    printSecondTable(ride, out);
    out << "\nSummary\n";
    printSummary(ride, out);

    // The SVG holds a single track, labelled by the settings shown.
    if (svg) writeTrackSvg({{iniShown, &ride}}, "oarlume-sim ride: " + scenario.name, *svg);
    if (csv) writeCsv(ride, *csv);
    // The && stops at the first failed close; the later files still close when their pointers are
    // destroyed, but with no message.
    bool written = closeOutput(options.svg, "SVG", svg, err) &&
                   closeOutput(options.csv, "CSV", csv, err) &&
                   closeOutput(options.trace, "trace", trace, err);
    out.flush();
    return written ? rideOk : rideOutputFailed;
}

}  // namespace oarlumeSim

namespace oarlumeSim {

std::string rideHelpText() {
    std::string text =
        "usage: oarlume-sim ride [--ini FILE] [--scenario NAME|FILE] [--svg FILE] [--csv FILE]\n"
        "                        [--seconds N] [--trace FILE]\n"
        "\n"
        "Runs the plug-in's own code, frame by frame, in a small simulated world: a row boat on\n"
        "flat water, its rider and two paddles. The scenario holds the controls and boards or\n"
        "leaves the boat; the plug-in plays its clips and pushes the boat as it would in the game.\n"
        "Prints a line per second (time, clip on the rider, maneuver, speed, heading, stamina,\n"
        "pushes in that second) and a summary (distance, top speed, stamina spent, and per\n"
        "maneuver its time, distance and turn).\n"
        "\n"
        "The world's physics is a stand-in for the game's: its numbers are for comparing one set\n"
        "of settings with another, not a promise of speeds in the game.\n"
        "\n"
        "Options:\n"
        "  --ini FILE        settings to ride with (default: ./Oarlume.ini, else the shipped one)\n"
        "  --scenario NAME|FILE  a built-in scenario (default tour) or a scenario file\n"
        "  --svg FILE        write the track seen from above, coloured by maneuver\n"
        "  --csv FILE        write one line per 16 ms frame\n"
        "  --seconds N       ride N seconds of game time instead of the scenario's length\n"
        "  --trace FILE      write every native call and wait the plug-in made, frame by frame\n"
        "\n"
        "Built-in scenarios:\n";
    // Lists the built-in scenarios from builtinScenarios(), so the help follows that list; names
    // are padded to 12 columns and a line is cut at 160 bytes.
    for (const BuiltinScenario& builtin : builtinScenarios()) {
        char line[160];
        std::snprintf(line, sizeof line, "  %-12s %s\n", builtin.name, builtin.description);
        text += line;
    }
    text +=
        "\n"
        "A scenario file is a timeline, one event per line, '#' starts a comment:\n"
        "  seconds 60                      how long the ride lasts (default: last event + 5)\n"
        "  ini missing                     ride as if there were no Oarlume.ini\n"
        "  at 0.5 board [MODEL]            into the boat; MODEL a hash such as 0x9FD6BA58\n"
        "                                  (the default) or 'other', a model not supported\n"
        "  at 4 hold CONTROL [CONTROL...]  hold controls from then on\n"
        "  at 9 release CONTROL... | all   let them go\n"
        "  at 20 gate state on|off         the ped-state gate closed (on) or open (off)\n"
        "  at 20 gate vehicle on|off       the ped-vehicle gate closed or open\n"
        "  at 30 leave                     step out of the boat\n"
        "CONTROL is one of the names the plug-in tests:\n";
    // Lists the controls from knownControls() in the same way.
    for (const std::string& control : knownControls()) text += "  " + control + "\n";
    text +=
        "The fast and cruise paces start only above 5 m/s, so switch to them from forward\n"
        "rowing; a turn brakes from 2.1 m/s up and sculls below.\n"
        "\n"
        "Exit status: 0 done, 1 an output file could not be written, 2 a bad option, an\n"
        "unknown scenario, or a file that cannot be read or parsed.\n";
    return text;
}

}  // namespace oarlumeSim

void printRideHelp() {
    std::fputs(oarlumeSim::rideHelpText().c_str(), stdout);
    std::fflush(stdout);
}

// Every argv entry becomes an option word, and words without "--" are refused, so the caller must
// pass argv starting after the command's own words.
int runRideCommand(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    return oarlumeSim::rideCommand(args, std::cout, std::cerr);
}
