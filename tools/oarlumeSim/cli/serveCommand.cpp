// oarlume-sim serve: the tuning page of serve/, and the command's declaration: its options,
// help and exit statuses. Takes a ServeRequest; gives the exit status once the server stopped.
#include <memory>

#include "tools/oarlumeSim/cli/commandLine.h"
#include "tools/oarlumeSim/cli/commands.h"
#include "tools/oarlumeSim/serve/tuningPage.h"
#include "tools/oarlumeSim/text/program.h"

namespace oarlumeSim {

// An empty ini is resolved here before the launch, so serveTuningPage always gets a path. That
// path may not exist yet: the help says a missing FILE starts from the shipped settings and is
// created on Save.
int serveCommand(const ServeRequest& request, std::ostream& out, std::ostream& err) {
    ServeLaunch launch{request.ini, request.scenario, request.port};
    if (launch.ini.empty()) {  // the players' build: the file it finds, else a new one beside it
        launch.ini = defaultIniPath();
        // An empty result from defaultIniPath means no file was found. The ini option's default
        // name, placed beside the program, is then used.
        if (launch.ini.empty()) launch.ini = besideProgram(options().ini.defaultValue);
    }
    // A player starts it without options: a taken default port is no reason not to serve.
    launch.nextFreePort = playersBuild && !request.portGiven;
    // The browser is opened only in the players' build, and only when noBrowser was not given.
    launch.openBrowser = playersBuild && !request.noBrowser;
    // The server has stopped by the time serveTuningPage returns. false maps to exitUsage, which
    // the exits below describe as a bad option, an unreadable file or a port that cannot be
    // listened on.
    return serveTuningPage(launch, out, err) ? exitOk : exitUsage;
}

// The static is built on the first call. Whether details holds the players' text or the API text
// is fixed then by playersBuild.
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
        .details = {playersBuild
                        ? lines({"It opens the page in the default browser, unless " +
                                     options().noBrowser.name + ".",
                                 "Without " + options().port.name +
                                     ", a port in use gives way to the next free one.",
                                 "Started without a command (a double-click), it serves the "
                                 "Oarlume.ini beside it.",
                                 "Closing its window or Ctrl-C stops it."})
                        : lines({"The API the page uses (JSON, for scripts too) is described in "
                                 "README.md.",
                                 "Ctrl-C or SIGTERM stops the server."})},
        .exits = {
            {std::to_string(exitOk), "stopped"},
            {std::to_string(exitUsage),
             "a bad option, a file that cannot be read, or a port that cannot be listened on"},
        },
        .commandLine = [] {
            // Held in a shared_ptr so the option pointers, settle and run all refer to the one
            // request after this lambda returns.
            auto request = std::make_shared<ServeRequest>();
            const Options& o = options();
            CommandLine line;
            line.options = {
                {&o.ini, &request->ini, "the settings file to edit", defaultIniText(false)},
                {&o.scenario, &request->scenario,
                 "the scenario picked first; a file joins the built-in ones in the page's list"},
                {&o.port, &request->port},
            };
            // --no-browser exists only in the players' build, matching the details text and the
            // check in serveCommand.
            if (playersBuild) line.options.push_back({&o.noBrowser, &request->noBrowser});
            // After parsing, request->port holds either the default or the given value, so the two
            // cannot be told apart from it. This records from the given names whether --port was
            // typed, which serveCommand uses for nextFreePort.
            line.settle = [&o, request](const Given& given) {
                request->portGiven = given.has(o.port.name);
                return std::string();
            };
            // The shared_ptr is captured by value, so serveCommand reads the request that parsing
            // and settle filled.
            line.run = [request](std::ostream& out, std::ostream& err) {
                return serveCommand(*request, out, err);
            };
            return line;
        },
    };
    return command;
}

}  // namespace oarlumeSim
