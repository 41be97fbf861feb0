// oarlume-sim serve where the program is built without its HTTP server (the Windows build:
// Debian's cpp-httplib is a Linux library). Takes the request; gives exit status 2.
#include "tools/oarlumeSim/commands.h"

namespace oarlumeSim {

int serveCommand(const ServeRequest&, std::ostream&, std::ostream& err) {
    err << "oarlume-sim serve: serve is not built into this program; run the Linux build's\n";
    return exitUsage;
}

std::string serveHelpText() {
    return "usage: oarlume-sim serve [--ini FILE] [--scenario NAME|FILE] [--port N]\n"
           "\n"
           "The tuning page's server is not built into this program: run the Linux build's.\n";
}

}  // namespace oarlumeSim
