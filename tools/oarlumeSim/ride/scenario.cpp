// The scenario format's parser, its help and the loading of a built-in scenario or a file.
// Takes scenario text or a file; gives a Scenario of timed world events, or a clear error.
#include "tools/oarlumeSim/ride/scenario.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <sstream>

#include "harness/catalogue.h"
#include "tools/oarlumeSim/text/format.h"
#include "tools/oarlumeSim/files/inputs.h"
#include "tools/oarlumeSim/text/userText.h"

namespace oarlumeSim {

namespace {

// The catalogue's control names, in alphabetical order for the help and error texts.
const std::vector<std::string> controls = [] {
    std::vector<std::string> names(std::begin(harness::controlNames),
                                   std::end(harness::controlNames));
    std::sort(names.begin(), names.end());
    return names;
}();

// The fastest a scenario may set the boat moving: well past what rowing reaches.
constexpr double fastestSetSpeed = 30.0;

bool parseNumber(const std::string& word, double& value) {
    if (word.empty()) return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtod(word.c_str(), &end);
    return errno == 0 && end == word.c_str() + word.size() && std::isfinite(value);
}

bool parseModel(const std::string& word, uint32_t& model) {
    if (word == "other") {
        model = simworld::otherModel;
        return true;
    }
    if (word.empty() || word[0] == '-') return false;
    char* end = nullptr;
    errno = 0;
    unsigned long long value = std::strtoull(word.c_str(), &end, 0);
    if (errno != 0 || end != word.c_str() + word.size() || value > 0xFFFFFFFFull) return false;
    model = static_cast<uint32_t>(value);
    return true;
}

bool supportedModel(uint32_t model) {
    return std::find(std::begin(simworld::supportedModels), std::end(simworld::supportedModels),
                     model) != std::end(simworld::supportedModels);
}

bool parseOnOff(const std::string& word, bool& on) {
    if (word == "on") on = true;
    else if (word == "off") on = false;
    else return false;
    return true;
}

std::string controlList() {
    std::string list;
    for (const std::string& control : controls) list += "\n  " + control;
    return list;
}

}  // namespace

std::string scenarioHelpText() {
    std::string text = "Built-in scenarios:\n";
    for (const BuiltinScenario& builtin : builtinScenarios()) {
        char line[160];
        std::snprintf(line, sizeof line, "  %-16s %s\n", builtin.name, builtin.description);
        text += line;
    }
    text +=
        "\n"
        "A scenario file is a timeline, one event per line, '#' starts a comment:\n"
        "  seconds 60                      how long the ride lasts (default: last event + 5;\n";
    text += format("                                  above 0, at most %g)\n", longestRideSeconds);
    text +=
        "  ini missing                     ride as if there were no Oarlume.ini\n"
        "  at 0.5 board [MODEL]            into the boat; MODEL a hash, 'other' for one the\n"
        "                                  plug-in does not support (default 0x9FD6BA58)\n"
        "  at 4 hold CONTROL [CONTROL...]  hold controls from then on\n"
        "  at 9 release CONTROL... | all   let them go\n"
        "  at 2 speed 4.0                  set the boat moving at 4 m/s along its heading\n";
    text += format("                                  (%g to %g; negative backwards)\n",
                   -fastestSetSpeed, fastestSetSpeed);
    text +=
        "  at 20 gate state on|off         the ped-state gate closed (on) or open (off)\n"
        "  at 20 gate vehicle on|off       the ped-vehicle gate closed or open\n"
        "  at 30 leave                     step out of the boat\n";
    text += format(
        "Times run from 0 to %g s; a scenario file is read up to %ju MiB, %zu bytes a line.\n",
        longestRideSeconds, scenarioFileLimit >> 20, scenarioLineLimit);
    text += "The boat models the plug-in supports: ";
    for (std::size_t i = 0; i < std::size(simworld::supportedModels); ++i) {
        char hash[16];
        std::snprintf(hash, sizeof hash, "0x%08X", simworld::supportedModels[i]);
        text += std::string(i > 0 ? ", " : "") + hash;
    }
    text += ".\nCONTROL is one of the names the plug-in tests:\n";
    for (const std::string& control : controls) text += "  " + control + "\n";
    text +=
        "The fast and cruise paces start only above 5 m/s, so switch to them from forward\n"
        "rowing or set the speed; a turn brakes from 2.1 m/s up and sculls below.\n";
    return text;
}

double scenarioLength(const Scenario& scenario) {
    if (scenario.seconds > 0.0) return scenario.seconds;
    double last = 0.0;
    for (const simworld::Event& event : scenario.events) last = std::max(last, event.atSeconds);
    return last + 5.0;
}

bool parseScenario(const std::string& text, const std::string& source, Scenario& out,
                   std::string& error) {
    Scenario scenario;
    scenario.name = source;
    // A UTF-8 byte-order mark, as an editor may write one, is no part of the first line.
    std::string_view body = text;
    if (body.substr(0, 3) == "\xEF\xBB\xBF") body.remove_prefix(3);
    std::istringstream lines{std::string(body)};
    std::string line;
    int lineNumber = 0;
    const std::string where = printable(source);
    auto at = [&] { return where + ":" + std::to_string(lineNumber) + ": "; };
    auto fail = [&](const std::string& what) {
        error = at() + what;
        return false;
    };
    auto addEvent = [&](const simworld::Event& event) {
        scenario.events.push_back(event);
        scenario.eventLines.push_back(lineNumber);
    };
    while (std::getline(lines, line)) {
        ++lineNumber;
        if (line.size() > scenarioLineLimit)
            return fail("the line is longer than " + std::to_string(scenarioLineLimit) +
                        " bytes; no event needs that many");
        std::string content = line.substr(0, line.find('#'));
        std::istringstream wordStream(content);
        std::vector<std::string> words;
        for (std::string word; wordStream >> word;) words.push_back(word);
        if (words.empty()) continue;

        if (words[0] == "seconds") {
            double seconds = 0.0;
            if (words.size() != 2 || !parseNumber(words[1], seconds) || seconds <= 0.0 ||
                seconds > longestRideSeconds)
                return fail(format("'seconds' takes one number of seconds, above 0 and at most %g",
                                   longestRideSeconds));
            scenario.seconds = seconds;
            continue;
        }
        if (words[0] == "ini") {
            if (words.size() != 2 || words[1] != "missing")
                return fail("the only 'ini' line is 'ini missing'");
            scenario.iniMissing = true;
            continue;
        }
        if (words[0] != "at")
            return fail("expected 'at SECONDS ...', 'seconds N' or 'ini missing', found " +
                        quotedText(words[0]));

        simworld::Event event;
        if (words.size() < 3 || !parseNumber(words[1], event.atSeconds) || event.atSeconds < 0.0 ||
            event.atSeconds > longestRideSeconds)
            return fail(format("'at' needs a time in seconds (0 to %g) and an event",
                               longestRideSeconds));
        const std::string& verb = words[2];
        std::vector<std::string> args(words.begin() + 3, words.end());

        if (verb == "hold" || verb == "release") {
            if (args.empty()) return fail(quotedText(verb) + " needs at least one control name");
            if (verb == "release" && args.size() == 1 && args[0] == "all") {
                event.kind = simworld::Event::Kind::ReleaseAll;
                addEvent(event);
                continue;
            }
            for (const std::string& control : args) {
                if (!harness::controlNamed(control))
                    return fail("unknown control " + quotedText(control) + "; the known ones are:" +
                                controlList());
                event.kind = verb == "hold" ? simworld::Event::Kind::Hold
                                            : simworld::Event::Kind::Release;
                event.control = control;
                addEvent(event);
            }
        } else if (verb == "board") {
            event.kind = simworld::Event::Kind::Board;
            if (args.size() > 1) return fail("'board' takes at most one model");
            if (args.size() == 1 && !parseModel(args[0], event.model))
                return fail(quotedText(args[0]) +
                            " is not a model: give a hash such as 0x9FD6BA58, "
                            "or 'other'");
            // 'other' asks for an unsupported boat on purpose; a hash may be a slip.
            if (args.size() == 1 && args[0] != "other" && !supportedModel(event.model))
                scenario.warnings.push_back(
                    at() + quotedText(args[0]) +
                    " is none of the three boat models the plug-in supports (see --help); in it "
                    "the plug-in does nothing");
            addEvent(event);
        } else if (verb == "leave") {
            if (!args.empty()) return fail("'leave' takes nothing after it");
            event.kind = simworld::Event::Kind::Leave;
            addEvent(event);
        } else if (verb == "gate") {
            if (args.size() != 2 || (args[0] != "state" && args[0] != "vehicle") ||
                !parseOnOff(args[1], event.on))
                return fail("expected 'gate state on|off' or 'gate vehicle on|off'");
            event.kind = args[0] == "state" ? simworld::Event::Kind::StateGate
                                            : simworld::Event::Kind::VehicleGate;
            addEvent(event);
        } else if (verb == "speed") {
            if (args.size() != 1 || !parseNumber(args[0], event.speed) ||
                std::fabs(event.speed) > fastestSetSpeed)
                return fail(format(
                    "'speed' takes one speed in m/s along the heading, from %g to %g",
                    -fastestSetSpeed, fastestSetSpeed));
            event.kind = simworld::Event::Kind::Speed;
            addEvent(event);
        } else {
            return fail("unknown event " + quotedText(verb) +
                        "; expected hold, release, board, leave, gate or speed");
        }
    }
    out = std::move(scenario);
    return true;
}

bool loadScenario(const std::string& nameOrFile, Scenario& out, std::string& error) {
    for (const BuiltinScenario& builtin : builtinScenarios()) {
        if (nameOrFile != builtin.name) continue;
        if (!parseScenario(builtin.text, builtin.name, out, error)) return false;
        out.description = builtin.description;
        return true;
    }
    std::string text, problem;
    std::error_code ignored;
    if (!std::filesystem::exists(std::filesystem::symlink_status(nameOrFile, ignored))) {
        std::string names;
        for (const BuiltinScenario& builtin : builtinScenarios())
            names += std::string(names.empty() ? "" : ", ") + builtin.name;
        error = quotedText(nameOrFile) + " is neither a built-in scenario (" + names +
                ") nor a readable file";
        return false;
    }
    if (!readInput(nameOrFile, scenarioFileLimit, text, problem)) {
        error = "cannot read the scenario file " + quotedText(nameOrFile) + ": " + problem;
        return false;
    }
    if (!parseScenario(text, nameOrFile, out, error)) return false;
    out.description = "scenario file";
    out.fromFile = true;
    return true;
}

std::vector<std::string> scenarioWarnings(const Scenario& scenario, double rideSeconds) {
    std::vector<std::string> warnings = scenario.warnings;
    for (std::size_t i = 0; i < scenario.events.size(); ++i) {
        const simworld::Event& event = scenario.events[i];
        if (event.atSeconds <= rideSeconds) continue;
        char line[160];
        std::snprintf(line, sizeof line,
                      ":%d: the event at %g s comes after the ride's end at %g s and never "
                      "happens",
                      i < scenario.eventLines.size() ? scenario.eventLines[i] : 0,
                      event.atSeconds, rideSeconds);
        warnings.push_back(printable(scenario.name) + line);
    }
    return warnings;
}

}  // namespace oarlumeSim
