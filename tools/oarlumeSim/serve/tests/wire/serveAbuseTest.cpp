// `oarlume-sim serve` against a hostile client on raw sockets: requests hidden in refused bodies,
// compressed bodies, clients that trickle or never finish, a flood of header fields, an
// oversized Expect: 100-continue, POSTs without this run's token, SIGTERM among slow clients.
// Takes the program to test as its last argument, after any runner (wineRun.sh for the Windows
// build): serve_abuse_tests [gtest flags] [RUNNER...] SIM. Gives gtest's verdict. Each
// server is a child process on a scratch settings file; its memory is read from /proc.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Ms = std::chrono::milliseconds;

std::vector<std::string> command;  // the runner's words, if any, then the program

std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A connection to 127.0.0.1:port, closed when it goes; -1 when refused.
struct Connection {
    int fd = -1;
    explicit Connection(int port) {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_port = htons(static_cast<uint16_t>(port));
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (connect(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0) {
            close(fd);
            fd = -1;
        }
    }
    ~Connection() {
        if (fd >= 0) close(fd);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // False once the server has closed its side or reset the connection.
    bool send(std::string_view bytes) const {
        while (!bytes.empty()) {
            const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (sent <= 0) return false;
            bytes.remove_prefix(static_cast<std::size_t>(sent));
        }
        return true;
    }
};

// What the server sent on a connection until it closed it or `within` passed.
struct Heard {
    std::string bytes;
    bool closed = false;
    Clock::duration took{};

    // The status of each answer, in order: each one's head, then as many bytes as it says.
    std::vector<int> statuses() const {
        std::vector<int> found;
        for (std::size_t at = 0; at < bytes.size() && bytes.compare(at, 7, "HTTP/1.") == 0;) {
            const std::size_t headEnd = bytes.find("\r\n\r\n", at);
            if (headEnd == std::string::npos || at + 12 > headEnd) break;
            const int status = std::atoi(bytes.substr(at + 9, 3).c_str());
            found.push_back(status);
            std::string head = bytes.substr(at, headEnd - at);
            for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            const std::size_t length = head.find("\r\ncontent-length:");
            at = headEnd + 4;
            if (status >= 200 && length != std::string::npos)
                at += std::strtoul(head.c_str() + length + 17, nullptr, 10);
        }
        return found;
    }
    int status() const {
        std::vector<int> all = statuses();
        return all.empty() ? 0 : all.front();
    }
    std::string body() const {
        const std::size_t end = bytes.find("\r\n\r\n");
        return end == std::string::npos ? "" : bytes.substr(end + 4);
    }
};

// Reads until the server closes, `within` passes, or (when given) the first answer's head is in.
Heard hear(const Connection& connection, Ms within, bool firstHeadOnly = false) {
    Heard heard;
    const Clock::time_point start = Clock::now(), end = start + within;
    char buffer[65536];
    while (Clock::now() < end) {
        pollfd wait{connection.fd, POLLIN, 0};
        const int left = static_cast<int>(std::chrono::duration_cast<Ms>(end - Clock::now()).count());
        if (poll(&wait, 1, std::max(left, 1)) <= 0) continue;
        const ssize_t got = recv(connection.fd, buffer, sizeof buffer, 0);
        if (got <= 0) {
            heard.closed = true;
            break;
        }
        heard.bytes.append(buffer, static_cast<std::size_t>(got));
        if (firstHeadOnly && heard.bytes.find("\r\n\r\n") != std::string::npos) break;
    }
    heard.took = Clock::now() - start;
    return heard;
}

std::string hostOf(int port) { return "127.0.0.1:" + std::to_string(port); }

// A POST as the page sends it, with this run's token (none when empty).
std::string post(int port, const std::string& path, const std::string& body, const std::string& token,
                 const std::string& type = "application/json") {
    return "POST " + path + " HTTP/1.1\r\nHost: " + hostOf(port) + "\r\nContent-Type: " + type +
           "\r\nX-Oarlume-Token: " + token + "\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\n\r\n" + body;
}

const std::string saveCrossing =
    R"({"changes": [{"section": "MEDIUM", "key": "GOING_STRAIGHT_FORCE_FORWARD", "raw": 31337}]})";

// oarlume-sim serve on a scratch copy of the shipped settings, as a child process.
class ServeAbuseTest : public ::testing::Test {
protected:
    fs::path folder, ini;
    pid_t pid = -1;
    int output = -1;  // the read end of its stdout
    int port = 0;
    std::string token;
    std::string shipped;

    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = fs::temp_directory_path() / (std::string("oarlumeServeAbuse-") + test->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        ini = folder / "Oarlume.ini";
        fs::copy_file(fs::path(OARLUME_SOURCE_DIR) / "Oarlume.ini", ini);
        shipped = fileText(ini);
        ASSERT_NO_FATAL_FAILURE(start());
    }
    void TearDown() override {
        finish();
        if (HasFailure()) std::fprintf(stderr, "serve's messages:\n%s", fileText(folder / "serve.err").c_str());
        fs::remove_all(folder);
    }

    // As Ctrl-C ends it, SIGKILL only if that fails: wine's server, cleaning up after a
    // program killed with many sockets open, has been seen to fail an assertion and exit.
    void finish() {
        int status = 0;
        if (pid > 0 && (kill(pid, SIGINT) != 0 || !goneWithin(5s, status))) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        pid = -1;
        if (output >= 0) close(output);
        output = -1;
    }

    void start() {
        finish();
        int out[2];
        ASSERT_EQ(pipe(out), 0);
        pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            dup2(out[1], 1);
            close(out[0]);
            close(out[1]);
            // Its messages go to a file: wine's services, which a wine program may start, would
            // keep the test's own stderr open long after, and ctest waits for it to close.
            const int messages = open((folder / "serve.err").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
            if (messages >= 0) {
                dup2(messages, 2);
                close(messages);
            }
            std::vector<std::string> words = command;
            words.push_back("serve");
            // No browser: the Windows build, under its runner, would open one.
            if (command.size() > 1) words.push_back("--no-browser");
            for (const char* word : {"--port", "0", "--ini"}) words.push_back(word);
            words.push_back(ini.string());
            std::vector<char*> argv;
            for (std::string& word : words) argv.push_back(word.data());
            argv.push_back(nullptr);
            execvp(argv[0], argv.data());
            _exit(127);
        }
        close(out[1]);
        // The address is the first line; under wine the start may take a few seconds.
        std::string line;
        const Clock::time_point end = Clock::now() + 60s;
        char c;
        while (Clock::now() < end && line.find('\n') == std::string::npos) {
            pollfd wait{out[0], POLLIN, 0};
            if (poll(&wait, 1, 100) == 1 && read(out[0], &c, 1) == 1) line += c;
            else if (waitpid(pid, nullptr, WNOHANG) == pid) {
                pid = -1;
                break;
            }
        }
        // The rest of its output (a few lines) stays in the pipe, open until the child ends.
        output = out[0];
        const std::string prefix = "http://127.0.0.1:";
        ASSERT_EQ(line.rfind(prefix, 0), 0u) << "serve printed " << line;
        port = std::atoi(line.c_str() + prefix.size());
        ASSERT_GT(port, 0) << line;
        Connection ask(port);
        ASSERT_TRUE(ask.send("GET /api/settings HTTP/1.1\r\nHost: " + hostOf(port) +
                             "\r\nConnection: close\r\n\r\n"));
        Heard settings = hear(ask, 10s);
        ASSERT_EQ(settings.status(), 200) << settings.bytes.substr(0, 200);
        nlohmann::json answer = nlohmann::json::parse(settings.body(), nullptr, false);
        token = answer.is_object() && answer.contains("token") && answer["token"].is_string()
                    ? answer["token"].get<std::string>()
                    : "";
    }

    // The child's peak resident memory (VmHWM) in KiB.
    long peakKiB() const {
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
        return -1;
    }

    // Whether the child has exited by `within`; its wait status in status.
    bool goneWithin(Ms within, int& status) {
        const Clock::time_point end = Clock::now() + within;
        do {
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return true;
            }
            std::this_thread::sleep_for(10ms);
        } while (Clock::now() < end);
        return false;
    }

    bool underRunner() const { return command.size() > 1; }

    // The settings answer on a fresh connection, and how long it took.
    Heard askSettings() const {
        Connection ask(port);
        if (ask.fd < 0) return {};
        ask.send("GET /api/settings HTTP/1.1\r\nHost: " + hostOf(port) + "\r\nConnection: close\r\n\r\n");
        return hear(ask, 5s, true);
    }
};

// Clients that hold connections open by sending a header a byte at a time, from one thread.
class Tricklers {
public:
    Tricklers(int port, int count, Ms every) {
        for (int i = 0; i < count; ++i) connections_.push_back(std::make_unique<Connection>(port));
        sender_ = std::thread([this, every] {
            const std::string header = "GET /api/settings HTTP/1.1\r\nX-Slow: ";
            for (std::size_t next = 0; !done_; ++next) {
                for (auto& connection : connections_)
                    if (connection->fd >= 0)
                        connection->send(std::string_view(&header[next % header.size()], 1));
                for (Ms slept{0}; slept < every && !done_; slept += 10ms) std::this_thread::sleep_for(10ms);
            }
        });
    }
    ~Tricklers() {
        done_ = true;
        sender_.join();
    }
    // How many the server has closed so far.
    int closedByServer() const {
        int closed = 0;
        for (const auto& connection : connections_) {
            char byte;
            pollfd wait{connection->fd, POLLIN, 0};
            if (poll(&wait, 1, 0) == 1 && recv(connection->fd, &byte, 1, MSG_PEEK) <= 0) ++closed;
        }
        return closed;
    }

private:
    std::vector<std::unique_ptr<Connection>> connections_;
    std::atomic<bool> done_{false};
    std::thread sender_;
};

struct SmuggleCase {
    const char* what;
    int status;
    std::string head;  // the refused request's line and fields, up to its Content-Length
    bool overLimit = false;
};

// A refused POST's body holds a whole Save, after padding that pushes it past the server's first
// read or right at its start: it must never be read as a request.
TEST_F(ServeAbuseTest, aRefusedRequestsBodyIsNeverReadAsARequest) {
    const std::string host = "Host: " + hostOf(port) + "\r\n";
    const std::string ours = "X-Oarlume-Token: " + token + "\r\n";
    const std::vector<SmuggleCase> cases = {
        {"another site's Host", 403, "POST /api/save HTTP/1.1\r\nHost: evil.example\r\n" + ours +
                                         "Content-Type: application/json\r\n"},
        {"no such path", 404, "POST /nowhere HTTP/1.1\r\n" + host + ours + "Content-Type: application/json\r\n"},
        {"a GET path posted to", 405, "POST /api/settings HTTP/1.1\r\n" + host + ours +
                                          "Content-Type: application/json\r\n"},
        {"a form's body", 415, "POST /api/save HTTP/1.1\r\n" + host + ours + "Content-Type: text/plain\r\n"},
        {"no token", 403, "POST /api/save HTTP/1.1\r\n" + host + "Content-Type: application/json\r\n"},
        {"a body over the limit", 413, "POST /api/save HTTP/1.1\r\n" + host + ours +
                                           "Content-Type: application/json\r\n", true},
    };
    const std::string smuggled = post(port, "/api/save", saveCrossing, token);
    for (const SmuggleCase& c : cases)
        for (std::size_t padding : {std::size_t{0}, std::size_t{5000}}) {
            const std::string body = std::string(padding, ' ') + smuggled;
            const std::size_t length = c.overLimit ? 100000 : body.size();
            Connection connection(port);
            ASSERT_GE(connection.fd, 0);
            connection.send(c.head + "Content-Length: " + std::to_string(length) + "\r\n\r\n" + body);
            Heard heard = hear(connection, 5s);
            EXPECT_EQ(heard.statuses(), std::vector<int>{c.status})
                << c.what << ", padding " << padding << ": " << heard.bytes.substr(0, 300);
            EXPECT_TRUE(heard.closed) << c.what << ", padding " << padding << ": the connection stays open";
            if (fileText(ini) != shipped) {
                ADD_FAILURE() << c.what << ", padding " << padding << ": the hidden Save was carried out";
                // The next case starts from the file as loaded again.
                std::ofstream(ini, std::ios::binary) << shipped;
                Connection reload(port);
                reload.send(post(port, "/api/reload", "{}", token));
                hear(reload, 5s, true);
            }
        }
    // The hidden request itself, sent as a request, is one the server carries out.
    Connection direct(port);
    direct.send(smuggled);
    EXPECT_EQ(hear(direct, 5s, true).status(), 200);
    EXPECT_NE(fileText(ini), shipped);
}

// A gzip body that inflates to 56 MiB fits the body limit compressed; brotli is refused by name.
TEST_F(ServeAbuseTest, compressedBodiesAreRefusedUninflated) {
    std::string bomb;
    z_stream zip{};
    ASSERT_EQ(deflateInit2(&zip, 9, Z_DEFLATED, 31, 9, Z_DEFAULT_STRATEGY), Z_OK);
    std::vector<unsigned char> zeros(1 << 20), out(1 << 16);
    constexpr int megabytes = 56;
    for (int megabyte = 0; megabyte <= megabytes; ++megabyte) {
        zip.next_in = zeros.data();
        zip.avail_in = megabyte < megabytes ? static_cast<uInt>(zeros.size()) : 0;
        do {
            zip.next_out = out.data();
            zip.avail_out = static_cast<uInt>(out.size());
            deflate(&zip, megabyte < megabytes ? Z_NO_FLUSH : Z_FINISH);
            bomb.append(reinterpret_cast<char*>(out.data()), out.size() - zip.avail_out);
        } while (zip.avail_out == 0);
    }
    deflateEnd(&zip);
    ASSERT_LT(bomb.size(), 64u * 1024) << "the bomb must fit the body limit as sent";
    const long before = peakKiB();
    for (const char* coding : {"gzip", "br"}) {
        Connection connection(port);
        const std::string request = post(port, "/api/ride", bomb, token);
        const std::size_t fields = request.find("\r\n") + 2;
        connection.send(request.substr(0, fields) + "Content-Encoding: " + coding + "\r\n" +
                        request.substr(fields));
        Heard heard = hear(connection, 10s);
        EXPECT_EQ(heard.status(), 415) << coding << ": " << heard.bytes.substr(0, 300);
    }
    const long after = peakKiB();
    EXPECT_LT(after - before, 16 * 1024) << "peak memory " << before << " KiB, then " << after << " KiB";
}

// Slow clients, fewer and more than the server keeps connections for: another client's request is
// answered at once all the same, and each slow one is closed at its request's deadline.
TEST_F(ServeAbuseTest, slowClientsKeepNoOneElseWaiting) {
    for (int count : {16, 120}) {
        Tricklers slow(port, count, 300ms);
        std::this_thread::sleep_for(500ms);
        Heard answer = askSettings();
        EXPECT_EQ(answer.status(), 200) << count << " slow clients: " << answer.bytes.substr(0, 200);
        EXPECT_LT(answer.took, 1s) << count << " slow clients: answered after "
                                   << std::chrono::duration_cast<Ms>(answer.took).count() << " ms";
        if (count == 16) {
            // Every byte keeps a per-read timeout from firing; only a deadline for the whole
            // request closes them.
            const Clock::time_point end = Clock::now() + 8s;
            while (slow.closedByServer() < count && Clock::now() < end) std::this_thread::sleep_for(100ms);
            EXPECT_EQ(slow.closedByServer(), count) << "slow clients still open after 8 s";
        }
    }
}

// Trickling clients, an idle one and a ride in flight do not hold the server up on SIGTERM or
// on SIGINT (the console's Ctrl-C, as wine hands it to a Windows program).
TEST_F(ServeAbuseTest, stopsWithinASecondOfASignalWhateverClientsDo) {
    for (int signal : {SIGTERM, SIGINT}) {
        if (pid < 0) {
            ASSERT_NO_FATAL_FAILURE(start());
        }
        Tricklers slow(port, 8, 200ms);
        Connection idle(port), riding(port);
        riding.send(post(port, "/api/ride", nlohmann::json{{"ini", shipped}}.dump(), token));
        std::this_thread::sleep_for(300ms);
        ASSERT_EQ(kill(pid, signal), 0);
        int status = 0;
        ASSERT_TRUE(goneWithin(1s, status)) << strsignal(signal) << ": still running a second after";
        // Wine ends a Windows program on SIGTERM itself, before any code of ours runs.
        if (signal == SIGINT || !underRunner()) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << strsignal(signal) << ": " << status;
        }
    }
}

struct FieldsCase {
    const char* what;
    std::size_t count;
    std::size_t size;  // of each field's value
};

// Too many header fields, or too large a header: 431 and the connection closed, with the
// server's memory as it was, however much more the client sends.
TEST_F(ServeAbuseTest, aFloodOfHeaderFieldsIsRefusedUnread) {
    const std::vector<FieldsCase> cases = {
        {"a million fields", 1000000, 1},
        {"a hundred fields", 100, 1},
        {"one field of 10 KiB", 1, 10 * 1024},
    };
    const long before = peakKiB();
    for (const FieldsCase& c : cases) {
        Connection connection(port);
        std::thread flood([&] {
            std::string chunk = "GET /api/settings HTTP/1.1\r\nHost: " + hostOf(port) + "\r\n";
            const std::string field = "X-Filler: " + std::string(c.size, 'x') + "\r\n";
            for (std::size_t sent = 0; sent < c.count;) {
                for (; sent < c.count && chunk.size() < 65536; ++sent) chunk += field;
                if (!connection.send(chunk)) return;
                chunk.clear();
            }
            connection.send("\r\n");
        });
        Heard heard = hear(connection, 10s);
        shutdown(connection.fd, SHUT_RDWR);  // the flood stops at its next send
        flood.join();
        EXPECT_EQ(heard.status(), 431) << c.what << ": " << heard.bytes.substr(0, 300);
        EXPECT_TRUE(heard.closed) << c.what << ": the connection stays open";
    }
    const long after = peakKiB();
    EXPECT_LT(after - before, 16 * 1024) << "peak memory " << before << " KiB, then " << after << " KiB";
}

// A client that asks before sending its body learns at once whether to go on: 413 for a body
// too large, never "100 Continue"; for one that fits, 100, then the answer once it has come.
TEST_F(ServeAbuseTest, anExpectationIsAnsweredAtOnce) {
    const std::string body = nlohmann::json{{"changes", nlohmann::json::array()}}.dump();
    for (std::size_t length : {std::size_t{100000}, body.size()}) {
        Connection connection(port);
        connection.send("POST /api/ini HTTP/1.1\r\nHost: " + hostOf(port) +
                        "\r\nContent-Type: application/json\r\nX-Oarlume-Token: " + token +
                        "\r\nExpect: 100-continue\r\nContent-Length: " + std::to_string(length) +
                        "\r\n\r\n");
        Heard first = hear(connection, 1s, true);
        if (length != body.size()) {
            EXPECT_EQ(first.status(), 413) << first.bytes.substr(0, 300);
            continue;
        }
        EXPECT_EQ(first.status(), 100) << first.bytes.substr(0, 300);
        connection.send(body);
        Heard answer = hear(connection, 5s, true);
        EXPECT_EQ(answer.status(), 200) << answer.bytes.substr(0, 300);
    }
}

// A POST without this run's token, or with another, changes nothing; the token is new each run.
TEST_F(ServeAbuseTest, changesNeedThisRunsToken) {
    EXPECT_EQ(token.size(), 32u) << token;
    const std::string first = token;
    finish();
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_NE(token, first) << "two runs made the same token";
    for (const std::string& given : {std::string(), std::string(32, '0'), token.substr(token.empty() ? 0 : 1)}) {
        for (const char* path : {"/api/save", "/api/reload"}) {
            Connection connection(port);
            connection.send(post(port, path, saveCrossing, given));
            Heard heard = hear(connection, 5s, true);
            EXPECT_EQ(heard.status(), 403) << path << " with token '" << given << "': " << heard.bytes;
        }
        EXPECT_EQ(fileText(ini), shipped) << "saved with token '" << given << "'";
    }
    Connection connection(port);
    connection.send(post(port, "/api/save", saveCrossing, token));
    EXPECT_EQ(hear(connection, 5s, true).status(), 200);
    EXPECT_NE(fileText(ini).find("GOING_STRAIGHT_FORCE_FORWARD=31337"), std::string::npos);
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i) command.push_back(argv[i]);
    if (command.empty()) {
        std::fprintf(stderr, "usage: serve_abuse_tests [gtest flags] [RUNNER...] OARLUME_SIM\n");
        return 2;
    }
    return RUN_ALL_TESTS();
}
