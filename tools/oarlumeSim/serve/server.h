// The tuning page's HTTP server on 127.0.0.1 (Boost.Beast over Boost.Asio): the page's own
// assets, the JSON API over a TuningSession, JSON errors, every request held to limits of size,
// count and time. Takes a session and a port; gives a server to run and stop.
#pragma once
#include <cstddef>
#include <memory>
#include <string>

namespace oarlumeSim {

class TuningSession;

// What a request may be. A refused request is answered and its connection closed, so nothing
// after it is read as a request.
struct ServeLimits {
    static constexpr std::size_t body = 64 * 1024;      // bytes on the wire, 413 past it
    static constexpr std::size_t header = 8 * 1024;     // request line and fields, 431 past it
    static constexpr std::size_t fields = 64;           // header fields, 431 past it
    static constexpr std::size_t connections = 64;      // open at once
    static constexpr int idleMs = 2000;                 // a connection waiting for a request
    static constexpr int requestMs = 4000;              // a request whole, from its first byte
    static constexpr int answerMs = 4000;               // an answer taken by the client
};

class TuningServer {
public:
    explicit TuningServer(TuningSession& session);
    ~TuningServer();
    TuningServer(const TuningServer&) = delete;
    TuningServer& operator=(const TuningServer&) = delete;

    // Listens on 127.0.0.1 only, at port (0: any free one); false with the system's reason.
    bool bind(int port, std::string& problem);
    int port() const;
    // This run's secret: GET /api/settings gives it as "token", and every POST must send it
    // back in X-Oarlume-Token, which a page of another site can neither read nor send.
    const std::string& token() const;

    // Makes Ctrl-C and SIGTERM stop run() (on Windows, the console's Ctrl-C).
    void stopOnSignals();
    // Serves on the calling thread until stopped; the session's work runs on one worker.
    void run();
    // Makes run() return soon, from any thread; a later run() returns at once.
    void stop();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace oarlumeSim
