// The subcommands of oarlume-sim, each with what its command line asked for, over any streams
// so tests can run them. cli.cpp parses the command line into these requests.
#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "tools/oarlumeSim/ride/scenario.h"

namespace oarlumeSim {

// Exit statuses of every command.
constexpr int exitOk = 0;
constexpr int exitWarnings = 1;  // ini: warnings; ride, compare: an output failed, or --strict
constexpr int exitUsage = 2;     // bad command line, unknown scenario, unreadable file

// What ride and compare both take; the command line fills them (commandLine.h says how, and
// what each holds without its option).
struct RideAndCompareOptions {
    std::string scenario;
    double seconds = 0.0;  // 0: the scenario's own length
    bool json = false;     // the JSON document on stdout instead of the text
    bool strict = false;   // warnings about the settings make the exit status 1
    std::string svg, plot, html;  // files to write; empty: none
};

struct RideRequest : RideAndCompareOptions {
    std::string ini;  // empty: ./Oarlume.ini, else the shipped one
    std::string csv, trace;
};

struct CompareRequest : RideAndCompareOptions {
    std::vector<std::string> inis;  // two or more; the first is the reference
    bool allManeuvers = false;      // the knock-on maneuvers' blocks too, not one line of them
};

// What compare rides at most. It keeps every file's ride whole until the end (its drawings and
// tables need them), about 50 MB per file and hour with every output asked for: so much keeps
// it under about 1 GB.
constexpr std::size_t compareFileLimit = 64;
constexpr double compareRideHoursLimit = 18;

struct IniRequest {
    std::string ini;
    bool named = true;  // false: neither FILE nor --ini given (the players' build looks for one)
};

struct ServeRequest {
    std::string ini;  // the file to edit; missing: the shipped settings to start
    std::string scenario;
    int port = 0;  // 0: any free port
    bool portGiven = false;  // --port given: a taken port is an error, never the next one
    bool noBrowser = false;
};

int rideCommand(const RideRequest& request, std::ostream& out, std::ostream& err);
int compareCommand(const CompareRequest& request, std::ostream& out, std::ostream& err);
int iniCommand(const IniRequest& request, std::ostream& out, std::ostream& err);
// Serves the tuning page until Ctrl-C or SIGTERM.
int serveCommand(const ServeRequest& request, std::ostream& out, std::ostream& err);

// What oarlume-sim --help prints, and COMMAND --help.
std::string mainHelpText();
std::string commandHelpText(const std::string& command);
// Every command's help as Markdown: the reference README.md holds.
std::string markdownReference();

// The ini used when none is named: ./Oarlume.ini, else the one shipped in the source tree; in
// the players' build the Oarlume.ini beside the program, else ./Oarlume.ini. Empty when none
// exists (the players' build then rides the shipped settings built into it).
std::string defaultIniPath();
// name in the program's own folder (name as it is where the system does not tell the folder).
std::string besideProgram(const std::string& name);
// What --help says is used without --ini; orShipped: the shipped settings where none is found
// (else a new file). Empty where the option's declared default says it.
std::string defaultIniText(bool orShipped);

}  // namespace oarlumeSim
