// oarlume-sim: tunes and checks the plug-in without the game. Takes a subcommand and its
// arguments; gives that subcommand's output and exit status.
#include <cstdio>
#include <cstring>

#include "tools/oarlumeSim/commands.h"

namespace {

void printHelp(std::FILE* to) {
    std::fprintf(to,
                 "usage: oarlume-sim COMMAND [ARGS]\n"
                 "\n"
                 "Commands:\n"
                 "  ride   run the plug-in's code through a scenario in a simulated world\n"
                 "  ini    show the settings as the plug-in reads them, with warnings\n"
                 "\n"
                 "'oarlume-sim COMMAND --help' tells more about each;\n"
                 "'oarlume-sim --version' prints the version.\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        printHelp(stderr);
        return 2;
    }
    const char* command = argv[1];
    if (std::strcmp(command, "--help") == 0 || std::strcmp(command, "-h") == 0 ||
        std::strcmp(command, "help") == 0) {
        if (argc > 2 && std::strcmp(argv[2], "ride") == 0)
            printRideHelp();
        else if (argc > 2 && std::strcmp(argv[2], "ini") == 0)
            printIniHelp();
        else
            printHelp(stdout);
        return 0;
    }
    if (std::strcmp(command, "--version") == 0) {
        std::printf("oarlume-sim %s\n", OARLUME_VERSION);
        return 0;
    }
    if (std::strcmp(command, "ride") == 0) return runRideCommand(argc - 2, argv + 2);
    if (std::strcmp(command, "ini") == 0) return runIniCommand(argc - 2, argv + 2);
    std::fprintf(stderr, "oarlume-sim: unknown command '%s' (see oarlume-sim --help)\n", command);
    return 2;
}
