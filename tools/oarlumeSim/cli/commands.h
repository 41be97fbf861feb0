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
};

struct IniRequest {
    std::string ini;
};

struct ServeRequest {
    std::string ini;  // the file to edit; missing: the shipped settings to start
    std::string scenario;
    int port = 0;  // 0: any free port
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

// The ini used when --ini is not given: ./Oarlume.ini, else the one shipped in the source
// tree; empty when neither exists.
std::string defaultIniPath();

}  // namespace oarlumeSim
