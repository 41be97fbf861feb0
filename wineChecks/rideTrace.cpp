// Prints the trace of the scripted ride with the plug-in built for Linux, line for line as
// oarlume-host.exe prints it under wine with the real Oarlume.asi, so the two can be compared.
#include <cstdio>

#include "harness/pluginLoad.h"
#include "harness/scriptedRide.h"
#include "simhook/simHook.h"

int main() {
    harness::ScriptedGame game;
    harness::setUpScriptedRide(game);
    sim::reset(&game, harness::scriptedRideStepMs);
    // Its settings from the working folder's Oarlume.ini, as the DLL under wine reads them.
    harness::attachPlugin();
    sim::runFrames(harness::scriptedRideFrames);
    harness::detachPlugin();
    for (const std::string& line : sim::traceLines()) std::printf("%s\n", line.c_str());
    return 0;
}
