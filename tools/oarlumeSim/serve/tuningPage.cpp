// The tuning page served until Ctrl-C or SIGTERM: the session, and the server on 127.0.0.1,
// which stops on either signal. Takes the file, scenario and port; gives when it ends.
#include "tools/oarlumeSim/serve/tuningPage.h"
#include "tools/oarlumeSim/serve/server.h"
#include "tools/oarlumeSim/serve/session.h"
#include "tools/oarlumeSim/text/userText.h"

namespace oarlumeSim {

namespace {

constexpr const char* command = "oarlume-sim serve";

}  // namespace

bool serveTuningPage(const std::string& ini, const std::string& scenario, int port,
                     std::ostream& out, std::ostream& err) {
    const ServeSetup setup{ini, scenario};
    TuningSession session;
    std::string problem;
    if (!session.open(setup, problem)) {
        err << command << ": " << problem << "\n";
        return false;
    }
    TuningServer server(session);
    if (!server.bind(port, problem)) {
        err << command << ": " << problem << "\n";
        return false;
    }
    // Before the address is out, so that a signal sent as soon as it is read stops the server.
    server.stopOnSignals();
    out << "http://127.0.0.1:" << server.port() << "/" << std::endl;
    if (session.startsFromShipped())
        out << printablePath(setup.ini)
            << " does not exist yet: the page offers the shipped settings; Save creates it"
            << std::endl;
    else
        out << "editing " << printablePath(setup.ini) << std::endl;
    out << "Ctrl-C stops the server" << std::endl;
    server.run();
    err << command << ": stopped\n";
    return true;
}

}  // namespace oarlumeSim
