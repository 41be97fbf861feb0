// Prints the trace of the scripted ride with the plug-in built for Linux, line for line as
// oarlume-host.exe prints it under wine with the real Oarlume.asi, so the two can be compared.
#include <cstdio>

#include "harness/scriptedRide.h"
#include "plugin/plugin.h"
#include "simhook/simHook.h"

int main() {
    harness::ScriptedGame game;
    harness::setUpScriptedRide(game);
    sim::reset(&game, harness::scriptedRideStepMs);
    static char module;
    DllMain(&module, 1, nullptr);
    sim::runFrames(harness::scriptedRideFrames);
    DllMain(&module, 0, nullptr);
    for (const std::string& line : sim::traceLines()) std::printf("%s\n", line.c_str());
    return 0;
}
