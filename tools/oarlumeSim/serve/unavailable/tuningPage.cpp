// The tuning page where the program is built without its HTTP server (the Windows build, until
// the server builds there: Debian's cpp-httplib is a Linux library). Gives false at once.
#include "tools/oarlumeSim/serve/tuningPage.h"

namespace oarlumeSim {

bool serveTuningPage(const std::string&, const std::string&, int, std::ostream&,
                     std::ostream& err) {
    err << "oarlume-sim serve: serve is not built into this program; run the Linux build's\n";
    return false;
}

}  // namespace oarlumeSim
