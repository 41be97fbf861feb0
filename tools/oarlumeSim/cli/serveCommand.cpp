// oarlume-sim serve: the tuning page of serve/, and its help. Takes a ServeRequest; gives the
// exit status once the server has stopped.
#include "tools/oarlumeSim/cli/commands.h"
#include "tools/oarlumeSim/serve/tuningPage.h"

namespace oarlumeSim {

int serveCommand(const ServeRequest& request, std::ostream& out, std::ostream& err) {
    return serveTuningPage(request.ini, request.scenario, request.port, out, err) ? exitOk
                                                                                 : exitUsage;
}

std::string serveHelpText() {
    return "usage: oarlume-sim serve [--ini FILE] [--scenario NAME|FILE] [--port N]\n"
           "\n"
           "Serves the tuning page on 127.0.0.1 (never on another address) and prints its\n"
           "address as the first line. The page shows the 25 settings of FILE (default\n"
           "./Oarlume.ini) grouped and explained as in the shipped Oarlume.ini, with the\n"
           "checker's warnings beside them; each change rides the scenario again and draws the\n"
           "track, the time plot and every maneuver's measures against the file as loaded.\n"
           "Save writes the changed values back into FILE (the rest of it untouched) and keeps\n"
           "the previous version as FILE.bak; Download saves the same text anywhere. A missing\n"
           "FILE starts from the shipped settings, and Save creates it.\n"
           "\n"
           "Options (each at most once):\n"
           "  --ini FILE        the settings file to edit (default: ./Oarlume.ini)\n"
           "  --scenario NAME|FILE  the scenario picked first (default tour); a file joins the\n"
           "                    built-in ones in the page's list\n"
           "  --port N          the port to listen on (default 8765; 0: any free port)\n"
           "\n"
           "The API the page uses (JSON, for scripts too) is described in README.md.\n"
           "Ctrl-C or SIGTERM stops the server.\n"
           "\n"
           "Exit status: 0 stopped, 2 a bad option, a file that cannot be read, or a port that\n"
           "cannot be listened on.\n";
}

}  // namespace oarlumeSim
