// oarlume-sim compare and the measures it shows: a change to one stroke's keys shows in that
// stroke's rows alone, rates tell what totals hide, and the JSON says what the table says.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tools/oarlumeSim/cli/cli.h"
#include "tools/oarlumeSim/ride/comparison.h"
#include "tools/oarlumeSim/ride/measures.h"
#include "tools/oarlumeSim/ride/tests/simRide.h"
#include "tools/oarlumeSim/text/format.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

using simRide::shippedIni;

// Exit status and everything the command printed on each stream.
struct CliRun {
    int status;
    std::string out, err;
};

// Runs the command line in this process with string streams in place of stdout and stderr.
CliRun cli(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    int status = oarlumeSim::runCli(args, out, err);
    return {status, out.str(), err.str()};
}

// Each test writes its files into a temporary folder named after the test, so tests do not share
// files; TearDown removes the folder with all it holds.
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
        // The check rfind(key + "=", 0) == 0 is a prefix test: only a line that starts with
        // exactly "KEY=" is replaced. For example, variant("scull.ini",
        // "SLOW_SPEED_TURNING_FORCE_LEFT_RIGHT", "600") writes that line as
        // "SLOW_SPEED_TURNING_FORCE_LEFT_RIGHT=600". A key with no such line leaves the copy
        // unchanged.
        std::ifstream in(shippedIni);
        std::ostringstream text;
        for (std::string line; std::getline(in, line);)
            text << (line.rfind(key + "=", 0) == 0 ? key + "=" + value : line) << "\n";
        fs::path path = folder / name;
        std::ofstream(path) << text.str();
        return path.string();
    }

    // The shipped settings with these keys' lines replaced.
    std::string variantOf(const std::string& name, const std::map<std::string, std::string>& keys) {
        std::ifstream in(shippedIni);
        std::ostringstream text;
        for (std::string line; std::getline(in, line);) {
            // The text before the first '=' is taken as the key, so a line with spaces before '='
            // or with no '=' matches no entry and is copied unchanged.
            const auto key = keys.find(line.substr(0, line.find('=')));
            text << (key != keys.end() ? key->first + "=" + key->second : line) << "\n";
        }
        fs::path path = folder / name;
        std::ofstream(path) << text.str();
        return path.string();
    }

    // A failed command is reported but the test goes on; json::parse then throws if stdout is not
    // a JSON document.
    json compareJson(const std::vector<std::string>& files, const std::string& scenario) {
        std::vector<std::string> args = {"compare"};
        args.insert(args.end(), files.begin(), files.end());
        args.insert(args.end(), {"--scenario", scenario, "--json"});
        CliRun run = cli(args);
        EXPECT_EQ(run.status, 0) << run.err;
        return json::parse(run.out);
    }
};

// Returns the first row with that maneuver name. When there is none, the test is marked failed and
// a static null json is returned.
const json& row(const json& document, const std::string& maneuver) {
    for (const json& m : document["maneuvers"])
        if (m["maneuver"] == maneuver) return m;
    static const json none;
    ADD_FAILURE() << "no row " << maneuver;
    return none;
}

// Percent difference of file 1 from file 0 in one measure of one maneuver.
double percent(const json& document, const std::string& maneuver, const std::string& measure) {
    // differences[measure] holds one entry per file. Index 1 is the second file measured against
    // the first. A null pct is counted here as 0.
    const json& d = row(document, maneuver)["differences"][measure][1];
    return d["pct"].is_null() ? 0.0 : d["pct"].get<double>();
}

TEST_F(CompareTest, ScullKeysChangeTheScullRowsAlone) {
    // The value goes from 400 to 600, which the raw pair below checks.
    std::string stronger = variant("scull.ini", "SLOW_SPEED_TURNING_FORCE_LEFT_RIGHT", "600");
    json document = compareJson({shippedIni, stronger}, "scull-from-rest");

    // Only the one edited key may differ, and it feeds the two scull maneuvers alone.
    ASSERT_EQ(document["differing_keys"].size(), 1u) << document["differing_keys"];
    const json& key = document["differing_keys"][0];
    EXPECT_EQ(key["key"], "SLOW_SPEED_TURNING_FORCE_LEFT_RIGHT");
    EXPECT_EQ(key["raw"], json({400, 600}));
    EXPECT_EQ(key["feeds"], json({"scull left", "scull right"}));

    for (const json& m : document["maneuvers"]) {
        const std::string name = m["maneuver"];
        bool sculling = name.rfind("scull", 0) == 0;
        bool anyDifference = false;
        // A row counts as changed when file 1 has a non-null difference whose abs is not 0. The
        // assertion below requires this for the scull rows and forbids it everywhere else.
        for (const auto& [measure, perFile] : m["differences"].items())
            anyDifference = anyDifference ||
                            (!perFile[1].is_null() && perFile[1]["abs"].get<double>() != 0.0);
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
    // Only the backward force changes, so the brake's side forces, and with them its turn rate,
    // should stay close.
    std::string stronger = variant("brake.ini", "FAST_SPEED_BACKWARDS_FORCE", "1200");
    json document = compareJson({shippedIni, stronger}, "brake-scull");
    for (const std::string side : {"brake left", "brake right"}) {
        SCOPED_TRACE(side);
        // Total turn differs by over 12% while turn rate stays within 5% and entry speed within
        // 1%. That separates a shorter brake from a different one.
        EXPECT_GT(std::fabs(percent(document, side, "turn_deg")), 12.0);
        EXPECT_LT(std::fabs(percent(document, side, "turn_rate_deg_s")), 5.0);
        EXPECT_LT(std::fabs(percent(document, side, "entry_speed_m_s")), 1.0);
    }
    for (const std::string side : {"scull left", "scull right"}) {
        SCOPED_TRACE(side);
        // The scull rows in the same scenario move too, by over 2% in turn, but their rate stays
        // within 3%.
        EXPECT_GT(std::fabs(percent(document, side, "turn_deg")), 2.0);
        EXPECT_LT(std::fabs(percent(document, side, "turn_rate_deg_s")), 3.0);
    }
}

// Each maneuver's line of the ride's text table holds the JSON's values as printed.
TEST_F(CompareTest, RideJsonAgreesWithTheTable) {
    CliRun text = cli({"ride", "--ini", shippedIni, "--scenario", "turns"});
    CliRun data = cli({"ride", "--ini", shippedIni, "--scenario", "turns", "--json"});
    ASSERT_EQ(text.status, 0) << text.err;
    ASSERT_EQ(data.status, 0) << data.err;
    json document = json::parse(data.out);
    ASSERT_FALSE(document["maneuvers"].empty());
    // The search starts at the summary so that the per-second table above it is never matched.
    // Each later search starts past the previous row, so the rows must come in the JSON's order.
    std::size_t searchFrom = text.out.find("\nSummary\n");
    for (const json& m : document["maneuvers"]) {
        const std::string name = m["maneuver"];
        std::size_t at = text.out.find("\n  " + name + " ", searchFrom);
        ASSERT_NE(at, std::string::npos) << name;
        searchFrom = at + 1;  // in the same order as the table
        // Reading starts just past "\n  " and the name. 200 characters are taken as enough for one
        // row's values.
        std::istringstream line(text.out.substr(at + 3 + name.size(), 200));
        for (const oarlumeSim::MeasureColumn& column : oarlumeSim::measureColumns) {
            if (column.aligned) continue;  // a table of their own
            // A missing value must be printed as the column's noneText, one word at a time.
            if (m[column.key].is_null()) {
                std::string word;
                for (std::istringstream none(column.noneText); none >> word;) {
                    std::string printed;
                    line >> printed;
                    EXPECT_EQ(printed, word) << name << " " << column.key;
                }
                continue;
            }
            double printed = 0.0;
            line >> printed;
            // The tolerance is half a unit in the last printed decimal plus a hair for rounding.
            // With decimals 2 that is 0.005 + 1e-9.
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
    // An 8-second ride: the rider boards at 0.5 s, and at 4 s the speed is set to -2.5 m/s, so the
    // boat coasts backwards.
    fs::path scenario = folder / "backwards.txt";
    std::ofstream(scenario) << "seconds 8\nat 0.5 board\nat 4 speed -2.5\n";
    CliRun back =
        cli({"ride", "--ini", shippedIni, "--scenario", scenario.string(), "--json"});
    ASSERT_EQ(back.status, 0) << back.err;
    const json backDocument = json::parse(back.out);
    const json& coasting = row(backDocument, "coasting");
    // The top speed keeps its sign, -2.5 rather than 2.5.
    EXPECT_NEAR(coasting["top_speed_m_s"].get<double>(), -2.5, 1e-3);
    EXPECT_LT(coasting["mean_speed_m_s"].get<double>(), 0.0);

    CliRun brake =
        cli({"ride", "--ini", shippedIni, "--scenario", "brake-from-4", "--json"});
    ASSERT_EQ(brake.status, 0) << brake.err;
    // The brake-from-4 scenario enters the left brake at 4 m/s, within 0.05.
    EXPECT_NEAR(row(json::parse(brake.out), "brake left")["entry_speed_m_s"].get<double>(), 4.0,
                0.05);
}

// Usage errors exit 2 and help or a good run exits 0. Each expected phrase may be in either
// stream, since both are searched together.
TEST_F(CompareTest, CommandLine) {
    const std::string ini = shippedIni;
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
        // The trace names each case by its first two arguments.
        SCOPED_TRACE(c.args.front() + " " + (c.args.size() > 1 ? c.args[1] : ""));
        CliRun run = cli(c.args);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_NE((run.out + run.err).find(c.says), std::string::npos) << run.out << run.err;
    }
}

// ride warns about the settings first, on stderr; --strict makes a warning exit 1.
TEST_F(CompareTest, RideWarnsFirstAndStrictTurnsWarningsIntoExitOne) {
    // A forward force of 0 draws the settings warning checked below.
    std::string typo = variant("typo.ini", "GOING_STRAIGHT_FORCE_FORWARD", "0");
    std::vector<std::string> args = {"ride", "--ini", typo, "--scenario", "forward", "--seconds",
                                     "2"};
    // Without --strict a warning leaves the exit status 0; with it the same run exits 1.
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
    const std::vector<std::string> files = {shippedIni, layout};
    // --all-maneuvers prints every row, knock-on ones included, so every maneuver in the JSON has
    // its lines in the text.
    CliRun text = cli({"compare", files[0], files[1], "--scenario", "brake-scull", "--all-maneuvers"});
    ASSERT_EQ(text.status, 0) << text.err;
    json document = compareJson(files, "brake-scull");
    std::size_t checked = 0;
    for (const json& m : document["maneuvers"]) {
        const std::string name = m["maneuver"];
        std::size_t at = text.out.find("\n  " + name + " ");
        ASSERT_NE(at, std::string::npos) << name;
        std::istringstream lines(text.out.substr(at + 1));
        std::string line;
        // The line with the maneuver and the files' letters is read and skipped.
        std::getline(lines, line);  // the maneuver and the files' letters
        for (const oarlumeSim::MeasureColumn& column : oarlumeSim::measureColumns) {
            // A line is read for every column, even those skipped below. This keeps the lines in
            // step with measureColumns, one line per column in that order.
            std::getline(lines, line);
            const json& d = m["differences"][column.key][1];
            if (d.is_null()) continue;
            oarlumeSim::Difference difference{d["abs"].get<double>(), std::nullopt};
            if (!d["pct"].is_null()) difference.percent = d["pct"].get<double>();
            // The expected text is built with the same decimals and " (n/a)" text that the report
            // uses. It must appear after two spaces on the column's line.
            std::string printed = oarlumeSim::differenceText(difference, column.decimals, " (n/a)");
            EXPECT_NE(line.find("  " + printed), std::string::npos)
                << name << " " << column.key << ": " << line << " lacks " << printed;
            ++checked;
        }
    }
    // More than 50 checked differences ensures the loop did not pass by skipping nearly
    // everything.
    EXPECT_GT(checked, 50u);
}

// A frame of ride --csv: its time, heading and maneuver.
struct CsvFrame {
    double seconds, heading;
    std::string maneuver;
};

// The first line is skipped and each row is split at every comma, with no quoting. Cells 1, 4 and
// 10 are taken as time, heading and maneuver.
std::vector<CsvFrame> csvFrames(const fs::path& csv) {
    std::ifstream in(csv);
    std::string line;
    std::getline(in, line);  // the heading
    std::vector<CsvFrame> frames;
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        std::istringstream row(line);
        for (std::string cell; std::getline(row, cell, ',');) cells.push_back(cell);
        frames.push_back({std::stod(cells[1]), std::stod(cells[4]), cells[10]});
    }
    return frames;
}

// The study's case: a brake that slows twice as hard turns further by every moment of it, yet
// for half as long, so its mean rate is lower. The verdict leads with the aligned figure, and
// both agree with the frames ride --csv writes.
TEST_F(CompareTest, AHarderShorterBrakeIsSaidAsTheFramesShowIt) {
    const fs::path fixtures = fs::path(OARLUME_SOURCE_DIR) / "tools/oarlumeSim/cli/tests/fixtures";
    const std::vector<std::string> files = {(fixtures / "brakeShipped.ini").string(),
                                            (fixtures / "brakeHarderShorter.ini").string()};
    json document = compareJson(files, "brake-from-4");
    const json& brake = row(document, "brake right");
    const json& atHalf = brake["values"]["turn_deg_at_0_5s"];
    const json& rate = brake["values"]["turn_rate_deg_s"];
    EXPECT_GT(atHalf[1].get<double>(), atHalf[0].get<double>()) << "turns harder";
    // The harder brake turns further at 0.5 s, yet its mean rate over its whole length is lower.
    EXPECT_LT(rate[1].get<double>(), rate[0].get<double>()) << "a lower mean over its length";

    std::vector<double> lengths;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const fs::path csv = folder / ("frames" + std::to_string(i) + ".csv");
        CliRun ride = cli({"ride", "--ini", files[i], "--scenario", "brake-from-4", "--csv",
                           csv.string()});
        ASSERT_EQ(ride.status, 0) << ride.err;
        const std::vector<CsvFrame> frames = csvFrames(csv);
        // The loops below assume the maneuver appears and is followed by at least one frame of
        // another kind.
        std::size_t start = 0;
        while (frames[start].maneuver != "brake right") ++start;
        std::size_t end = start;
        while (frames[end].maneuver == "brake right") ++end;
        // The length runs from the brake's first frame to the first frame after it.
        lengths.push_back(frames[end].seconds - frames[start].seconds);
        std::size_t after = start;
        while (frames[after].seconds < frames[start].seconds + 0.5) ++after;
        const CsvFrame &before = frames[after - 1], &at = frames[after];
        // Heading is interpolated linearly between the frames around the 0.5 s mark. For example,
        // with the brake starting at 2.00 and frames at 2.48 and 2.52, share = (2.50 - 2.48) /
        // 0.04 = 0.5, halfway between their headings.
        const double share = (frames[start].seconds + 0.5 - before.seconds) /
                             (at.seconds - before.seconds);
        const double heading = before.heading + (at.heading - before.heading) * share;
        EXPECT_NEAR(heading - frames[start].heading, atHalf[i].get<double>(), 0.01) << files[i];
    }
    // B's figures come first. For example, with made-up numbers: "brake right: B turns harder
    // (12.3 vs 10.1 deg at 0.5 s) for half as long (0.60 vs 1.20 s)".
    const std::string want = "brake right: B turns harder (" +
                             oarlumeSim::format("%.1f vs %.1f deg at 0.5 s", atHalf[1].get<double>(),
                                                atHalf[0].get<double>()) +
                             ") for half as long (" +
                             oarlumeSim::format("%.2f vs %.2f s)", lengths[1], lengths[0]);
    ASSERT_TRUE(document["verdicts"].is_array());
    // Only the start of the first verdict is compared, so any text after it is free.
    EXPECT_EQ(document["verdicts"][0].get<std::string>().substr(0, want.size()), want)
        << document["verdicts"];
}

// Without a scenario compare rides those that isolate what the differing keys feed, names
// them first and reports each in its own section; the JSON holds a comparison each.
TEST_F(CompareTest, WithoutAScenarioItRidesThoseTheKeysFeed) {
    // Two keys differ, one feeding the brake and one the scull, so two scenarios should be chosen.
    const std::vector<std::string> files = {
        shippedIni, variantOf("two.ini", {{"FAST_SPEED_BACKWARDS_FORCE", "1500"},
                                                   {"SLOW_SPEED_TURNING_FORCE_LEFT_RIGHT", "600"}})};
    CliRun text = cli({"compare", files[0], files[1]});
    ASSERT_EQ(text.status, 0) << text.err;
    for (const char* says :
         {"Scenarios chosen for the maneuvers the keys that differ feed:\n"
          "  brake-from-4 (brake left, brake right)\n  scull-from-rest (scull left, scull right)\n",
          "\n== Scenario brake-from-4: ", "\n== Scenario scull-from-rest: "})
        EXPECT_NE(text.out.find(says), std::string::npos) << says << "\n" << text.out;
    CliRun data = cli({"compare", files[0], files[1], "--json"});
    ASSERT_EQ(data.status, 0) << data.err;
    const json document = json::parse(data.out);
    // With several sections the JSON holds a comparisons array, each entry with its own runs, and
    // no top-level runs.
    EXPECT_EQ(document["schema"], 2);
    EXPECT_FALSE(document.contains("runs"));
    std::vector<std::string> scenarios;
    for (const json& comparison : document["comparisons"]) {
        scenarios.push_back(comparison["scenario"]["name"]);
        EXPECT_EQ(comparison["runs"].size(), 2u);
    }
    // The brake-from-4 comparison comes before scull-from-rest, in the same order as the text.
    EXPECT_EQ(scenarios, (std::vector<std::string>{"brake-from-4", "scull-from-rest"}));
}

// The maneuvers no differing key feeds are knock-on: one line in the text unless asked for,
// false in the JSON, folded away in the HTML.
TEST_F(CompareTest, KnockOnManeuversAreFolded) {
    const std::vector<std::string> files = {
        shippedIni, variant("scull.ini", "SLOW_SPEED_TURNING_FORCE_LEFT_RIGHT", "600")};
    const fs::path html = folder / "page.html";
    CliRun folded = cli({"compare", files[0], files[1], "--scenario", "scull-from-rest", "--html",
                         html.string()});
    CliRun whole = cli({"compare", files[0], files[1], "--scenario", "scull-from-rest",
                        "--all-maneuvers"});
    ASSERT_EQ(folded.status, 0) << folded.err;
    // In the default text, still has no row of its own and is named only in the single knock-on
    // line.
    EXPECT_EQ(folded.out.find("\n  still "), std::string::npos);
    EXPECT_NE(folded.out.find("(--all-maneuvers shows them): ashore, still"), std::string::npos)
        << folded.out;
    EXPECT_NE(whole.out.find("\n  still "), std::string::npos);
    EXPECT_NE(whole.out.find("knock-on\n"), std::string::npos);
    const json document = compareJson(files, "scull-from-rest");
    // fed is true exactly for the scull rows, the ones the edited key feeds.
    for (const json& m : document["maneuvers"])
        EXPECT_EQ(m["fed"], m["maneuver"].get<std::string>().rfind("scull", 0) == 0)
            << m["maneuver"];
    std::ifstream in(html);
    const std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // In the HTML, still must come after the knock-on details element opens and scull left before
    // it.
    const std::size_t details = page.find("<details class=\"knockon\">");
    ASSERT_NE(details, std::string::npos);
    EXPECT_GT(page.find(">still</td>", details), details);
    EXPECT_LT(page.find(">scull left</td>"), details);
}

// A file whose forces fling the boat is off the scale: no verdict on it, in every output.
TEST_F(CompareTest, AFlingingFileIsOffTheScale) {
    const std::string layout = std::string(OARLUME_SOURCE_DIR) + "/tests/fixtures/ini/layout.ini";
    json document = compareJson({shippedIni, layout}, "brake-from-4");
    // Only the second file, the one with flinging forces, is marked off the scale.
    EXPECT_EQ(document["runs"][0]["off_scale"], false);
    EXPECT_EQ(document["runs"][1]["off_scale"], true);
    ASSERT_FALSE(document["verdicts"].empty());
    for (const json& verdict : document["verdicts"])
        EXPECT_NE(verdict.get<std::string>().find("no verdict: B's ride is off the scale"),
                  std::string::npos)
            << verdict;
    CliRun text = cli({"compare", shippedIni, layout, "--scenario", "brake-from-4"});
    // The text names B off the scale, and ride's own JSON marks the same file off the scale.
    EXPECT_NE(text.out.find("\nB: off the scale: top speed"), std::string::npos) << text.out;
    CliRun ride = cli({"ride", "--ini", layout, "--scenario", "brake-from-4", "--json"});
    EXPECT_EQ(json::parse(ride.out)["off_scale"], true);
}

}  // namespace
