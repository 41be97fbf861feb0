// The desktop seam where the tools start from a terminal: nothing to open, no window of their
// own. Takes nothing; gives "not here" to each question of desktop.h.
#include "tools/oarlumeSim/files/desktop.h"

namespace oarlumeSim::os {

std::string besideProgram(const std::string&) { return ""; }

std::string openInBrowser(const std::string&) {
    return "this build does not open a browser: open the address yourself";
}

bool ownsConsoleWindow() { return false; }

}  // namespace oarlumeSim::os
