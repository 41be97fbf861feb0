// oarlume-sim's command line as declared once: each option's name, value, help, default and
// check, and each command's usage, description and exit statuses. cli.cpp makes from these
// the CLI11 binding, every --help and the Markdown reference of README.md.
#pragma once
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "tools/oarlumeSim/text/reference.h"

namespace oarlumeSim {

struct OptionDeclaration {
    std::string name;       // "--seconds"
    std::string valueName;  // "N", "FILE", "NAME|FILE"; empty: a flag
    std::string help;       // what it does, as --help's line says it
    // The value taken without it, as typed; empty: none. A command may find it itself.
    std::string defaultValue;
    std::string defaultText;  // what --help says is used without it; empty: defaultValue
    std::string limit;        // the values it takes, as --help says them; empty: any name
    // Why a value is refused, after the option's name ("takes ..."); empty when it is taken.
    std::string (*problem)(const std::string& value) = nullptr;
};

// Every option, each declared once; the commands pick theirs.
struct Options {
    OptionDeclaration ini, scenario, seconds, json, strict, svg, plot, html, csv, trace, port,
        allManeuvers, noBrowser;
};
const Options& options();

// An option as one command takes it: where its value goes, and the command's own words for
// it where the option's are not enough.
struct OptionUse {
    const OptionDeclaration* option;
    std::variant<std::string*, double*, int*, bool*> target;
    std::string help = {};  // empty: the option's
    // Empty: the option's default goes into the target before parsing. Else the command
    // leaves the target as it is and finds the default itself, as this says.
    std::string defaultText = {};
    bool ownUsage = false;  // another way to give the operand: a usage form of its own
};

// The words that are not options: ini's FILE, compare's files.
struct Operand {
    std::string usage;  // "[FILE]", "A.ini B.ini [C.ini ...]"
    std::variant<std::string*, std::vector<std::string>*> target;
};

// What a command line gave, for the checks that need all of it.
struct Given {
    bool operand = false;
    std::vector<std::string> options;  // the names given
    bool has(const std::string& name) const;
};

// One command's operand and options bound to a request of its own, and how it runs it.
struct CommandLine {
    std::optional<Operand> operand;
    std::vector<OptionUse> options;  // in the order --help lists them
    // What only the whole command line shows (compare's two files), or empty; null: nothing.
    std::function<std::string(const Given&)> settle;
    std::function<int(std::ostream& out, std::ostream& err)> run;
};

struct Command {
    std::string name;
    std::string summary;  // its line in oarlume-sim --help
    std::vector<Block> description;  // what it does, before its options
    bool scenarioFormat = false;      // its --help tells the scenario format after its options
    std::vector<Block> details = {};  // after its options
    std::vector<Term> exits;         // each exit status, and when
    std::function<CommandLine()> commandLine;  // a request of its own, bound
};

// Each command, declared where it runs.
const Command& rideDeclaration();
const Command& compareDeclaration();
const Command& iniDeclaration();
const Command& serveDeclaration();

// The measures each maneuver gets, as ride's and compare's help list them.
constexpr const char* measuresInWords =
    "its time, mean, entry and exit speed, turn rate and turn, top speed, distance, stamina per "
    "minute and pushes per second, then the figures aligned on each stretch's start: the turn "
    "0.5, 1 and 2 s in, the peak turn rate, the time to 90 deg and a brake's time and distance "
    "to stop";

// The options ride and compare share, bound to the request, in the order --help lists them.
// words: the command's own help for the options whose declared help is ride's; empty: that.
struct RideAndCompareOptions;
struct RideAndCompareWords {
    std::string json, strict, svg, plot, html;
};
std::vector<OptionUse> rideAndCompareUses(RideAndCompareOptions& request,
                                          const RideAndCompareWords& words);

// The option's line in --help: its help, limit and default.
std::string optionHelp(const OptionUse& use);

}  // namespace oarlumeSim
