// `serve`'s work: the tuning page on 127.0.0.1 until Ctrl-C or SIGTERM, its address as the
// first line on out. Takes the file, the scenario and the port; gives whether it served.
#pragma once
#include <ostream>
#include <string>

namespace oarlumeSim {

// Serves until stopped and returns true; false, with the reason on err, when the file, the
// scenario or the port cannot serve.
bool serveTuningPage(const std::string& ini, const std::string& scenario, int port,
                     std::ostream& out, std::ostream& err);

}  // namespace oarlumeSim
