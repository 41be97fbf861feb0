// `serve`'s work: the tuning page on 127.0.0.1 until stopped, its address as the first line on
// out. Takes the file, the scenario, the port and how a player's launch differs; gives whether
// it served.
#pragma once
#include <ostream>
#include <string>

namespace oarlumeSim {

struct ServeLaunch {
    std::string ini;       // the file to edit
    std::string scenario;  // the one picked first
    int port = 0;          // 0: any free port
    // A port in use gives way to the next free one, and the console says so (the players'
    // build without --port); false: it ends the launch.
    bool nextFreePort = false;
    // The page opened in the default browser once the server listens.
    bool openBrowser = false;
};

// Serves until stopped and returns true; false, with the reason on err, when the file, the
// scenario or the port cannot serve.
bool serveTuningPage(const ServeLaunch& launch, std::ostream& out, std::ostream& err);

}  // namespace oarlumeSim
