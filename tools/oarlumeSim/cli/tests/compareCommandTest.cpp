// oarlume-sim compare and the measures it shows: a change to one stroke's keys shows in that
// stroke's rows alone, rates tell what totals hide, and the JSON says what the table says.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tools/oarlumeSim/cli/cli.h"
#include "tools/oarlumeSim/ride/comparison.h"
#include "tools/oarlumeSim/ride/measures.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path shippedIni = fs::path(OARLUME_SOURCE_DIR) / "Oarlume.ini";

struct CliRun {
    int status;
    std::string out, err;
};

CliRun cli(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    int status = oarlumeSim::runCli(args, out, err);
    return {status, out.str(), err.str()};
}

class CompareTest : public ::testing::Test {
protected:
    fs::path folder;

    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = fs::temp_directory_path() / (std::string("oarlumeCompare-") + test->name());
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // The shipped settings with one key's line replaced.
    std::string variant(const std::string& name, const std::string& key, const std::string& value) {
        std::ifstream in(shippedIni);
        std::ostringstream text;
        for (std::string line; std::getline(in, line);)
            text << (line.rfind(key + "=", 0) == 0 ? key + "=" + value : line) << "\n";
        fs::path path = folder / name;
        std::ofstream(path) << text.str();
        return path.string();
    }

    json compareJson(const std::vector<std::string>& files, const std::string& scenario) {
        std::vector<std::string> args = {"compare"};
        args.insert(args.end(), files.begin(), files.end());
        args.insert(args.end(), {"--scenario", scenario, "--json"});
        CliRun run = cli(args);
        EXPECT_EQ(run.status, 0) << run.err;
        return json::parse(run.out);
    }
};

const json& row(const json& document, const std::string& maneuver) {
    for (const json& m : document["maneuvers"])
        if (m["maneuver"] == maneuver) return m;
    static const json none;
    ADD_FAILURE() << "no row " << maneuver;
    return none;
}

// Percent difference of file 1 from file 0 in one measure of one maneuver.
double percent(const json& document, const std::string& maneuver, const std::string& measure) {
    const json& d = row(document, maneuver)["differences"][measure][1];
    return d["pct"].is_null() ? 0.0 : d["pct"].get<double>();
}

TEST_F(CompareTest, ScullKeysChangeTheScullRowsAlone) {
    std::string stronger = variant("scull.ini", "SLOW_SPEED_TURNING_FORCE_LEFT_RIGHT", "600");
    json document = compareJson({shippedIni.string(), stronger}, "scull-from-rest");

    ASSERT_EQ(document["differing_keys"].size(), 1u) << document["differing_keys"];
    const json& key = document["differing_keys"][0];
    EXPECT_EQ(key["key"], "SLOW_SPEED_TURNING_FORCE_LEFT_RIGHT");
    EXPECT_EQ(key["raw"], json({400, 600}));
    EXPECT_EQ(key["feeds"], json({"scull left", "scull right"}));

    for (const json& m : document["maneuvers"]) {
        const std::string name = m["maneuver"];
        bool sculling = name.rfind("scull", 0) == 0;
        bool anyDifference = false;
        for (const auto& [measure, perFile] : m["differences"].items())
            anyDifference = anyDifference || perFile[1]["abs"].get<double>() != 0.0;
        EXPECT_EQ(anyDifference, sculling) << name;
    }
    // Differences keep the measure's sign: a left turn 40% faster is -40%.
    EXPECT_LT(percent(document, "scull left", "turn_rate_deg_s"), -20.0);
    EXPECT_GT(percent(document, "scull right", "turn_rate_deg_s"), 20.0);
}

// A stronger brake backward force with the same side forces: braking ends sooner, so the
// total turns differ a lot; the rates show the brake turns about as fast, and the same entry
// speed shows that the difference is the brake's own.
TEST_F(CompareTest, RatesAndEntrySpeedsTellWhatTotalsHide) {
    std::string stronger = variant("brake.ini", "FAST_SPEED_BACKWARDS_FORCE", "1200");
    json document = compareJson({shippedIni.string(), stronger}, "brake-scull");
    for (const std::string side : {"brake left", "brake right"}) {
        SCOPED_TRACE(side);
        EXPECT_GT(std::fabs(percent(document, side, "turn_deg")), 12.0);
        EXPECT_LT(std::fabs(percent(document, side, "turn_rate_deg_s")), 5.0);
        EXPECT_LT(std::fabs(percent(document, side, "entry_speed_m_s")), 1.0);
    }
    for (const std::string side : {"scull left", "scull right"}) {
        SCOPED_TRACE(side);
        EXPECT_GT(std::fabs(percent(document, side, "turn_deg")), 2.0);
        EXPECT_LT(std::fabs(percent(document, side, "turn_rate_deg_s")), 3.0);
    }
}

// Each maneuver's line of the ride's text table holds the JSON's values as printed.
TEST_F(CompareTest, RideJsonAgreesWithTheTable) {
    CliRun text = cli({"ride", "--ini", shippedIni.string(), "--scenario", "turns"});
    CliRun data = cli({"ride", "--ini", shippedIni.string(), "--scenario", "turns", "--json"});
    ASSERT_EQ(text.status, 0) << text.err;
    ASSERT_EQ(data.status, 0) << data.err;
    json document = json::parse(data.out);
    ASSERT_FALSE(document["maneuvers"].empty());
    std::size_t searchFrom = text.out.find("\nSummary\n");
    for (const json& m : document["maneuvers"]) {
        const std::string name = m["maneuver"];
        std::size_t at = text.out.find("\n  " + name + " ", searchFrom);
        ASSERT_NE(at, std::string::npos) << name;
        searchFrom = at + 1;  // in the same order as the table
        std::istringstream line(text.out.substr(at + 3 + name.size(), 200));
        for (const oarlumeSim::MeasureColumn& column : oarlumeSim::measureColumns) {
            double printed = 0.0;
            line >> printed;
            EXPECT_NEAR(printed, m[column.key].get<double>(),
                        0.5 * std::pow(10.0, -column.decimals) + 1e-9)
                << name << " " << column.key;
        }
    }
    EXPECT_EQ(document["kind"], "ride");
    EXPECT_EQ(document["settings"]["rows"].size(), 25u);
    EXPECT_EQ(document["series"]["time_s"].size(), document["series"]["speed_m_s"].size());
}

// A speed event starts a maneuver from a known speed: backwards is negative, and the brake
// from 4 m/s enters at 4.
TEST_F(CompareTest, SpeedEventSetsTheEntrySpeedSigned) {
    fs::path scenario = folder / "backwards.txt";
    std::ofstream(scenario) << "seconds 8\nat 0.5 board\nat 4 speed -2.5\n";
    CliRun back =
        cli({"ride", "--ini", shippedIni.string(), "--scenario", scenario.string(), "--json"});
    ASSERT_EQ(back.status, 0) << back.err;
    const json backDocument = json::parse(back.out);
    const json& coasting = row(backDocument, "coasting");
    EXPECT_NEAR(coasting["top_speed_m_s"].get<double>(), -2.5, 1e-3);
    EXPECT_LT(coasting["mean_speed_m_s"].get<double>(), 0.0);

    CliRun brake =
        cli({"ride", "--ini", shippedIni.string(), "--scenario", "brake-from-4", "--json"});
    ASSERT_EQ(brake.status, 0) << brake.err;
    EXPECT_NEAR(row(json::parse(brake.out), "brake left")["entry_speed_m_s"].get<double>(), 4.0,
                0.05);
}

TEST_F(CompareTest, CommandLine) {
    const std::string ini = shippedIni.string();
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string says;  // in stdout and stderr together
    };
    const Case cases[] = {
        {{"--version"}, 0, "oarlume-sim " OARLUME_VERSION},
        {{"compare", ini}, 2, "compare needs two settings files or more"},
        {{"compare", ini, ini, "--scenario", "no-ini"}, 2, "nothing to compare"},
        {{"ride", "--ini", ini, "--ini", ini}, 2, "option '--ini' given twice"},
        {{"compare", ini, ini, "--svg", "a.svg", "--svg", "b.svg"}, 2,
         "option '--svg' given twice"},
        {{"ride", "--help"}, 0, "at most 3600"},
        {{"compare", "--help"}, 0, "0x9FD6BA58, 0xE84E6B74, 0xF097BC6C"},
        {{"compare", ini, ini, "--scenario", "forward", "--seconds", "5"}, 0,
         "No key differs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front() + " " + (c.args.size() > 1 ? c.args[1] : ""));
        CliRun run = cli(c.args);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_NE((run.out + run.err).find(c.says), std::string::npos) << run.out << run.err;
    }
}

// ride warns about the settings first, on stderr; --strict makes a warning exit 1.
TEST_F(CompareTest, RideWarnsFirstAndStrictTurnsWarningsIntoExitOne) {
    std::string typo = variant("typo.ini", "GOING_STRAIGHT_FORCE_FORWARD", "0");
    std::vector<std::string> args = {"ride", "--ini", typo, "--scenario", "forward", "--seconds",
                                     "2"};
    CliRun plain = cli(args);
    EXPECT_EQ(plain.status, 0);
    EXPECT_NE(plain.err.find("forward rowing cannot move the boat"), std::string::npos)
        << plain.err;
    args.push_back("--strict");
    EXPECT_EQ(cli(args).status, 1);
}

// The text prints the differences the JSON holds, digit for digit, a reference that only
// prints as 0 included.
TEST_F(CompareTest, TextPrintsTheDifferencesOfTheJson) {
    const std::string layout = std::string(OARLUME_SOURCE_DIR) + "/tests/fixtures/ini/layout.ini";
    const std::vector<std::string> files = {shippedIni.string(), layout};
    CliRun text = cli({"compare", files[0], files[1], "--scenario", "brake-scull"});
    ASSERT_EQ(text.status, 0) << text.err;
    json document = compareJson(files, "brake-scull");
    std::size_t checked = 0;
    for (const json& m : document["maneuvers"]) {
        const std::string name = m["maneuver"];
        std::size_t at = text.out.find("\n  " + name + " ");
        ASSERT_NE(at, std::string::npos) << name;
        std::istringstream lines(text.out.substr(at + 1));
        std::string line;
        std::getline(lines, line);  // the maneuver and the files' letters
        for (const oarlumeSim::MeasureColumn& column : oarlumeSim::measureColumns) {
            std::getline(lines, line);
            const json& d = m["differences"][column.key][1];
            if (d.is_null()) continue;
            oarlumeSim::Difference difference{d["abs"].get<double>(), std::nullopt};
            if (!d["pct"].is_null()) difference.percent = d["pct"].get<double>();
            std::string printed = oarlumeSim::differenceText(difference, column.decimals, " (n/a)");
            EXPECT_NE(line.find("  " + printed), std::string::npos)
                << name << " " << column.key << ": " << line << " lacks " << printed;
            ++checked;
        }
    }
    EXPECT_GT(checked, 50u);
}

}  // namespace
