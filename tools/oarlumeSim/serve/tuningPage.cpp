// The tuning page served until Ctrl-C or SIGTERM: the session, the server on 127.0.0.1, and
// one thread that waits for the signal. Takes the file, scenario and port; gives when it ends.
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <ctime>
#include <thread>

#include "tools/oarlumeSim/serve/tuningPage.h"
#include "tools/oarlumeSim/serve/server.h"
#include "tools/oarlumeSim/serve/session.h"
#include "tools/oarlumeSim/text/userText.h"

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

bool serveTuningPage(const std::string& ini, const std::string& scenario, int port,
                     std::ostream& out, std::ostream& err) {
    const ServeSetup setup{ini, scenario};
    StopSignals signals;  // before any thread starts, so that all of them inherit the mask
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
    out << "http://127.0.0.1:" << server.port() << "/" << std::endl;
    if (session.startsFromShipped())
        out << printable(setup.ini)
            << " does not exist yet: the page offers the shipped settings; Save creates it"
            << std::endl;
    else
        out << "editing " << printable(setup.ini) << std::endl;
    out << "Ctrl-C stops the server" << std::endl;
    signals.stopOnSignal(server);
    server.run();
    err << command << ": stopped\n";
    return true;
}

}  // namespace oarlumeSim
