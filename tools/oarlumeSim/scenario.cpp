// The scenario format's parser and the built-in scenarios, which are written in that format.
// Takes scenario text or a file; gives a Scenario of timed world events, or a clear error.
#include "tools/oarlumeSim/scenario.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <sstream>

#include "harness/catalogue.h"
#include "tools/oarlumeSim/textFormat.h"
#include "tools/oarlumeSim/userFiles.h"
#include "tools/oarlumeSim/userText.h"

namespace oarlumeSim {

namespace {

// Parsed like any scenario file, in written order, so same-time lines such as the release and hold
// at 46 s become events in that order. Its 'seconds 132' equals what scenarioLength would give
// without it: the last event at 127 plus 5.
const char tourText[] = R"(# Every maneuver once: board, settle, row forward, steer both ways, fast, cruise,
# backward turns both ways, brake and scull both ways, leave.
seconds 132
at 0.5 board 0x9FD6BA58
# The rider slides onto the seat, then the plug-in pauses 2 s before it takes the boat.
at 4 hold INPUT_VEH_MOVE_UP_ONLY
at 24 hold INPUT_VEH_MOVE_LEFT_ONLY
at 29 release INPUT_VEH_MOVE_LEFT_ONLY
at 33 hold INPUT_VEH_MOVE_RIGHT_ONLY
at 38 release INPUT_VEH_MOVE_RIGHT_ONLY
# Fast pace starts only above 5 m/s: switch from forward rowing straight to it.
at 46 release INPUT_VEH_MOVE_UP_ONLY
at 46 hold INPUT_JUMP
at 58 hold INPUT_VEH_MOVE_RIGHT_ONLY
at 61 release INPUT_VEH_MOVE_RIGHT_ONLY
at 62 hold INPUT_VEH_MOVE_LEFT_ONLY
at 65 release INPUT_VEH_MOVE_LEFT_ONLY
at 66 release INPUT_JUMP
at 66 hold INPUT_VEH_BOAT_ACCELERATE
at 74 hold INPUT_VEH_MOVE_RIGHT_ONLY
at 77 release INPUT_VEH_MOVE_RIGHT_ONLY
at 80 hold INPUT_VEH_MOVE_LEFT_ONLY
at 83 release all
# Still moving: the turn brakes on the right paddle, then sculls once slow.
at 84 hold INPUT_VEH_BOAT_TURN_RIGHT_ONLY INPUT_VEH_MOVE_RIGHT_ONLY
at 92 release all
at 93 hold INPUT_VEH_MOVE_UP_ONLY
at 103 release all
at 104 hold INPUT_VEH_BOAT_TURN_LEFT_ONLY
at 112 release all
at 113 hold INPUT_VEH_MOVE_DOWN_ONLY INPUT_VEH_MOVE_LEFT_ONLY
at 118 release all
at 118 hold INPUT_VEH_BOAT_BRAKE INPUT_VEH_MOVE_RIGHT_ONLY
at 123 release all
at 127 leave
)";

// The held control is never released, so forward rowing lasts from 4 s to the ride's end at 45 s.
const char forwardText[] = R"(# Forward rowing only, long enough to reach its top speed.
seconds 45
at 0.5 board
at 4 hold INPUT_VEH_MOVE_UP_ONLY
)";

// The release and hold at 26 s are separate events at one time, kept in the order written, so the
// forward control is let go before the fast one is held.
const char fastText[] = R"(# Forward rowing up to pace, then the fast stroke.
seconds 50
at 0.5 board
at 4 hold INPUT_VEH_MOVE_UP_ONLY
at 26 release INPUT_VEH_MOVE_UP_ONLY
at 26 hold INPUT_JUMP
)";

const char cruiseText[] = R"(# Forward rowing up to pace, then the cruise stroke.
seconds 50
at 0.5 board
at 4 hold INPUT_VEH_MOVE_UP_ONLY
at 26 release INPUT_VEH_MOVE_UP_ONLY
at 26 hold INPUT_VEH_BOAT_ACCELERATE
)";

// Forward stays held throughout; each release names only the steering control, so forward rowing
// continues between and after the turns.
const char turnsText[] = R"(# Steering strokes while rowing forward: left, straight again, right.
seconds 36
at 0.5 board
at 4 hold INPUT_VEH_MOVE_UP_ONLY
at 12 hold INPUT_VEH_MOVE_LEFT_ONLY
at 19 release INPUT_VEH_MOVE_LEFT_ONLY
at 24 hold INPUT_VEH_MOVE_RIGHT_ONLY
at 31 release INPUT_VEH_MOVE_RIGHT_ONLY
)";

// A hold line naming two controls becomes two Hold events; 'release all' becomes a single
// ReleaseAll event.
const char backTurnsText[] = R"(# Backward turns from standstill: left, then right.
seconds 20
at 0.5 board
at 4 hold INPUT_VEH_MOVE_DOWN_ONLY INPUT_VEH_MOVE_LEFT_ONLY
at 10 release all
at 11 hold INPUT_VEH_BOAT_BRAKE INPUT_VEH_MOVE_RIGHT_ONLY
at 17 release all
)";

const char brakeScullText[] = R"(# Row up to speed, brake and scull right; again, brake and scull left.
seconds 64
at 0.5 board
at 4 hold INPUT_VEH_MOVE_UP_ONLY
at 18 release all
at 19 hold INPUT_VEH_BOAT_TURN_RIGHT_ONLY INPUT_VEH_MOVE_RIGHT_ONLY
at 29 release all
at 30 hold INPUT_VEH_MOVE_UP_ONLY
at 46 release all
at 47 hold INPUT_VEH_BOAT_TURN_LEFT_ONLY
at 57 release all
)";

// The 'ini missing' line makes prepareFile ignore any --ini and inspect no real file.
const char noIniText[] = R"(# As if Oarlume.ini were missing: every force is 0, so the boat cannot move.
seconds 30
ini missing
at 0.5 board
at 4 hold INPUT_VEH_MOVE_UP_ONLY
at 16 release all
at 16 hold INPUT_VEH_MOVE_DOWN_ONLY INPUT_VEH_MOVE_LEFT_ONLY
)";

// 'other' selects simworld::otherModel and, unlike an unsupported hash, adds no warning to the
// scenario.
const char otherModelText[] = R"(# A boat the plug-in does not support: the game keeps its controls, nothing is rowed.
seconds 20
at 0.5 board other
at 4 hold INPUT_VEH_MOVE_UP_ONLY
)";

// From 0.5 s to 8 s the state gate is closed and from 8 s to 12 s the vehicle gate, so both are
// open only from 12 s until the release at 20 s.
const char gatesText[] = R"(# Either gate closed keeps the plug-in out; it takes over again once both are open.
seconds 30
at 0.5 board
at 0.5 gate state on
at 4 hold INPUT_VEH_MOVE_UP_ONLY
at 8 gate state off
at 8 gate vehicle on
at 12 gate vehicle off
at 20 release all
)";

// Each maneuver measured from a fixed entry speed, so that no other key of the settings (the
// forward forces that would row the boat up to speed) leaks into its figures. A turn ends the
// moment its control is let go, and the boat is stopped then, so that the next turn and the
// rest in between are alike whatever the turn's own keys.
const char steerFrom4Text[] = R"(# Forward steering strokes, each from 4 m/s: left, then right.
seconds 22
at 0.5 board
at 4 speed 4
at 4 hold INPUT_VEH_MOVE_UP_ONLY INPUT_VEH_MOVE_LEFT_ONLY
at 11 release all
at 13 speed 4
at 13 hold INPUT_VEH_MOVE_UP_ONLY INPUT_VEH_MOVE_RIGHT_ONLY
at 20 release all
)";

// Each stroke starts from a set 6 m/s, above the 5 m/s the help text gives for the fast pace to
// start.
const char fastFrom6Text[] = R"(# The fast stroke from 6 m/s: straight, then turning left, then right.
seconds 36
at 0.5 board
at 4 speed 6
at 4 hold INPUT_JUMP
at 14 release all
at 16 speed 6
at 16 hold INPUT_JUMP INPUT_VEH_MOVE_LEFT_ONLY
at 22 release all
at 24 speed 6
at 24 hold INPUT_JUMP INPUT_VEH_MOVE_RIGHT_ONLY
at 30 release all
)";

const char cruiseFrom6Text[] = R"(# The cruise stroke from 6 m/s: straight, then turning left, then right.
seconds 36
at 0.5 board
at 4 speed 6
at 4 hold INPUT_VEH_BOAT_ACCELERATE
at 14 release all
at 16 speed 6
at 16 hold INPUT_VEH_BOAT_ACCELERATE INPUT_VEH_MOVE_LEFT_ONLY
at 22 release all
at 24 speed 6
at 24 hold INPUT_VEH_BOAT_ACCELERATE INPUT_VEH_MOVE_RIGHT_ONLY
at 30 release all
)";

// The 'speed 0' at each release stops the boat, so the rest before the next 'speed 4' starts from
// standstill.
const char brakeFrom4Text[] = R"(# Brake turns from 4 m/s, right then left; each ends in sculling once below 2 m/s.
seconds 24
at 0.5 board
at 4 speed 4
at 4 hold INPUT_VEH_BOAT_TURN_RIGHT_ONLY INPUT_VEH_MOVE_RIGHT_ONLY
at 11 release all
at 11 speed 0
at 13 speed 4
at 13 hold INPUT_VEH_BOAT_TURN_LEFT_ONLY
at 20 release all
at 20 speed 0
)";

// No 'speed' line precedes a hold, so each turn starts from rest: the first after boarding, the
// second after 'speed 0' at 11 s.
const char scullFromRestText[] = R"(# Scull turns from rest: right, then left.
seconds 24
at 0.5 board
at 4 hold INPUT_VEH_BOAT_TURN_RIGHT_ONLY
at 11 release all
at 11 speed 0
at 13 hold INPUT_VEH_BOAT_TURN_LEFT_ONLY
at 20 release all
at 20 speed 0
)";

// The order here is the order of the help text and of the names listed in loadScenario's error;
// names are matched exactly, before any file of the same name is looked for.
const std::vector<BuiltinScenario> builtins = {
    {"tour", "every maneuver once, then leave the boat (the default)", tourText},
    {"forward", "forward rowing up to its top speed", forwardText},
    {"fast", "forward rowing up to pace, then the fast stroke", fastText},
    {"cruise", "forward rowing up to pace, then the cruise stroke", cruiseText},
    {"turns", "steering strokes left and right while rowing forward", turnsText},
    {"back-turns", "backward turns left and right from standstill", backTurnsText},
    {"brake-scull", "brake and scull turns, right then left", brakeScullText},
    {"no-ini", "no settings file: every force is 0", noIniText},
    {"other-model", "a boat model the plug-in does not support", otherModelText},
    {"gates", "the two gates closed in turn while the forward control is held", gatesText},
    {"steer-from-4", "forward steering strokes left and right, each from 4 m/s", steerFrom4Text},
    {"fast-from-6", "the fast stroke straight, left and right, each from 6 m/s", fastFrom6Text},
    {"cruise-from-6", "the cruise stroke straight, left and right, each from 6 m/s",
     cruiseFrom6Text},
    {"brake-from-4", "brake turns right and left, each from 4 m/s", brakeFrom4Text},
    {"scull-from-rest", "scull turns right and left, each from rest", scullFromRestText},
};

// The catalogue's control names, in alphabetical order for the help and error texts.
const std::vector<std::string> controls = [] {
    // Copied out of the catalogue so sorting leaves harness::controlNames itself untouched; done
    // once, at static initialisation.
    std::vector<std::string> names(std::begin(harness::controlNames),
                                   std::end(harness::controlNames));
    std::sort(names.begin(), names.end());
    return names;
}();

// The fastest a scenario may set the boat moving: well past what rowing reaches.
constexpr double fastestSetSpeed = 30.0;

// The whole word must be consumed, so "4x" and "" fail; "nan", "inf" and out-of-range input such
// as "1e999" (errno set) fail too. strtod also reads hex, so "0x10" gives 16.
bool parseNumber(const std::string& word, double& value) {
    if (word.empty()) return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtod(word.c_str(), &end);
    return errno == 0 && end == word.c_str() + word.size() && std::isfinite(value);
}

// Base 0 reads decimal, "0x" hex and leading-zero octal: "0x10" gives 16, "010" gives 8. A leading
// '-' is refused before strtoull, which would otherwise wrap it to a huge value; anything above
// 0xFFFFFFFF is refused as well.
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

// A linear search through simworld::supportedModels.
bool supportedModel(uint32_t model) {
    return std::find(std::begin(simworld::supportedModels), std::end(simworld::supportedModels),
                     model) != std::end(simworld::supportedModels);
}

// Only the exact lowercase words match; on failure on is left unchanged.
bool parseOnOff(const std::string& word, bool& on) {
    if (word == "on") on = true;
    else if (word == "off") on = false;
    else return false;
    return true;
}

// Each name on its own line, indented two spaces, after a leading newline, so that it follows "the
// known ones are:" in an error.
std::string controlList() {
    std::string list;
    for (const std::string& control : controls) list += "\n  " + control;
    return list;
}

}  // namespace

// A reference to the file's static table, valid for the whole run.
const std::vector<BuiltinScenario>& builtinScenarios() { return builtins; }

// Names are padded to 16 columns so the descriptions line up.
std::string scenarioHelpText() {
    std::string text = "Built-in scenarios:\n";
    for (const BuiltinScenario& builtin : builtins) {
        char line[160];
        std::snprintf(line, sizeof line, "  %-16s %s\n", builtin.name, builtin.description);
        text += line;
    }
    text +=
        "\n"
        "A scenario file is a timeline, one event per line, '#' starts a comment:\n"
        "  seconds 60                      how long the ride lasts (default: last event + 5;\n";
    // Finishes the parenthesis the line above opened.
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
    // Shifting right by 20 gives whole MiB, rounded down.
    text += format(
        "Times run from 0 to %g s; a scenario file is read up to %ju MiB, %zu bytes a line.\n",
        longestRideSeconds, scenarioFileLimit >> 20, scenarioLineLimit);
    text += "The boat models the plug-in supports: ";
    // Each hash is printed as "0x" and eight uppercase hex digits, separated by ", ".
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

// A 'seconds' line wins; otherwise the latest event plus 5 s, e.g. events at 0.5, 4 and 16 give
// 21. With no events and no 'seconds' line it is 5.
double scenarioLength(const Scenario& scenario) {
    if (scenario.seconds > 0.0) return scenario.seconds;
    double last = 0.0;
    for (const simworld::Event& event : scenario.events) last = std::max(last, event.atSeconds);
    return last + 5.0;
}

// Builds into a local Scenario and moves it into out only when every line parses, so on failure
// out is untouched and error holds "SOURCE:LINE: message"; lines are numbered from 1.
bool parseScenario(const std::string& text, const std::string& source, Scenario& out,
                   std::string& error) {
    Scenario scenario;
    scenario.name = source;
    // A UTF-8 byte-order mark, as an editor may write one, is no part of the first line.
    std::string_view body = text;
    // Without this the first word would be the mark plus "seconds" and the first line would fail.
    if (body.substr(0, 3) == "\xEF\xBB\xBF") body.remove_prefix(3);
    std::istringstream lines{std::string(body)};
    std::string line;
    int lineNumber = 0;
    const std::string where = printable(source);
    // Evaluated when called, so each message carries the line number reached at that moment.
    auto at = [&] { return where + ":" + std::to_string(lineNumber) + ": "; };
    auto fail = [&](const std::string& what) {
        error = at() + what;
        return false;
    };
    // eventLines stays parallel to events, one line number per event, so scenarioWarnings can
    // point back to the line.
    auto addEvent = [&](const simworld::Event& event) {
        scenario.events.push_back(event);
        scenario.eventLines.push_back(lineNumber);
    };
    while (std::getline(lines, line)) {
        ++lineNumber;
        // Checked on the raw line, before the comment is cut off, so an overlong comment line
        // fails too.
        if (line.size() > scenarioLineLimit)
            return fail("the line is longer than " + std::to_string(scenarioLineLimit) +
                        " bytes; no event needs that many");
        // Everything from the first '#' on is dropped, with no escape, so no word can contain '#'.
        std::string content = line.substr(0, line.find('#'));
        std::istringstream wordStream(content);
        std::vector<std::string> words;
        // Any whitespace separates words; a blank or comment-only line gives none and is skipped.
        for (std::string word; wordStream >> word;) words.push_back(word);
        if (words.empty()) continue;

        // A later 'seconds' line replaces an earlier one. 0 is refused here, which lets
        // scenarioLength take a value of 0 to mean none was given.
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
        // A 'seconds' or 'ini' line may appear anywhere, and more than once; any other first word
        // must be 'at'.
        if (words[0] != "at")
            return fail("expected 'at SECONDS ...', 'seconds N' or 'ini missing', found " +
                        quotedText(words[0]));

        // One Event is filled and reused for every control on the line, so they share atSeconds;
        // fields a verb does not set keep their defaults.
        simworld::Event event;
        if (words.size() < 3 || !parseNumber(words[1], event.atSeconds) || event.atSeconds < 0.0 ||
            event.atSeconds > longestRideSeconds)
            return fail(format("'at' needs a time in seconds (0 to %g) and an event",
                               longestRideSeconds));
        const std::string& verb = words[2];
        std::vector<std::string> args(words.begin() + 3, words.end());

        // 'all' is special only when it stands alone after 'release'; in "release all X", "all" is
        // checked as a control name and fails unless the catalogue knows it.
        if (verb == "hold" || verb == "release") {
            if (args.empty()) return fail(quotedText(verb) + " needs at least one control name");
            if (verb == "release" && args.size() == 1 && args[0] == "all") {
                event.kind = simworld::Event::Kind::ReleaseAll;
                addEvent(event);
                continue;
            }
            // Events are added one by one, so an unknown second control finds the first already
            // added to the local scenario; the parse fails as a whole and none of it reaches out.
            for (const std::string& control : args) {
                if (!harness::controlNamed(control))
                    return fail("unknown control " + quotedText(control) + "; the known ones are:" +
                                controlList());
                // The same test applies for every control on the line.
                event.kind = verb == "hold" ? simworld::Event::Kind::Hold
                                            : simworld::Event::Kind::Release;
                event.control = control;
                addEvent(event);
            }
        } else if (verb == "board") {
            event.kind = simworld::Event::Kind::Board;
            // No model keeps the Event's default model, which the help text gives as 0x9FD6BA58.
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
            // An unsupported hash still boards: the warning is only collected, and
            // scenarioWarnings passes it on.
            addEvent(event);
        } else if (verb == "leave") {
            // Extra words are an error rather than being ignored.
            if (!args.empty()) return fail("'leave' takes nothing after it");
            event.kind = simworld::Event::Kind::Leave;
            addEvent(event);
        } else if (verb == "gate") {
            if (args.size() != 2 || (args[0] != "state" && args[0] != "vehicle") ||
                !parseOnOff(args[1], event.on))
                return fail("expected 'gate state on|off' or 'gate vehicle on|off'");
            // "state" and "vehicle" are the only two accepted above, so anything else here is
            // "vehicle".
            event.kind = args[0] == "state" ? simworld::Event::Kind::StateGate
                                            : simworld::Event::Kind::VehicleGate;
            addEvent(event);
        } else if (verb == "speed") {
            // The bound is inclusive: -30 and 30 pass, 30.1 fails. A negative speed is taken as
            // backwards, along the heading.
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
    // Moved only here, once every line has parsed.
    out = std::move(scenario);
    return true;
}

// Built-in names are tried first, so a file named "tour" in the working folder is ridden as the
// built-in; "./tour" reaches the file.
bool loadScenario(const std::string& nameOrFile, Scenario& out, std::string& error) {
    for (const BuiltinScenario& builtin : builtins) {
        if (nameOrFile != builtin.name) continue;
        if (!parseScenario(builtin.text, builtin.name, out, error)) return false;
        out.description = builtin.description;
        return true;
    }
    std::string text, problem;
    std::error_code ignored;
    // symlink_status counts a dangling link as existing, so it gets readInput's reason below
    // rather than the "neither" message; the error_code keeps this from throwing.
    if (!std::filesystem::exists(std::filesystem::symlink_status(nameOrFile, ignored))) {
        std::string names;
        for (const BuiltinScenario& builtin : builtins)
            names += std::string(names.empty() ? "" : ", ") + builtin.name;
        error = quotedText(nameOrFile) + " is neither a built-in scenario (" + names +
                ") nor a readable file";
        return false;
    }
    // readInput enforces scenarioFileLimit; its problem text is appended to the message as given.
    if (!readInput(nameOrFile, scenarioFileLimit, text, problem)) {
        error = "cannot read the scenario file " + quotedText(nameOrFile) + ": " + problem;
        return false;
    }
    // The path as given becomes the scenario's name, used in parse and warning messages; fromFile
    // lets inputsOf list it as an input.
    if (!parseScenario(text, nameOrFile, out, error)) return false;
    out.description = "scenario file";
    out.fromFile = true;
    return true;
}

// Parse-time warnings come first, then one per event later than rideSeconds; an event exactly at
// the ride's end is not warned about.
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
