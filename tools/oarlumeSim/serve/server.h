// The tuning page's HTTP server on 127.0.0.1 (cpp-httplib): the page's own assets, the JSON API
// over a TuningSession, JSON errors. Takes a session and a port; gives a server to run and stop.
#pragma once
#include <atomic>
#include <memory>
#include <string>

namespace httplib {
class Server;
}

namespace oarlumeSim {

class TuningSession;

class TuningServer {
public:
    explicit TuningServer(TuningSession& session);
    ~TuningServer();
    TuningServer(const TuningServer&) = delete;
    TuningServer& operator=(const TuningServer&) = delete;

    // Listens on 127.0.0.1 only, at port (0: any free one); false with the system's reason.
    bool bind(int port, std::string& problem);
    int port() const { return port_; }

    // Serves until stop() is called from another thread (or a signal handler's thread).
    void run();
    // Returns once run() has, or at once if run() has not begun: a later run() returns at once.
    void stop();

private:
    void addRoutes();

    TuningSession& session_;
    std::unique_ptr<httplib::Server> server_;
    int port_ = 0;
    int socket_ = -1;  // the listening socket, as httplib made it
    std::atomic<bool> stopping_{false}, started_{false}, finished_{false};
};

}  // namespace oarlumeSim
