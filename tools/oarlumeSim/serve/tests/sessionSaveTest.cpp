// The tuning session's Save and its kept versions, without HTTP: the status of each refusal,
// an edit landing while saving, and restoring the first version. Takes serve/session.h over a
// settings file in a scratch folder.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tools/oarlumeSim/files/tests/testFolder.h"
#include "tools/oarlumeSim/serve/session.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using oarlumeSim::ApiError;

class SessionSave : public testing::Test {
protected:
    fs::path folder, ini;
    oarlumeSim::TuningSession session;

    void SetUp() override {
        folder = testFolder::fresh("oarlumeSessionSave");
        ini = folder / "Oarlume.ini";
        // The file uses CRLF line ends, spaces around the equals sign and a trailing comment, so
        // the later checks can show that a save keeps that layout and changes only the value.
        write(ini, "[MEDIUM]\r\nSTAMINA_DRAIN = 1000 ; mine\r\n");
        std::string problem;
        // Every test needs an open session, so a failed open stops the test here and prints the
        // reason the session gave.
        ASSERT_TRUE(session.open({ini.string(), "forward"}, problem)) << problem;
    }
    void TearDown() override { fs::remove_all(folder); }

    static void write(const fs::path& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Builds a Save request body with a single change, which sets MEDIUM's STAMINA_DRAIN to `raw`.
    static json drain(int raw) {
        return {{"changes", {{{"section", "MEDIUM"}, {"key", "STAMINA_DRAIN"}, {"raw", raw}}}}};
    }
    // The HTTP status the session answers with, 200 when it does not refuse.
    template <typename Call>
    static int statusOf(Call call, std::string& message) {
        try {
            call();
            return 200;
        } catch (const ApiError& error) {
            message = error.what();
            return error.status;
        }
    }
};

TEST_F(SessionSave, RefusesAReadOnlyFileAndAnEditMadeWhileSavingWithTheirStatuses) {
    std::string message;
    // With the file made read-only, Save must refuse with 403 rather than write it.
    ASSERT_EQ(chmod(ini.c_str(), 0444), 0);
    EXPECT_EQ(statusOf([&] { session.save(drain(250)); }, message), 403);
    EXPECT_NE(message.find("read-only"), std::string::npos) << message;
    // Write permission is put back so that the saves that follow can write the file.
    ASSERT_EQ(chmod(ini.c_str(), 0644), 0);

    // The hook runs inside Save, before the swap, and rewrites the file as an outside editor
    // would. Save then refuses with 409 and leaves that edit on disk untouched.
    session.setBeforeSwap([&] { write(ini, "[MEDIUM]\nSTAMINA_DRAIN=7\n"); });
    EXPECT_EQ(statusOf([&] { session.save(drain(250)); }, message), 409);
    EXPECT_NE(message.find("changed on disk while saving"), std::string::npos) << message;
    EXPECT_EQ(read(ini), "[MEDIUM]\nSTAMINA_DRAIN=7\n");
    session.setBeforeSwap({});
    // The edit is on disk only: Save goes on from it once it is reloaded, as the page does.
    EXPECT_EQ(statusOf([&] { session.save(drain(250)); }, message), 409);
    session.reload();
    EXPECT_EQ(statusOf([&] { session.save(drain(250)); }, message), 200) << message;
    // After the reload, the save follows the edited file's own layout: LF line ends and no spaces.
    EXPECT_EQ(read(ini), "[MEDIUM]\nSTAMINA_DRAIN=250\n");
}

TEST_F(SessionSave, RestoresTheFirstVersionAsASaveKeepingTheOneItReplaces) {
    const std::string first = read(ini);
    // The first save keeps the file as it was loaded in a ".orig" copy and reports that path.
    const json saved = session.save(drain(250));
    EXPECT_EQ(saved["original"], ini.string() + ".orig");
    session.save(drain(300));
    const json versions = session.versions()["versions"];
    ASSERT_EQ(versions.size(), 2u) << versions;
    EXPECT_EQ(versions[0]["version"], "orig");
    EXPECT_EQ(versions[1]["version"], "bak");

    // The restore is carried out as a save. ".bak" then holds the 300 version it replaced, and
    // ".orig" is left as it was.
    const json restored = session.restore({{"version", "orig"}});
    EXPECT_TRUE(restored["saved"].get<bool>());
    EXPECT_EQ(read(ini), first);
    EXPECT_EQ(read(ini.string() + ".bak"), "[MEDIUM]\r\nSTAMINA_DRAIN = 300 ; mine\r\n");
    EXPECT_EQ(read(ini.string() + ".orig"), first);
    const json settings = session.settings();
    for (const json& row : settings["settings"]["rows"])
        if (row["section"] == "MEDIUM" && row["key"] == "STAMINA_DRAIN") {
            EXPECT_EQ(row["raw"], 1000u) << "the file as loaded";
        }
    std::string message;
    // A version name that is a path rather than a kept version is answered with 404.
    EXPECT_EQ(statusOf([&] { session.restore({{"version", "../etc/passwd"}}); }, message), 404);
}

}  // namespace
