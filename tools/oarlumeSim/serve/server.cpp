// The tuning page's HTTP server on Boost.Beast and Boost.Asio: one thread does every socket's I/O
// asynchronously, so a slow client holds nothing but its own connection, and one worker runs the
// session's work in arrival order, so the session needs no lock. Every request is screened on
// its header, read whole within its limits, then answered; a refused one closes its connection.
// Takes HTTP requests; gives the session's answers.
#include "tools/oarlumeSim/serve/server.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core.hpp>
// Beast's parser returns Boost 1.74's optional, which GCC's -Wmaybe-uninitialized wrongly flags
// under the sanitizers.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <boost/beast/http.hpp>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <optional>
#include <random>
#include <string_view>
#include <vector>

#include "tools/oarlumeSim/report/jsonDocument.h"
#include "tools/oarlumeSim/serve/embeddedFiles.h"
#include "tools/oarlumeSim/serve/session.h"
#include "tools/oarlumeSim/text/userText.h"

namespace oarlumeSim {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;
using nlohmann::json;
using Request = http::request<http::string_body>;
using Response = http::response<http::string_body>;

constexpr const char* loopback = "127.0.0.1";
constexpr const char* tokenHeader = "X-Oarlume-Token";
// What one read may hold: a whole header and the start of its body.
constexpr std::size_t bufferLimit = 2 * ServeLimits::header;
// After a refusal, what the client still sends is read and dropped for a moment before the
// close, so that the client reads the refusal rather than a reset. Nothing of it is parsed.
constexpr auto lingerTime = std::chrono::milliseconds(500);
constexpr std::size_t lingerBytes = 1024 * 1024;
// At the connection limit the one that has waited longest without a whole request makes room,
// once it has waited this long: a younger one's request may be on its way still.
constexpr auto evictionGrace = std::chrono::milliseconds(200);
// A reading no longer than this is answered on the I/O thread.
constexpr std::size_t quickReadBytes = 1024;
// Connections the system holds until they are accepted.
constexpr int listenBacklog = 256;

enum class Work { asset, settings, ride, preview, read, ini, save, reload, versions, restore };

struct Route {
    std::string_view path;
    http::verb method;  // GET answers HEAD too
    Work work;
    const char* asset;  // a page asset's name in the binary, and its type
    const char* type;
};

constexpr Route routes[] = {
    {"/", http::verb::get, Work::asset, "index.html", "text/html; charset=utf-8"},
    {"/app.js", http::verb::get, Work::asset, "app.js", "text/javascript; charset=utf-8"},
    {"/app.css", http::verb::get, Work::asset, "app.css", "text/css; charset=utf-8"},
    {"/api/settings", http::verb::get, Work::settings, nullptr, nullptr},
    {"/api/ride", http::verb::post, Work::ride, nullptr, nullptr},
    {"/api/preview", http::verb::post, Work::preview, nullptr, nullptr},
    {"/api/ini", http::verb::post, Work::ini, nullptr, nullptr},
    {"/api/save", http::verb::post, Work::save, nullptr, nullptr},
    {"/api/reload", http::verb::post, Work::reload, nullptr, nullptr},
    {"/api/read", http::verb::post, Work::read, nullptr, nullptr},
    {"/api/versions", http::verb::get, Work::versions, nullptr, nullptr},
    {"/api/restore", http::verb::post, Work::restore, nullptr, nullptr},
};

Response answerWith(http::status status, const char* type, std::string body) {
    Response response{status, 11};
    response.set(http::field::content_type, type);
    response.set(http::field::cache_control, "no-store");
    response.body() = std::move(body);
    return response;
}

Response jsonAnswer(http::status status, const json& body) {
    return answerWith(status, "application/json; charset=utf-8", documentText(body));
}

Response errorAnswer(http::status status, const std::string& message) {
    return jsonAnswer(status, {{"error", message}});
}

Response assetAnswer(const Route& route) {
    Response response{http::status::ok, 11};
    response.set(http::field::content_type, route.type);
    response.set("Content-Security-Policy",
                 "default-src 'self'; img-src 'self' blob: data:; object-src 'none'; "
                 "base-uri 'none'; form-action 'none'; frame-ancestors 'none'");
    response.set("X-Content-Type-Options", "nosniff");
    response.body() = std::string(embeddedFile(route.asset));
    return response;
}

// The session's answer to an API request; runs on the worker, one request at a time.
Response apiAnswer(const Route& route, TuningSession& session, const std::string& token,
                   const std::string& text) {
    json body = json::object();
    if (route.method == http::verb::post) {
        body = json::parse(text, nullptr, false);
        if (body.is_discarded() || !body.is_object())
            return errorAnswer(http::status::bad_request, "the body must be a JSON object");
    }
    try {
        switch (route.work) {
        case Work::settings: {
            json settings = session.settings();
            settings["token"] = token;
            return jsonAnswer(http::status::ok, settings);
        }
        case Work::ride: return jsonAnswer(http::status::ok, session.ride(body));
        case Work::preview: return jsonAnswer(http::status::ok, session.preview(body));
        case Work::ini: return answerWith(http::status::ok, "text/plain", session.editedText(body));
        case Work::save: return jsonAnswer(http::status::ok, session.save(body));
        case Work::reload: return jsonAnswer(http::status::ok, session.reload());
        case Work::read: return jsonAnswer(http::status::ok, TuningSession::read(body));
        case Work::versions: return jsonAnswer(http::status::ok, session.versions());
        case Work::restore: return jsonAnswer(http::status::ok, session.restore(body));
        case Work::asset: break;
        }
    } catch (const ApiError& error) {
        return errorAnswer(static_cast<http::status>(error.status), error.what());
    } catch (const std::exception& error) {
        return errorAnswer(http::status::internal_server_error, printable(error.what()));
    }
    return assetAnswer(route);
}

// 128 bits from the system's own source of randomness, as hex.
std::string freshToken() {
    std::random_device source;
    std::string token;
    for (int word = 0; word < 4; ++word)
        for (std::uint32_t bits = source(), digit = 0; digit < 8; ++digit, bits >>= 4)
            token += "0123456789abcdef"[bits & 15];
    return token;
}

// In time independent of where the two differ.
bool sameSecret(std::string_view given, std::string_view secret) {
    if (given.size() != secret.size()) return false;
    unsigned difference = 0;
    for (std::size_t i = 0; i < given.size(); ++i)
        difference |= static_cast<unsigned char>(given[i] ^ secret[i]);
    return difference == 0;
}

std::string_view viewOf(beast::string_view text) { return {text.data(), text.size()}; }

bool sameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// A field's values, however many times it was sent.
std::vector<std::string_view> valuesOf(const Request& request, http::field field) {
    std::vector<std::string_view> values;
    auto [from, to] = request.equal_range(field);
    for (; from != to; ++from) values.push_back(trimmed(viewOf(from->value())));
    return values;
}

bool tooManyFields(const Request& request) {
    return static_cast<std::size_t>(std::distance(request.begin(), request.end())) > ServeLimits::fields;
}

struct Refusal {
    http::status status;
    std::string message;
    const char* allow = nullptr;
};

const std::string tooLarge =
    "the body is larger than " + std::to_string(ServeLimits::body) + " bytes";

// Whether a request whose header has arrived may go on to its body: the path, the method, that
// it was meant for this server and this run, and a body this server reads as sent. On success
// route is the request's.
std::optional<Refusal> screen(const Request& request, int port, const std::string& token,
                              const Route*& route) {
    if (request.version() != 10 && request.version() != 11)
        return Refusal{http::status::http_version_not_supported, "this server speaks HTTP/1.1"};
    if (tooManyFields(request))
        return Refusal{http::status::request_header_fields_too_large,
                       "more than " + std::to_string(ServeLimits::fields) + " header fields"};
    const std::string_view target = viewOf(request.target());
    const std::string_view path = target.substr(0, target.find('?'));
    route = nullptr;
    for (const Route& candidate : routes)
        if (candidate.path == path) route = &candidate;
    if (route == nullptr)
        return Refusal{http::status::not_found, "no such page: " + quotedText(path)};
    const bool get = route->method == http::verb::get;
    if (request.method() != route->method && !(get && request.method() == http::verb::head))
        return Refusal{http::status::method_not_allowed,
                       quotedText(path) + " takes " + (get ? "GET" : "POST") + ", not " +
                           quotedText(viewOf(request.method_string())),
                       get ? "GET, HEAD" : "POST"};
    // A page of another site that points a name at 127.0.0.1 sends its own name as Host.
    const std::string suffix = ":" + std::to_string(port);
    const std::vector<std::string_view> hosts = valuesOf(request, http::field::host);
    const std::string_view host = hosts.empty() ? std::string_view() : hosts.front();
    if (hosts.size() != 1 || (host != loopback + suffix && host != "localhost" + suffix))
        return Refusal{http::status::forbidden,
                       "this server answers only to 127.0.0.1" + suffix + ", not " + quotedText(host)};
    // No page elsewhere can read the token, nor send a header of its own without asking first.
    if (!get) {
        auto given = request.find(tokenHeader);
        if (given == request.end() || !sameSecret(viewOf(given->value()), token) ||
            request.count(tokenHeader) != 1)
            return Refusal{http::status::forbidden,
                           std::string("a change needs this run's token in ") + tokenHeader +
                               " (GET /api/settings gives it)"};
    }
    const std::vector<std::string_view> transfer = valuesOf(request, http::field::transfer_encoding);
    if (!transfer.empty() && (transfer.size() != 1 || !sameLetters(transfer.front(), "chunked")))
        return Refusal{http::status::bad_request, "a body is sent whole or chunked, nothing else"};
    for (std::string_view coding : valuesOf(request, http::field::content_encoding))
        if (!sameLetters(coding, "identity"))
            return Refusal{http::status::unsupported_media_type,
                           "the body must be sent as it is, not encoded as " + quotedText(coding)};
    if (!get && !viewOf(request[http::field::content_type]).starts_with("application/json"))
        return Refusal{http::status::unsupported_media_type,
                       "the body must be JSON, sent as application/json"};
    const std::vector<std::string_view> expect = valuesOf(request, http::field::expect);
    if (!expect.empty() && (expect.size() != 1 || !sameLetters(expect.front(), "100-continue")))
        return Refusal{http::status::expectation_failed, "the only expectation met is 100-continue"};
    return std::nullopt;
}

bool isHttpError(const beast::error_code& error) {
    return error.category() == http::make_error_code(http::error::bad_method).category();
}

}  // namespace

struct TuningServer::State {
    class Connection;

    explicit State(TuningSession& session) : session(session), token(freshToken()) {}
    // Connections destroyed from here on must not wake the admission timer.
    ~State() { stopping = true; }

    void acceptNext();
    void forget(Connection* connection);
    void shutDown();

    TuningSession& session;
    const std::string token;
    int port = 0;
    std::atomic<bool> stopping{false};
    // The I/O thread's own: the open connections, and the rides riding or waiting.
    std::vector<Connection*> connections;
    int ridesIn = 0;
    asio::io_context io{1};
    tcp::acceptor acceptor{io};
    asio::steady_timer admission{io};
    std::optional<asio::signal_set> signals;
    // Declared last so that it stops first: the work it holds holds connections.
    asio::thread_pool worker{1};
};

// One client's connection: waits for a request, reads its header, screens it, reads its body,
// has it answered, writes the answer; then the next request or, after a refusal, the close.
class TuningServer::State::Connection : public std::enable_shared_from_this<Connection> {
public:
    Connection(State& state, tcp::socket socket) : state_(state), stream_(std::move(socket)) {
        state_.connections.push_back(this);
    }
    ~Connection() { state_.forget(this); }

    void start() { waitForRequest(); }

    // At once, whatever it was doing: an eviction, or the server stopping.
    void close() {
        if (phase_ == Phase::closed) return;
        phase_ = Phase::closed;
        state_.forget(this);
        stream_.close();
    }

    // Only a connection without a whole request may be evicted, a lingering one first, then
    // the one that has waited longest.
    bool evictable() const {
        return phase_ == Phase::idle || phase_ == Phase::reading || phase_ == Phase::lingering;
    }
    bool lingering() const { return phase_ == Phase::lingering; }
    Clock::time_point waitingSince() const { return since_; }
    bool before(const Connection& other) const {
        if (lingering() != other.lingering()) return lingering();
        return since_ < other.since_;
    }

private:
    enum class Phase { idle, reading, working, answering, lingering, closed };

    // Each step's completion: nothing more happens on a closed connection.
    template <class Step>
    auto then(Step step) {
        return [self = shared_from_this(), step](beast::error_code error, std::size_t bytes) {
            if (self->phase_ != Phase::closed) ((*self).*step)(error, bytes);
        };
    }

    void waitForRequest() {
        phase_ = Phase::idle;
        since_ = Clock::now();
        parser_.emplace();
        parser_->header_limit(ServeLimits::header);
        parser_->body_limit(ServeLimits::body);
        if (buffer_.size() > 0) return readHeader();  // it came right behind the last one
        stream_.expires_after(std::chrono::milliseconds(ServeLimits::idleMs));
        stream_.async_read_some(buffer_.prepare(bufferLimit), then(&Connection::firstBytes));
    }

    void firstBytes(beast::error_code error, std::size_t bytes) {
        if (error) return close();  // idle too long, or gone
        buffer_.commit(bytes);
        readHeader();
    }

    void readHeader() {
        phase_ = Phase::reading;
        // One deadline for the whole request, however its bytes trickle in.
        stream_.expires_after(std::chrono::milliseconds(ServeLimits::requestMs));
        http::async_read_header(stream_, buffer_, *parser_, then(&Connection::headerRead));
    }

    void headerRead(beast::error_code error, std::size_t) {
        if (error == http::error::header_limit || error == http::error::buffer_overflow)
            return refuse({http::status::request_header_fields_too_large,
                           "the header is larger than " + std::to_string(ServeLimits::header) +
                               " bytes"});
        if (error == http::error::body_limit) return refuse({http::status::payload_too_large, tooLarge});
        if (isHttpError(error) && error != http::error::end_of_stream &&
            error != http::error::partial_message)
            return refuse({http::status::bad_request, "not an HTTP/1.1 request: " + error.message()});
        if (error) return close();
        if (std::optional<Refusal> refusal =
                screen(parser_->get(), state_.port, state_.token, route_))
            return refuse(*refusal);
        if (parser_->get().count(http::field::expect) == 1 && parser_->get().version() == 11 &&
            !parser_->is_done()) {
            static constexpr std::string_view goOn = "HTTP/1.1 100 Continue\r\n\r\n";
            return asio::async_write(stream_, asio::buffer(goOn.data(), goOn.size()),
                                     then(&Connection::readBody));
        }
        readBody({}, 0);
    }

    void readBody(beast::error_code error, std::size_t) {
        if (error) return close();
        if (parser_->is_done()) return bodyRead({}, 0);
        http::async_read(stream_, buffer_, *parser_, then(&Connection::bodyRead));
    }

    void bodyRead(beast::error_code error, std::size_t) {
        if (error == http::error::body_limit) return refuse({http::status::payload_too_large, tooLarge});
        if (isHttpError(error) && error != http::error::end_of_stream &&
            error != http::error::partial_message)
            return refuse({http::status::bad_request, "not an HTTP/1.1 body: " + error.message()});
        if (error) return close();
        // A chunked body's trailer adds fields.
        if (tooManyFields(parser_->get()))
            return refuse({http::status::request_header_fields_too_large,
                           "more than " + std::to_string(ServeLimits::fields) + " header fields"});
        dispatch();
    }

    void dispatch() {
        phase_ = Phase::working;
        stream_.expires_never();
        const Route& route = *route_;
        if (route.work == Work::asset) return answer(assetAnswer(route));
        // A reading of a typed value takes microseconds and no session: it waits for no ride. A
        // long text (a page pasted into a field) costs milliseconds, and goes to the worker.
        if (route.work == Work::read && parser_->get().body().size() <= quickReadBytes)
            return answer(apiAnswer(route, state_.session, state_.token, parser_->get().body()));
        const bool rides = route.work == Work::ride || route.work == Work::preview;
        if (rides && state_.ridesIn > rideQueueBound)
            return refuse({http::status::service_unavailable,
                           "busy: " + std::to_string(rideQueueBound) +
                               " rides are waiting already; try again shortly"});
        if (rides) ++state_.ridesIn;
        asio::post(state_.worker, [self = shared_from_this(), rides,
                                   body = std::move(parser_->get().body())]() mutable {
            State& state = self->state_;
            Response response = apiAnswer(*self->route_, state.session, state.token, body);
            // The connection goes back whole to the I/O thread, the only one that touches it.
            asio::post(state.io, [self = std::move(self), rides, response = std::move(response)]() mutable {
                if (rides) --self->state_.ridesIn;
                if (self->phase_ != Phase::closed) self->answer(std::move(response));
            });
        });
    }

    void refuse(const Refusal& refusal) {
        Response response = errorAnswer(refusal.status, refusal.message);
        if (refusal.allow != nullptr) response.set(http::field::allow, refusal.allow);
        answer(std::move(response));
    }

    // Every answer but a success closes the connection after it.
    void answer(Response response) {
        const Request& request = parser_->get();
        const bool known = request.version() == 10 || request.version() == 11;
        response.version(known ? request.version() : 11);
        response.keep_alive(response.result_int() < 400 && known && request.keep_alive());
        response.prepare_payload();
        if (request.method() == http::verb::head) {
            const std::size_t length = response.body().size();
            response.body().clear();
            response.content_length(length);
        }
        response_ = std::move(response);
        phase_ = Phase::answering;
        stream_.expires_after(std::chrono::milliseconds(ServeLimits::answerMs));
        http::async_write(stream_, response_, then(&Connection::answered));
    }

    void answered(beast::error_code error, std::size_t) {
        if (error) return close();
        if (!response_.keep_alive()) return linger();
        response_ = {};
        waitForRequest();
    }

    void linger() {
        phase_ = Phase::lingering;
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
        buffer_.clear();
        stream_.expires_after(lingerTime);
        stream_.async_read_some(buffer_.prepare(bufferLimit), then(&Connection::drained));
    }

    void drained(beast::error_code error, std::size_t bytes) {
        dropped_ += bytes;
        if (error || dropped_ > lingerBytes) return close();
        stream_.async_read_some(buffer_.prepare(bufferLimit), then(&Connection::drained));
    }

    State& state_;
    beast::tcp_stream stream_;
    beast::flat_buffer buffer_{bufferLimit};
    std::optional<http::request_parser<http::string_body>> parser_;
    const Route* route_ = nullptr;
    Response response_;
    Phase phase_ = Phase::idle;
    Clock::time_point since_ = Clock::now();
    std::size_t dropped_ = 0;
};

void TuningServer::State::acceptNext() {
    if (stopping) return;
    if (connections.size() >= ServeLimits::connections) {
        Connection* oldest = nullptr;
        for (Connection* connection : connections)
            if (connection->evictable() && (oldest == nullptr || connection->before(*oldest)))
                oldest = connection;
        const Clock::duration waited =
            oldest == nullptr ? Clock::duration::zero() : Clock::now() - oldest->waitingSince();
        if (oldest == nullptr || (!oldest->lingering() && waited < evictionGrace)) {
            // Until one has waited long enough, or one closes (forget() cancels the wait).
            admission.expires_after(evictionGrace - waited);
            admission.async_wait([this](beast::error_code) { acceptNext(); });
            return;
        }
        oldest->close();
    }
    acceptor.async_accept([this](beast::error_code error, tcp::socket socket) {
        if (stopping) return;
        if (!error) {
            std::make_shared<Connection>(*this, std::move(socket))->start();
            return acceptNext();
        }
        // Out of descriptors, say: a moment before the next try, rather than a busy loop.
        admission.expires_after(evictionGrace);
        admission.async_wait([this](beast::error_code) { acceptNext(); });
    });
}

void TuningServer::State::forget(Connection* connection) {
    auto found = std::find(connections.begin(), connections.end(), connection);
    if (found == connections.end()) return;
    connections.erase(found);
    if (!stopping) admission.cancel();
}

void TuningServer::State::shutDown() {
    stopping = true;
    beast::error_code ignored;
    acceptor.close(ignored);
    admission.cancel();
    if (signals) signals->cancel(ignored);
    const std::vector<Connection*> open = connections;
    for (Connection* connection : open) connection->close();
    io.stop();
}

TuningServer::TuningServer(TuningSession& session) : state_(std::make_unique<State>(session)) {}

TuningServer::~TuningServer() = default;

bool TuningServer::bind(int port, std::string& problem) {
    beast::error_code error;
    const tcp::endpoint at(asio::ip::make_address_v4(loopback), static_cast<unsigned short>(port));
    tcp::acceptor& acceptor = state_->acceptor;
    acceptor.open(at.protocol(), error);
#ifndef _WIN32
    // A port whose last connections are still in TIME_WAIT can be listened on again at once.
    // (On Windows the same option would let a second server take the port from the first.)
    if (!error) acceptor.set_option(tcp::acceptor::reuse_address(true), error);
#endif
    if (!error) acceptor.bind(at, error);
    if (!error) acceptor.listen(listenBacklog, error);
    if (!error) state_->port = acceptor.local_endpoint(error).port();
    if (!error) return true;
    problem = std::string("cannot listen on ") + loopback + ":" + std::to_string(port) + ": " +
              error.message();
    return false;
}

int TuningServer::port() const { return state_->port; }

const std::string& TuningServer::token() const { return state_->token; }

void TuningServer::stopOnSignals() {
    state_->signals.emplace(state_->io, SIGINT, SIGTERM);
    state_->signals->async_wait([state = state_.get()](beast::error_code error, int) {
        if (!error) state->shutDown();
    });
}

void TuningServer::run() {
    if (!state_->stopping) {
        state_->acceptNext();
        state_->io.run();
    }
    // What the worker has begun ends (a ride only touches memory; a Save finishes its rename);
    // what waits for it is dropped.
    state_->worker.stop();
    state_->worker.join();
}

void TuningServer::stop() {
    state_->stopping = true;
    asio::post(state_->io, [state = state_.get()] { state->shutDown(); });
}

}  // namespace oarlumeSim
