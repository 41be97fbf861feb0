// serve's HTTP side, with the server in this process on a free port of 127.0.0.1: statuses for
// what a page or a script may send wrong, the ride queue under 200 requests at once, Save, and
// the loopback-only listening socket. What a hostile client does on the wire is
// serveAbuseTest's, against the program itself.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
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
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tools/oarlumeSim/serve/server.h"
#include "tools/oarlumeSim/serve/session.h"

namespace {

namespace fs = std::filesystem;
namespace http = boost::beast::http;
using nlohmann::json;

const fs::path shippedIni = fs::path(OARLUME_SOURCE_DIR) / "Oarlume.ini";

std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A server on its own folder's settings file, listening on a free port until the test ends.
class TuningServerTest : public ::testing::Test {
protected:
    fs::path folder;
    fs::path ini;
    std::unique_ptr<oarlumeSim::TuningSession> session;
    std::unique_ptr<oarlumeSim::TuningServer> server;
    std::thread runner;

    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = fs::temp_directory_path() / (std::string("oarlumeServe-") + test->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        ini = folder / "Oarlume.ini";
    }
    void TearDown() override {
        // A failed start may leave a server that never ran, and no thread.
        if (server) server->stop();
        if (runner.joinable()) runner.join();
        fs::remove_all(folder);
    }

    void bind(const std::string& scenario = "tour") {
        session = std::make_unique<oarlumeSim::TuningSession>();
        std::string problem;
        ASSERT_TRUE(session->open({ini.string(), scenario}, problem)) << problem;
        server = std::make_unique<oarlumeSim::TuningServer>(*session);
        ASSERT_TRUE(server->bind(0, problem)) << problem;
    }

    void start(const std::string& scenario = "tour") {
        ASSERT_NO_FATAL_FAILURE(bind(scenario));
        runner = std::thread([this] { server->run(); });
    }

    struct Answer {
        int status = 0;  // 0: no answer, and why is in body
        std::string body;
    };

    // One request on a connection of its own, as a script sends it: to the server's own
    // address, with this run's token on a POST, unless fields say otherwise.
    Answer send(http::verb method, const std::string& target, const std::string& body = "",
                const std::string& type = "", const std::vector<std::pair<std::string, std::string>>& fields = {}) const {
        namespace asio = boost::asio;
        http::request<http::string_body> request{method, target, 11};
        request.set(http::field::host, "127.0.0.1:" + std::to_string(server->port()));
        if (method == http::verb::post) request.set("X-Oarlume-Token", server->token());
        if (!type.empty()) request.set(http::field::content_type, type);
        for (const auto& [name, value] : fields) request.set(name, value);
        request.body() = body;
        request.prepare_payload();
        try {
            asio::io_context io;
            asio::ip::tcp::socket socket(io);
            socket.connect({asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(server->port())});
            http::write(socket, request);
            boost::beast::flat_buffer buffer;
            http::response_parser<http::string_body> parser;
            parser.body_limit(boost::none);
            parser.skip(method == http::verb::head);
            http::read(socket, buffer, parser);
            return {static_cast<int>(parser.get().result_int()), parser.get().body()};
        } catch (const std::exception& error) {
            return {0, error.what()};
        }
    }

    Answer post(const std::string& path, const json& body) const {
        return send(http::verb::post, path, body.dump(), "application/json");
    }
    Answer get(const std::string& path) const { return send(http::verb::get, path); }
};

struct StatusCase {
    const char* what;
    http::verb method;
    std::string path;
    std::string body;
    const char* type;
    int status;
    std::vector<std::pair<std::string, std::string>> fields = {};
};

TEST_F(TuningServerTest, answersEachMistakeWithItsStatusAndAJsonMessage) {
    std::ofstream(ini) << fileText(shippedIni);
    start();
    const std::vector<StatusCase> cases = {
        {"the page", http::verb::get, "/", "", "", 200},
        {"a path it does not serve", http::verb::get, "/Oarlume.ini", "", "", 404},
        {"up and out of the page", http::verb::get, "/../Oarlume.ini", "", "", 404},
        {"up and out, escaped", http::verb::get, "/%2e%2e/%2e%2e/etc/passwd", "", "", 404},
        {"up and back to an asset", http::verb::get, "/api/../app.js", "", "", 404},
        {"a GET path posted to", http::verb::post, "/api/settings", "{}", "application/json", 405},
        {"a POST path fetched", http::verb::get, "/api/ride", "", "", 405},
        {"another method", http::verb::delete_, "/api/save", "", "", 405},
        {"malformed JSON", http::verb::post, "/api/ride", "{\"ini\": ", "application/json", 400},
        {"JSON that is no object", http::verb::post, "/api/ride", "[1]", "application/json", 400},
        {"no ini text", http::verb::post, "/api/ride", "{\"scenario\": \"tour\"}", "application/json", 400},
        {"a scenario by path", http::verb::post, "/api/ride", "{\"ini\": \"\", \"scenario\": \"/etc/passwd\"}",
         "application/json", 400},
        {"a body over 64 KiB", http::verb::post, "/api/ride", std::string(1 << 20, 'x'), "application/json", 413},
        {"a form's body", http::verb::post, "/api/save", "{}", "text/plain", 415},
        {"a compressed body", http::verb::post, "/api/save", "{}", "application/json", 415,
         {{"Content-Encoding", "gzip"}}},
        {"no token", http::verb::post, "/api/save", "{}", "application/json", 403,
         {{"X-Oarlume-Token", ""}}},
        {"another run's token", http::verb::post, "/api/reload", "{}", "application/json", 403,
         {{"X-Oarlume-Token", "0123456789abcdef0123456789abcdef"}}},
        {"the page's head", http::verb::head, "/", "", "", 200},
        {"a negative value", http::verb::post, "/api/preview",
         R"({"changes": [{"section": "MEDIUM", "key": "STAMINA_DRAIN", "raw": -1}]})", "application/json", 400},
        {"a key the plug-in has not", http::verb::post, "/api/preview",
         R"({"changes": [{"section": "MEDIUM", "key": "STAMINA", "raw": 1}]})", "application/json", 400},
        {"a reference of no kind", http::verb::post, "/api/preview", R"({"reference": "mine"})",
         "application/json", 400},
        {"a reference over 64 KiB", http::verb::post, "/api/preview",
         R"({"reference": {"text": ")" + std::string(70000, 'x') + R"("}})", "application/json", 413},
        {"a scenario named and chosen", http::verb::post, "/api/preview",
         R"({"scenario": "tour", "choose": true})", "application/json", 400},
        {"a reading of a key the plug-in has not", http::verb::post, "/api/read",
         R"({"section": "MEDIUM", "key": "STAMINA", "text": "1"})", "application/json", 400},
        {"a reading of two lines", http::verb::post, "/api/read",
         R"({"section": "MEDIUM", "key": "STAMINA_DRAIN", "text": "1\n[VERY_FAST]"})", "application/json", 400},
        {"the versions posted to", http::verb::post, "/api/versions", "{}", "application/json", 405},
        {"a version nobody keeps", http::verb::post, "/api/restore", R"({"version": "../etc/passwd"})",
         "application/json", 404},
        {"a version not kept yet", http::verb::post, "/api/restore", R"({"version": "orig"})",
         "application/json", 404},
        {"a restore without the token", http::verb::post, "/api/restore", R"({"version": "orig"})",
         "application/json", 403, {{"X-Oarlume-Token", ""}}},
        {"a restore sent as a form", http::verb::post, "/api/restore", R"({"version": "orig"})",
         "text/plain", 415},
    };
    for (const StatusCase& c : cases) {
        Answer answer = send(c.method, c.path, c.body, c.type, c.fields);
        EXPECT_EQ(answer.status, c.status) << c.what << ": " << answer.body;
        if (c.status >= 400) {
            json body = json::parse(answer.body, nullptr, false);
            EXPECT_TRUE(body.is_object() && body.contains("error")) << c.what << ": " << answer.body;
        }
    }
    // A page of another site that points its own name at 127.0.0.1, whatever its name says.
    const std::string ours = ":" + std::to_string(server->port());
    for (const std::string& host : {std::string("example.com"), "JSON.evil" + ours}) {
        Answer foreign = send(http::verb::get, "/api/settings", "", "", {{"Host", host}});
        EXPECT_EQ(foreign.status, 403) << host << ": " << foreign.body;
    }
}

// Ctrl-C while the server starts: stop() before run() returns, and run() after it serves nothing.
TEST_F(TuningServerTest, aServerStoppedBeforeItRunsReturnsAtOnce) {
    ASSERT_NO_FATAL_FAILURE(bind());
    server->stop();
    server->run();
}

// The same scenario and settings through POST /api/ride and through `ride --json`.
TEST_F(TuningServerTest, rideAnswersTheDocumentOfRideJson) {
    start();
    const std::string text = fileText(shippedIni);
    Answer result = post("/api/ride", {{"ini", text}, {"scenario", "brake-scull"}});
    ASSERT_EQ(result.status, 200) << result.body;
    json served = json::parse(result.body);

    // The program itself, as a script would run it: the serve room does not call the commands.
    const std::string command = std::string("\"") + OARLUME_SIM_BINARY + "\" ride --ini \"" +
                                shippedIni.string() + "\" --scenario brake-scull --json";
    std::string out;
    std::FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    for (char buffer[65536]; std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe);)
        out.append(buffer, got);
    ASSERT_EQ(pclose(pipe), 0);
    json ridden = json::parse(out);
    for (const char* field : {"schema", "kind", "scenario", "summary", "maneuvers", "series"})
        EXPECT_EQ(served[field], ridden[field]) << field;
    EXPECT_EQ(served["settings"]["rows"], ridden["settings"]["rows"]);
}

// Each request is answered, by a ride or by 503 past the queue's bound, though more connections
// come at once than the server keeps open; and the server still serves afterwards.
TEST_F(TuningServerTest, twoHundredRidesAtOnceAreRiddenOrRefused) {
    start();
    const std::string body = json{{"ini", fileText(shippedIni)}, {"scenario", "scull-from-rest"}}.dump();
    constexpr int requests = 200;
    std::atomic<int> ridden{0}, refused{0}, other{0};
    std::vector<std::thread> clients;
    for (int i = 0; i < requests; ++i)
        clients.emplace_back([&] {
            const int status = send(http::verb::post, "/api/ride", body, "application/json").status;
            if (status == 200) ++ridden;
            else if (status == 503) ++refused;
            else ++other;
        });
    for (std::thread& c : clients) c.join();
    std::printf("200 rides at once: %d ridden, %d refused with 503\n", ridden.load(), refused.load());
    EXPECT_EQ(other.load(), 0);
    EXPECT_EQ(ridden + refused, requests);
    EXPECT_GE(ridden.load(), 1);
    // More rides arrive at once than may wait: the queue's bound turns some away.
    EXPECT_GE(refused.load(), 1);
    EXPECT_EQ(get("/api/settings").status, 200);
}

// The preview's edited run is the ride of the text Save would write.
TEST_F(TuningServerTest, previewRidesTheTextThatSaveWouldWrite) {
    std::ofstream(ini) << fileText(shippedIni);
    start("turns");
    const json changes = {{{"section", "MEDIUM"}, {"key", "TURNING_FORCE_LEFT_RIGHT"}, {"raw", 1800}}};
    Answer preview = post("/api/preview", {{"changes", changes}, {"scenario", "turns"}});
    Answer text = post("/api/ini", {{"changes", changes}});
    ASSERT_EQ(preview.status, 200) << preview.body;
    ASSERT_EQ(text.status, 200) << text.body;
    Answer ride = post("/api/ride", {{"ini", text.body}, {"scenario", "turns"}});
    ASSERT_EQ(ride.status, 200) << ride.body;
    json answer = json::parse(preview.body), ridden = json::parse(ride.body);
    EXPECT_EQ(answer["runs"][1]["summary"], ridden["summary"]);
    EXPECT_NE(answer["runs"][0]["summary"], ridden["summary"]);
    ASSERT_EQ(answer["differing_keys"].size(), 1u);
    EXPECT_EQ(answer["differing_keys"][0]["raw"], json({600, 1800}));
    for (const char* drawing : {"track_svg", "plot_svg", "aligned_svg"})
        EXPECT_EQ(answer[drawing].get<std::string>().rfind("<svg", 0), 0u) << drawing;

    // The page draws its tables from the lists GET /api/settings gives: they name every figure.
    Answer settings = get("/api/settings");
    ASSERT_EQ(settings.status, 200) << settings.body;
    auto keysOf = [](const json& object) {
        std::set<std::string> keys;
        for (const auto& item : object.items()) keys.insert(item.key());
        return keys;
    };
    auto listed = [](const json& columns) {
        std::set<std::string> keys;
        for (const json& column : columns) keys.insert(column["key"].get<std::string>());
        return keys;
    };
    json listing = json::parse(settings.body);
    EXPECT_EQ(listed(listing["totals"]), keysOf(answer["runs"][1]["summary"]));
    EXPECT_EQ(listed(listing["totals"]), keysOf(answer["summary_differences"]));
    EXPECT_EQ(listed(listing["measures"]), keysOf(answer["maneuvers"][0]["values"]));
}

TEST_F(TuningServerTest, saveKeepsTheFileBesideABackupAndRefusesAFileChangedOnDisk) {
    const std::string before = "; mine\r\n[MEDIUM]\r\nSTAMINA_DRAIN = 1000 ; per stroke\r\n";
    std::ofstream(ini, std::ios::binary) << before;
    start();
    const json change = {{"changes", {{{"section", "MEDIUM"}, {"key", "STAMINA_DRAIN"}, {"raw", 250}}}}};
    Answer saved = post("/api/save", change);
    ASSERT_EQ(saved.status, 200) << saved.body;
    EXPECT_EQ(fileText(ini), "; mine\r\n[MEDIUM]\r\nSTAMINA_DRAIN = 250 ; per stroke\r\n");
    EXPECT_EQ(fileText(ini.string() + ".bak"), before);

    // Someone else's edit since: Save must not overwrite it.
    std::ofstream(ini, std::ios::binary) << "[MEDIUM]\nSTAMINA_DRAIN=7\n";
    Answer refused = post("/api/save", change);
    EXPECT_EQ(refused.status, 409) << refused.body;
    EXPECT_EQ(fileText(ini), "[MEDIUM]\nSTAMINA_DRAIN=7\n");
    // Reloaded, the edit is the file as loaded, and Save goes on from it.
    ASSERT_EQ(post("/api/reload", json::object()).status, 200);
    ASSERT_EQ(post("/api/save", change).status, 200);
    EXPECT_EQ(fileText(ini), "[MEDIUM]\nSTAMINA_DRAIN=250\n");
    EXPECT_EQ(fileText(ini.string() + ".bak"), "[MEDIUM]\nSTAMINA_DRAIN=7\n");
}

// A typed value read as the plug-in reads it from a file; the versions two Saves keep, listed
// and restored through the routes.
TEST_F(TuningServerTest, readsTypedValuesAndRestoresTheVersionsSaveKept) {
    const std::string first = "[MEDIUM]\nSTAMINA_DRAIN=1000\n";
    std::ofstream(ini, std::ios::binary) << first;
    start();
    struct Reading {
        const char* text;
        unsigned raw;
        bool asTyped;
    };
    for (const Reading& c : {Reading{"99999999999", 1215752191u, false}, Reading{" 007 ", 7u, true},
                             Reading{"1.5", 1u, false}}) {
        Answer read = post("/api/read", {{"section", "MEDIUM"}, {"key", "STAMINA_DRAIN"}, {"text", c.text}});
        ASSERT_EQ(read.status, 200) << read.body;
        const json reading = json::parse(read.body);
        EXPECT_EQ(reading["raw"], c.raw) << c.text;
        EXPECT_EQ(reading["as_typed"], c.asTyped) << c.text;
        EXPECT_EQ(reading["warning"].is_null(), c.asTyped) << c.text;
    }
    for (int raw : {250, 300})
        ASSERT_EQ(post("/api/save", {{"changes", {{{"section", "MEDIUM"}, {"key", "STAMINA_DRAIN"}, {"raw", raw}}}}})
                      .status,
                  200);
    const json versions = json::parse(get("/api/versions").body)["versions"];
    ASSERT_EQ(versions.size(), 2u) << versions;
    EXPECT_EQ(versions[0]["file"], ini.string() + ".orig");
    EXPECT_EQ(versions[1]["file"], ini.string() + ".bak");
    Answer restored = post("/api/restore", {{"version", "orig"}});
    ASSERT_EQ(restored.status, 200) << restored.body;
    EXPECT_EQ(fileText(ini), first);
    EXPECT_EQ(fileText(ini.string() + ".bak"), "[MEDIUM]\nSTAMINA_DRAIN=300\n");
}

TEST_F(TuningServerTest, aMissingFileStartsFromTheShippedSettingsAndSaveCreatesIt) {
    start();
    json settings = json::parse(get("/api/settings").body);
    EXPECT_EQ(settings["token"], server->token());
    EXPECT_FALSE(settings["exists"].get<bool>());
    EXPECT_TRUE(settings["starting_point"].is_string());
    EXPECT_EQ(settings["settings"]["warnings"].size(), 0u);
    Answer saved = post("/api/save", json::object());
    ASSERT_EQ(saved.status, 200) << saved.body;
    EXPECT_EQ(fileText(ini), fileText(shippedIni));
    EXPECT_FALSE(fs::exists(ini.string() + ".bak"));
}

// The listening socket is bound to 127.0.0.1, so another address of the machine (here
// 127.0.0.2, also the loopback device) finds nothing there.
TEST_F(TuningServerTest, listensOnTheLoopbackAddressOnly) {
    start();
    // /proc/net/tcp: "sl local_address rem_address st ...", addresses in hex, 0A listening.
    char port[8];
    std::snprintf(port, sizeof port, ":%04X", server->port());
    std::ifstream table("/proc/net/tcp");
    std::vector<std::string> listeners;
    for (std::string line; std::getline(table, line);) {
        std::istringstream fields(line);
        std::string slot, local, remote, state;
        fields >> slot >> local >> remote >> state;
        if (state == "0A" && local.size() > 5 && local.substr(local.size() - 5) == port)
            listeners.push_back(local);
    }
    EXPECT_EQ(listeners, std::vector<std::string>{std::string("0100007F") + port});
    int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in other{};
    other.sin_family = AF_INET;
    other.sin_port = htons(static_cast<uint16_t>(server->port()));
    inet_pton(AF_INET, "127.0.0.2", &other.sin_addr);
    EXPECT_NE(connect(probe, reinterpret_cast<sockaddr*>(&other), sizeof other), 0);
    close(probe);
}

}  // namespace
