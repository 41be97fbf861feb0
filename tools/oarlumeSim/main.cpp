// oarlume-sim: tunes and checks the plug-in without the game. Takes a command and its
// arguments; gives that command's output and exit status.
#include <iostream>
#include <string>
#include <vector>

#include "tools/oarlumeSim/cli/cli.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    int status = oarlumeSim::runCli(args, std::cout, std::cerr);
    std::cout.flush();
    return status;
}
