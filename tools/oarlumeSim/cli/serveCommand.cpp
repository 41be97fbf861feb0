// oarlume-sim serve: the tuning page of serve/, and the command's declaration: its options,
// help and exit statuses. Takes a ServeRequest; gives the exit status once the server stopped.
#include <memory>

#include "tools/oarlumeSim/cli/commandLine.h"
#include "tools/oarlumeSim/cli/commands.h"
#include "tools/oarlumeSim/serve/tuningPage.h"

namespace oarlumeSim {

int serveCommand(const ServeRequest& request, std::ostream& out, std::ostream& err) {
    return serveTuningPage(request.ini, request.scenario, request.port, out, err) ? exitOk
                                                                                 : exitUsage;
}

const Command& serveDeclaration() {
    static const Command command = {
        .name = "serve",
        .summary = "a page on 127.0.0.1 to edit the settings and watch each ride change",
        .description = {paragraph(
            "Serves the tuning page on 127.0.0.1 (never on another address) and prints its "
            "address as the first line. The page shows the 25 settings of FILE grouped and "
            "explained as in the shipped Oarlume.ini, with the checker's warnings beside them; "
            "each change rides the scenario again and draws the track, the time plot and every "
            "maneuver's measures against the file as loaded. Save writes the changed values back "
            "into FILE (the rest of it untouched) and keeps the previous version as FILE.bak; "
            "Download saves the same text anywhere. A missing FILE starts from the shipped "
            "settings, and Save creates it.")},
        .details = {lines({"The API the page uses (JSON, for scripts too) is described in README.md.",
                "Ctrl-C or SIGTERM stops the server."})},
        .exits = {
            {std::to_string(exitOk), "stopped"},
            {std::to_string(exitUsage),
             "a bad option, a file that cannot be read, or a port that cannot be listened on"},
        },
        .commandLine = [] {
            auto request = std::make_shared<ServeRequest>();
            const Options& o = options();
            CommandLine line;
            line.options = {
                {&o.ini, &request->ini, "the settings file to edit"},
                {&o.scenario, &request->scenario,
                 "the scenario picked first; a file joins the built-in ones in the page's list"},
                {&o.port, &request->port},
            };
            line.run = [request](std::ostream& out, std::ostream& err) {
                return serveCommand(*request, out, err);
            };
            return line;
        },
    };
    return command;
}

}  // namespace oarlumeSim
