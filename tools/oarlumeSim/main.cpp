// oarlume-sim: tunes and checks the plug-in without the game. Takes a command and its
// arguments; gives that command's output and exit status.
#include <cerrno>
#include <iostream>
#include <string>
#include <vector>

#include "tools/oarlumeSim/cli/cli.h"
#include "tools/oarlumeSim/files/descriptorStream.h"
#include "tools/oarlumeSim/files/desktop.h"
#include "tools/oarlumeSim/files/stopCleanup.h"
#include "tools/oarlumeSim/files/system.h"

int main(int argc, char** argv) {
    // A closed 0, 1 or 2 gets the null device, so no output file opened later takes its
    // number and receives what was meant for stdout.
    bool closed[3] = {};
    oarlumeSim::os::guardStandardDescriptors(closed);
    // Names in any script read as letters in a Windows console, as they do in a terminal.
    oarlumeSim::os::useUtf8Console();
    // A reader gone away is a write that failed (EPIPE), told and not taken for success.
    oarlumeSim::os::ignoreBrokenPipes();
    oarlumeSim::removePartialsOnStop();
    // stdout keeps why a write failed; one that was closed fails every write the command makes.
    oarlumeSim::DescriptorBuffer standardOutput(1, closed[1] ? EBADF : 0);
    std::streambuf* previous = std::cout.rdbuf(&standardOutput);
    // Messages through the same seam, so a Windows console gets them as letters too.
    oarlumeSim::DescriptorBuffer standardError(2, closed[2] ? EBADF : 0);
    std::streambuf* previousError = std::cerr.rdbuf(&standardError);
    std::vector<std::string> args(argv + 1, argv + argc);
    int status = oarlumeSim::runCli(args, std::cout, std::cerr);
    std::cout.flush();
    std::cout.rdbuf(previous);
    // Started by a double-click (no arguments, a console of its own), its window would close
    // with the reason it did not start. A command typed in a terminal that wine gave a console
    // of its own has arguments, and must not wait for a key no one will press.
    if (status != 0 && args.empty() && oarlumeSim::os::ownsConsoleWindow()) {
        std::cerr << "Press Enter to close this window." << std::endl;
        std::string line;
        std::getline(std::cin, line);
    }
    std::cerr.flush();
    std::cerr.rdbuf(previousError);
    return status;
}
