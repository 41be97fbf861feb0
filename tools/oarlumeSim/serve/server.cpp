// Routes of the tuning page over cpp-httplib: one table of paths and methods, 404 and 405 from
// it, JSON errors, a bounded pool of workers. Takes HTTP requests; gives the session's answers.
#include "tools/oarlumeSim/serve/server.h"

#include <httplib.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "tools/oarlumeSim/serve/embeddedFiles.h"
#include "tools/oarlumeSim/report/jsonDocument.h"
#include "tools/oarlumeSim/serve/session.h"
#include "tools/oarlumeSim/text/userText.h"

namespace oarlumeSim {

namespace {

using nlohmann::json;

constexpr const char* loopback = "127.0.0.1";
// The largest request body the server reads: far above any settings file a page posts.
constexpr std::size_t requestBodyLimit = 64 * 1024;
// Workers: more than the rides that may queue, so the page and the settings still get one.
constexpr std::size_t workerCount = rideQueueBound + 8;
// Connections waiting for a worker; past this the accepting thread serves one itself, and
// the system's listen queue holds the rest.
constexpr std::size_t connectionQueueBound = 64;
// Connections the system holds until they are accepted; httplib's own 5 would turn a burst of
// requests away unanswered.
constexpr int listenBacklog = 256;

// httplib's own pool queues without a bound; this one pushes back instead.
class BoundedPool : public httplib::TaskQueue {
public:
    BoundedPool(std::size_t workers, std::size_t bound) : bound_(bound) {
        for (std::size_t i = 0; i < workers; ++i) threads_.emplace_back([this] { work(); });
    }

    void enqueue(std::function<void()> job) override {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            if (jobs_.size() < bound_) {
                jobs_.push_back(std::move(job));
                ready_.notify_one();
                return;
            }
        }
        job();
    }

    void shutdown() override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        ready_.notify_all();
        for (std::thread& thread : threads_) thread.join();
    }

private:
    void work() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                ready_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
                if (jobs_.empty()) return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            job();
        }
    }

    std::size_t bound_;
    std::vector<std::thread> threads_;
    std::deque<std::function<void()>> jobs_;
    std::mutex mutex_;
    std::condition_variable ready_;
    bool stopping_ = false;
};

void sendJson(httplib::Response& response, int status, const json& body) {
    response.status = status;
    response.set_header("Cache-Control", "no-store");
    // With its charset named, httplib leaves JSON uncompressed: on the loopback, brotli over a
    // preview's drawings would cost ten times the ride.
    response.set_content(documentText(body), "application/json; charset=utf-8");
}

void sendError(httplib::Response& response, int status, const std::string& message) {
    sendJson(response, status, {{"error", message}});
}

struct Route {
    const char* path;
    const char* method;  // GET answers HEAD too
    // A page asset, served from the binary; null for the API.
    const char* asset;
    const char* type;
    std::function<void(TuningSession&, const json&, httplib::Response&)> api;
};

const std::vector<Route>& routes() {
    static const std::vector<Route> table = {
        {"/", "GET", "index.html", "text/html; charset=utf-8", nullptr},
        {"/app.js", "GET", "app.js", "text/javascript; charset=utf-8", nullptr},
        {"/app.css", "GET", "app.css", "text/css; charset=utf-8", nullptr},
        {"/api/settings", "GET", nullptr, nullptr,
         [](TuningSession& s, const json&, httplib::Response& r) { sendJson(r, 200, s.settings()); }},
        {"/api/ride", "POST", nullptr, nullptr,
         [](TuningSession& s, const json& q, httplib::Response& r) { sendJson(r, 200, s.ride(q)); }},
        {"/api/preview", "POST", nullptr, nullptr,
         [](TuningSession& s, const json& q, httplib::Response& r) { sendJson(r, 200, s.preview(q)); }},
        {"/api/ini", "POST", nullptr, nullptr,
         [](TuningSession& s, const json& q, httplib::Response& r) {
             r.set_header("Cache-Control", "no-store");
             r.set_content(s.editedText(q), "text/plain");
         }},
        {"/api/save", "POST", nullptr, nullptr,
         [](TuningSession& s, const json& q, httplib::Response& r) { sendJson(r, 200, s.save(q)); }},
        {"/api/reload", "POST", nullptr, nullptr,
         [](TuningSession& s, const json&, httplib::Response& r) { sendJson(r, 200, s.reload()); }},
    };
    return table;
}

// What screening refuses a request with; status 0 lets it through.
struct Refusal {
    int status = 0;
    std::string message;
};

// Whether the request was meant for this server: a page of another site that points a name
// at 127.0.0.1 sends its own name as Host, and cannot send JSON without asking first.
Refusal foreignProblem(const httplib::Request& request, int port) {
    const std::string host = request.get_header_value("Host");
    const std::string suffix = ":" + std::to_string(port);
    if (host != loopback + suffix && host != "localhost" + suffix)
        return {403, "this server answers only to 127.0.0.1" + suffix + ", not " + quotedText(host)};
    if (request.method == "POST" &&
        request.get_header_value("Content-Type").rfind("application/json", 0) != 0)
        return {415, "the body must be JSON, sent as application/json"};
    return {};
}

// 404 for a path not in the table, 405 for a method the path does not take, 403 for a request
// from elsewhere, 415 for a body that is not JSON; handled here before any body is read.
httplib::Server::HandlerResponse screen(const httplib::Request& request,
                                        httplib::Response& response, int port) {
    std::string allowed;
    for (const Route& route : routes())
        if (request.path == route.path) allowed = route.method;
    if (allowed.empty()) {
        sendError(response, 404, "no such page: " + quotedText(request.path));
        return httplib::Server::HandlerResponse::Handled;
    }
    const bool fits = request.method == allowed || (allowed == "GET" && request.method == "HEAD");
    if (!fits) {
        response.set_header("Allow", allowed == "GET" ? "GET, HEAD" : allowed);
        sendError(response, 405, quotedText(request.path) + " takes " + allowed + ", not " +
                                     quotedText(request.method));
        return httplib::Server::HandlerResponse::Handled;
    }
    if (Refusal refusal = foreignProblem(request, port); refusal.status != 0) {
        sendError(response, refusal.status, refusal.message);
        return httplib::Server::HandlerResponse::Handled;
    }
    return httplib::Server::HandlerResponse::Unhandled;
}

void answerApi(const Route& route, TuningSession& session, const httplib::Request& request,
               httplib::Response& response) {
    json body = json::object();
    if (route.method == std::string("POST")) {
        body = json::parse(request.body, nullptr, false);
        if (body.is_discarded() || !body.is_object())
            return sendError(response, 400, "the body must be a JSON object");
    }
    try {
        route.api(session, body, response);
    } catch (const ApiError& error) {
        sendError(response, error.status, error.what());
    } catch (const std::exception& error) {
        sendError(response, 500, printable(error.what()));
    }
}

void answerAsset(const Route& route, httplib::Response& response) {
    const std::string_view bytes = embeddedFile(route.asset);
    response.set_header("Content-Security-Policy",
                        "default-src 'self'; img-src 'self' blob: data:; object-src 'none'; "
                        "base-uri 'none'; form-action 'none'; frame-ancestors 'none'");
    response.set_header("X-Content-Type-Options", "nosniff");
    response.set_content(std::string(bytes), route.type);
}

// A path as httplib's patterns take it: a regular expression, its dots escaped.
std::string pattern(const char* path) {
    std::string out;
    for (const char* c = path; *c != '\0'; ++c) out += *c == '.' ? std::string("\\.") : std::string(1, *c);
    return out;
}

}  // namespace

TuningServer::TuningServer(TuningSession& session)
    : session_(session), server_(std::make_unique<httplib::Server>()) {
    server_->new_task_queue = [] { return new BoundedPool(workerCount, connectionQueueBound); };
    server_->set_payload_max_length(requestBodyLimit);
    server_->set_socket_options([this](int socket) {
        int on = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        socket_ = socket;
    });
    server_->set_keep_alive_timeout(2);
    server_->set_read_timeout(5);
    server_->set_write_timeout(5);
    // Whatever httplib answers itself (413, a request it cannot parse) is JSON too.
    server_->set_error_handler(httplib::Server::HandlerWithResponse(
        [](const httplib::Request&, httplib::Response& response) {
        if (!response.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        std::string reason = response.status == 413
                                 ? "the body is larger than " + std::to_string(requestBodyLimit) + " bytes"
                                 : "the request cannot be answered (status " +
                                       std::to_string(response.status) + ")";
        sendError(response, response.status, reason);
        return httplib::Server::HandlerResponse::Handled;
    }));
    addRoutes();
}

TuningServer::~TuningServer() = default;

void TuningServer::addRoutes() {
    server_->set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
        return screen(request, response, port_);
    });
    for (const Route& route : routes()) {
        auto answer = [this, &route](const httplib::Request& request, httplib::Response& response) {
            if (route.asset != nullptr) return answerAsset(route, response);
            answerApi(route, session_, request, response);
        };
        if (route.method == std::string("GET"))
            server_->Get(pattern(route.path), answer);
        else
            server_->Post(pattern(route.path), answer);
    }
}

bool TuningServer::bind(int port, std::string& problem) {
    errno = 0;
    const bool bound = port == 0 ? (port_ = server_->bind_to_any_port(loopback)) > 0
                                 : server_->bind_to_port(loopback, port_ = port);
    // Listening again on a listening socket only changes its backlog.
    if (bound && ::listen(socket_, listenBacklog) == 0) return true;
    problem = std::string("cannot listen on ") + loopback + ":" + std::to_string(port) + ": " +
              std::strerror(errno != 0 ? errno : EADDRINUSE);
    return false;
}

void TuningServer::run() {
    started_ = true;
    if (!stopping_) server_->listen_after_bind();
    finished_ = true;
}

void TuningServer::stop() {
    stopping_ = true;
    // httplib ignores a stop that comes before its loop runs: ask until run() has returned. A
    // run() not begun yet sees stopping_ and serves nothing (both flags are sequentially
    // consistent, so one side always sees the other's).
    while (started_ && !finished_) {
        server_->stop();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace oarlumeSim
