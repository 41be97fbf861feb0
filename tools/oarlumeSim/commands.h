// The subcommands of oarlume-sim, each taking the arguments after its own name.
// main.cpp dispatches to them; tests call them directly.
#pragma once

// oarlume-sim ini [FILE]: the 25 settings as the plug-in reads them, with warnings.
int runIniCommand(int argc, char** argv);
void printIniHelp();

// oarlume-sim ride [options]: the real plug-in code through a scenario in the simulated world.
int runRideCommand(int argc, char** argv);
void printRideHelp();
