// Prints the trace of the tour ride with the plug-in built for Linux, line for line as
// oarlume-host.exe prints it under wine with the real Oarlume.asi, so the two can be compared.
#include <cstdio>

#include "plugin/plugin.h"
#include "simhook/simHook.h"
#include "simhook/tourRide.h"

int main() {
    sim::ScriptedGame game;
    sim::setUpTourRide(game);
    sim::reset(&game, sim::tourRideStepMs);
    static char module;
    DllMain(&module, 1, nullptr);
    sim::runFrames(sim::tourRideFrames);
    DllMain(&module, 0, nullptr);
    for (const std::string& line : sim::traceLines()) std::printf("%s\n", line.c_str());
    return 0;
}
