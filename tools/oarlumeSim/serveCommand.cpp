// oarlume-sim serve: the tuning page on 127.0.0.1, its address as the first line on out, until
// Ctrl-C or SIGTERM. Takes a ServeRequest; gives the exit status once the server has stopped.
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <ctime>
#include <thread>

#include "tools/oarlumeSim/commands.h"
#include "tools/oarlumeSim/tuningServer.h"
#include "tools/oarlumeSim/tuningSession.h"
#include "tools/oarlumeSim/userText.h"

namespace oarlumeSim {

namespace {

constexpr const char* command = "oarlume-sim serve";

// Ctrl-C and SIGTERM held back from every thread the server starts, and waited for by one
// thread of ours, which stops the server: httplib's stop is no call for a signal handler.
class StopSignals {
public:
    StopSignals() {
        sigemptyset(&signals_);
        sigaddset(&signals_, SIGINT);
        sigaddset(&signals_, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &signals_, &previous_);
    }
    ~StopSignals() {
        done_ = true;
        if (waiter_.joinable()) waiter_.join();
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }

    void stopOnSignal(TuningServer& server) {
        waiter_ = std::thread([this, &server] {
            const timespec tick{0, 100'000'000};
            while (!done_)
                if (sigtimedwait(&signals_, nullptr, &tick) > 0) {
                    server.stop();
                    return;
                }
        });
    }

private:
    sigset_t signals_{}, previous_{};
    std::atomic<bool> done_{false};
    std::thread waiter_;
};

}  // namespace

int serveCommand(const ServeRequest& request, std::ostream& out, std::ostream& err) {
    StopSignals signals;  // before any thread starts, so that all of them inherit the mask
    TuningSession session;
    std::string problem;
    if (!session.open({request.ini, request.scenario}, problem)) {
        err << command << ": " << problem << "\n";
        return exitUsage;
    }
    TuningServer server(session);
    if (!server.bind(request.port, problem)) {
        err << command << ": " << problem << "\n";
        return exitUsage;
    }
    out << "http://127.0.0.1:" << server.port() << "/" << std::endl;
    if (session.startsFromShipped())
        out << printable(request.ini)
            << " does not exist yet: the page offers the shipped settings; Save creates it"
            << std::endl;
    else
        out << "editing " << printable(request.ini) << std::endl;
    out << "Ctrl-C stops the server" << std::endl;
    signals.stopOnSignal(server);
    server.run();
    err << command << ": stopped\n";
    return exitOk;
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
