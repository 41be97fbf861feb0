// Ride scenarios: a timeline of held controls and world events, from a small text format,
// built in by name or read from a file. Gives parsing with errors that name file and line,
// the table of event verbs it walks, and the format's reference for --help and README.md.
#pragma once
#include <string>
#include <vector>

#include "simworld/world.h"
#include "tools/oarlumeSim/text/reference.h"

namespace oarlumeSim {

// The longest ride a scenario or --seconds may ask for: an hour of game time.
constexpr double longestRideSeconds = 3600.0;
// The fastest a scenario may set the boat moving: well past what rowing reaches.
constexpr double fastestSetSpeed = 30.0;

struct Scenario {
    std::string name;  // the built-in name, or the file as given
    bool fromFile = false;
    std::string description;
    std::vector<simworld::Event> events;
    std::vector<int> eventLines;  // the line each event stands on (0 for none)
    double seconds = 0.0;     // from a "seconds" line; 0: the last event and five more seconds
    bool iniMissing = false;  // "ini missing": ride as if the plug-in found no settings file
    // Lines that parse but will not do what they seem to: "SOURCE:LINE: ...".
    std::vector<std::string> warnings;
};

struct BuiltinScenario {
    const char* name;
    const char* description;
    const char* text;  // in the scenario file format
};

const std::vector<BuiltinScenario>& builtinScenarios();

// One way to write an event after "at T VERB": its arguments ("CONTROL [CONTROL...]") and
// what it does, as --help and README.md show it.
struct EventForm {
    std::string arguments;
    std::string help;
};

// What one event line means: the events it adds, or the problem with it ("SOURCE:LINE: "
// goes before either); and a warning when it parses but will not do what it seems to.
struct EventParse {
    std::vector<simworld::Event> events;
    std::string problem, warning;
};

// A verb of "at T VERB ...": how it is written and how it is read.
struct EventVerb {
    std::string verb;
    std::vector<EventForm> forms;
    // args: the words after the verb; timed: an event at the line's time, the rest default.
    EventParse (*parse)(const EventVerb& verb, const simworld::Event& timed,
                        const std::vector<std::string>& args);
};

// Every event verb, in the order the parser's error names them.
const std::vector<EventVerb>& eventVerbs();

// The built-in scenarios, the file format, its limits and the names it knows, for --help and
// README.md.
std::vector<Block> scenarioReference();

// Parses text in the scenario format. On failure returns false with error set to
// "SOURCE:LINE: what is wrong".
bool parseScenario(const std::string& text, const std::string& source, Scenario& out,
                   std::string& error);

// A built-in name, or else a file path. On failure returns false with error set.
bool loadScenario(const std::string& nameOrFile, Scenario& out, std::string& error);

// How long the ride lasts when no --seconds is given.
double scenarioLength(const Scenario& scenario);

// The scenario's warnings, and one for each event past the ride's end, which never happens.
std::vector<std::string> scenarioWarnings(const Scenario& scenario, double rideSeconds);

}  // namespace oarlumeSim
