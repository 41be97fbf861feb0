// oarlume-sim's command line over any streams, so tests can run the whole tool in process.
// main.cpp is this with the process's own arguments, stdout and stderr.
#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace oarlumeSim {

// args: the words after the program's name, the command first ("ride", "--scenario", "fast").
int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace oarlumeSim
