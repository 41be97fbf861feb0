// Ride scenarios: a timeline of held controls and world events, from a small text format,
// built in by name or read from a file. Gives parsing with errors that name file and line.
#pragma once
#include <string>
#include <vector>

#include "simworld/world.h"

namespace oarlumeSim {

// The longest ride a scenario or --seconds may ask for: an hour of game time.
constexpr double longestRideSeconds = 3600.0;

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

// The built-in scenarios, the file format, its limits and the names it knows, for --help.
std::string scenarioHelpText();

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
