// Every option of oarlume-sim's commands, declared once with its checks; the words an option's
// line in --help is made of. Takes the limits of ride/ and files/; gives the declarations.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "tools/oarlumeSim/cli/commandLine.h"
#include "tools/oarlumeSim/cli/commands.h"
#include "tools/oarlumeSim/ride/scenario.h"
#include "tools/oarlumeSim/text/format.h"
#include "tools/oarlumeSim/text/program.h"
#include "tools/oarlumeSim/text/userText.h"

namespace oarlumeSim {

namespace {

// 65535, the largest value an unsigned 16-bit port number holds.
constexpr int highestPort = std::numeric_limits<std::uint16_t>::max();

// A file or scenario name: any but an empty one.
std::string nameProblem(const std::string& text) {
    return text.empty() ? std::string("takes a name, not an empty one") : std::string();
}

// A number of seconds of game time for a ride, as --seconds takes it.
std::string secondsProblem(const std::string& text) {
    // The whole text must be a number. Examples: "12s" stops at the s and is refused; "nan" and
    // "inf" parse but fail isfinite; "0" fails value > 0.
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    // The empty test is needed because strtod consumes nothing from "", leaving end at the start,
    // which is also the end of an empty text.
    if (end == text.c_str() + text.size() && !text.empty() && std::isfinite(value) &&
        value > 0.0 && value <= longestRideSeconds)
        return "";
    return format("takes a number of seconds above 0 and at most %g, not ", longestRideSeconds) +
           quotedText(text);
}

// A port to listen on, as --port takes it.
std::string portProblem(const std::string& text) {
    // Base 10 only, so "0x50" stops at the x and is refused. "-1" fails value >= 0, and "70000"
    // exceeds highestPort.
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    if (!text.empty() && end == text.c_str() + text.size() && value >= 0 && value <= highestPort)
        return "";
    return format("takes a port from 0 to %d (0: any free one), not ", highestPort) +
           quotedText(text);
}

// An output file option: it takes a FILE value, and any non-empty name passes its check.
OptionDeclaration file(const char* name, const char* help) {
    return {name, "FILE", help, "", "", "", nameProblem};
}

// A switch: no value name, no default, and no check of a value.
OptionDeclaration flag(const char* name, const char* help) {
    return {name, "", help, "", "", "", nullptr};
}

}  // namespace

const Options& options() {
    // Built once on the first call. The fields of each declaration run: name, value name, help,
    // default value, default text, limit, and check.
    static const Options declared = {
        .ini = {"--ini", "FILE", "the settings file", "Oarlume.ini", "", "", nameProblem},
        .scenario = {"--scenario", "NAME|FILE", "a built-in scenario or a scenario file", "tour",
                     "", "", nameProblem},
        .seconds = {"--seconds", "N", "ride N seconds of game time", "", "the scenario's length",
                    format("above 0, at most %g", longestRideSeconds), secondsProblem},
        .json = flag("--json", "print the summary and the measures as JSON instead of the text"),
        .strict = flag("--strict", "exit 1 when the settings have warnings"),
        .svg = file("--svg", "write the track seen from above, coloured by maneuver"),
        .plot = file("--plot", "write speed, heading and stamina over time, maneuvers as bands"),
        .html = file("--html", "write one self-contained page: tables, track and plot"),
        .csv = file("--csv", "write one line per 16 ms frame"),
        .trace = file("--trace", "write every native call and wait the plug-in made, frame by "
                                 "frame"),
        .port = {"--port", "N", "the port to listen on", "8765", "",
                 format("0 to %d, 0: any free port", highestPort), portProblem},
        .allManeuvers = flag("--all-maneuvers",
                             "show the knock-on maneuvers (no differing key feeds them) in "
                             "full, not folded into one line"),
        // Only the players' build opens a browser, and only it has this option.
        .noBrowser = flag("--no-browser", "do not open the page in the default browser"),
    };
    return declared;
}

// Exact match only: the name must be given as declared, with its dashes.
bool Given::has(const std::string& name) const {
    return std::find(options.begin(), options.end(), name) != options.end();
}

std::vector<OptionUse> rideAndCompareUses(RideAndCompareOptions& request,
                                          const RideAndCompareWords& words) {
    const Options& o = options();
    // scenario and seconds keep their generic help; the other five take the command's own words.
    return {
        {&o.scenario, &request.scenario},  {&o.seconds, &request.seconds},
        {&o.json, &request.json, words.json}, {&o.strict, &request.strict, words.strict},
        {&o.svg, &request.svg, words.svg},   {&o.plot, &request.plot, words.plot},
        {&o.html, &request.html, words.html},
    };
}

std::string optionHelp(const OptionUse& use) {
    const OptionDeclaration& option = *use.option;
    // A command's own help text replaces the option's generic one.
    std::string text = use.help.empty() ? option.help : use.help;
    // The default shown is the first non-empty of: the command's text, the option's text, and the
    // option's default value.
    std::string defaultText = !use.defaultText.empty()    ? use.defaultText
                              : !option.defaultText.empty() ? option.defaultText
                                                            : option.defaultValue;
    std::vector<std::string> notes;
    if (!option.limit.empty()) notes.push_back(option.limit);
    if (!defaultText.empty()) notes.push_back("default: " + defaultText);
    // The limit comes first, then the default, in one parenthesis separated by "; ". For example,
    // --seconds gives "ride N seconds of game time (above 0, at most …; default: the scenario's
    // length)", while a flag has neither and gets no parenthesis.
    for (std::size_t i = 0; i < notes.size(); ++i)
        text += (i == 0 ? " (" : "; ") + notes[i] + (i + 1 == notes.size() ? ")" : "");
    return text;
}

}  // namespace oarlumeSim
