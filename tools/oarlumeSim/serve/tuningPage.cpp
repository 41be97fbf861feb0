// The tuning page served until stopped: the session, and the server on 127.0.0.1, which stops on
// Ctrl-C or SIGTERM (and with its console window, on Windows). In the players' build it may move
// past a port in use, opens the page in the browser and tells the player what the window is
// for. Takes the launch; gives when it ends.
#include "tools/oarlumeSim/serve/tuningPage.h"

#include <memory>

#include "tools/oarlumeSim/files/desktop.h"
#include "tools/oarlumeSim/serve/server.h"
#include "tools/oarlumeSim/serve/session.h"
#include "tools/oarlumeSim/text/program.h"
#include "tools/oarlumeSim/text/userText.h"

namespace oarlumeSim {

namespace {

// How many ports from the one asked for a launch that may move on tries: another program on
// 8765 rarely comes with a hundred more.
constexpr int portsToTry = 100;
constexpr int highestPort = 65535;

// A server listening at launch.port, or where the launch allows, at the first free one after
// it; null, with the reason the port asked for gave, when none could be had.
std::unique_ptr<TuningServer> listening(TuningSession& session, const ServeLaunch& launch,
                                        std::string& problem) {
    const int tries = launch.nextFreePort && launch.port != 0 ? portsToTry : 1;
    for (int i = 0; i < tries && launch.port + i <= highestPort; ++i) {
        // A fresh server each time: one whose bind failed keeps its socket.
        auto server = std::make_unique<TuningServer>(session);
        std::string why;
        if (server->bind(launch.port + i, why)) return server;
        if (i == 0) problem = why;
    }
    return nullptr;
}

// What the console says once the page answers, in the players' build: for someone who
// double-clicked a program in the game folder.
void tellPlayer(const ServeLaunch& launch, const TuningSession& session, int port,
                std::ostream& out) {
    if (port != launch.port && launch.port != 0)
        out << "(port " << launch.port << " is in use by another program: this page is on port "
            << port << ")" << std::endl;
    const std::string file = printablePath(launch.ini);
    if (session.startsFromShipped())
        out << "The file " << file << " does not exist yet: the page offers the shipped "
            << "settings, and Save creates it." << std::endl;
    else
        out << "Editing " << file << std::endl;
    if (launch.openBrowser) {
        const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/";
        if (const std::string problem = os::openInBrowser(url); problem.empty())
            out << "The page opens in your browser; if it does not, open the address above."
                << std::endl;
        else
            out << "Could not open your browser (" << problem << "): open the address above in it."
                << std::endl;
    }
    out << "Close this window (or press Ctrl-C) to stop the tuner." << std::endl;
    out << "The game reads Oarlume.ini when it starts: after a Save, restart the game (or reload "
           "the scripts) to feel the change."
        << std::endl;
}

}  // namespace

bool serveTuningPage(const ServeLaunch& launch, std::ostream& out, std::ostream& err) {
    const std::string command = commandName("serve");
    const ServeSetup setup{launch.ini, launch.scenario};
    TuningSession session;
    std::string problem;
    if (!session.open(setup, problem)) {
        err << command << ": " << problem << "\n";
        return false;
    }
    std::unique_ptr<TuningServer> server = listening(session, launch, problem);
    if (server == nullptr) {
        err << command << ": " << problem << "\n";
        return false;
    }
    // Before the address is out, so that a signal sent as soon as it is read stops the server.
    server->stopOnSignals();
    out << "http://127.0.0.1:" << server->port() << "/" << std::endl;
    if (playersBuild) {
        tellPlayer(launch, session, server->port(), out);
    } else {
        if (session.startsFromShipped())
            out << printablePath(setup.ini)
                << " does not exist yet: the page offers the shipped settings; Save creates it"
                << std::endl;
        else
            out << "editing " << printablePath(setup.ini) << std::endl;
        out << "Ctrl-C stops the server" << std::endl;
    }
    server->run();
    err << command << ": stopped\n";
    return true;
}

}  // namespace oarlumeSim
