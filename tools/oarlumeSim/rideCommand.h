// The ride subcommand over any streams, so tests can run it and read what it says.
// runRideCommand (commands.h) is this with the process's stdout and stderr.
#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace oarlumeSim {

// Exit statuses of the ride command.
constexpr int rideOk = 0;
constexpr int rideOutputFailed = 1;  // a file to write could not be opened or written
constexpr int rideUsageError = 2;    // bad option, unknown scenario, unreadable file

// args: what follows "ride" on the command line.
int rideCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// What --help prints.
std::string rideHelpText();

// The ini used when --ini is not given: ./Oarlume.ini, else the one shipped in the source
// tree; empty when neither exists.
std::string defaultIniPath();

}  // namespace oarlumeSim
