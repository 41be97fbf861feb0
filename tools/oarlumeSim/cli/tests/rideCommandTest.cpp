// oarlume-sim ride end to end: the real plug-in with the shipped Oarlume.ini in the simulated
// world through built-in scenarios, and the command's answers to bad input.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "harness/catalogue.h"
#include "tools/oarlumeSim/ride/tests/simRide.h"
#include "settings/rowingSettings.h"
#include "tools/oarlumeSim/cli/rideAndReport.h"
#include "tools/oarlumeSim/ride/ride.h"
#include "tools/oarlumeSim/cli/cli.h"
#include "tools/oarlumeSim/ride/scenario.h"

namespace {

using oarlumeSim::Maneuver;
using oarlumeSim::RideResult;

using simRide::shippedIni;

// The settings as the command takes them: none at all for a scenario that rides without.
RideResult ride(const std::string& scenarioName) {
    // Looks the scenario up by its name, rides it with simRide's helpers and keeps only the
    // RideResult from what ridden returns.
    return simRide::ridden(simRide::scenarioNamed(scenarioName)).ride;
}

// The tour is ridden once, on the first call, and every later caller gets that same result,
// because a function-local static is initialised only once.
const RideResult& tour() {
    static const RideResult result = ride("tour");
    return result;
}

// A maneuver the ride never reached has no measures, and measuresOf gives null for it; default
// measures stand in, so the tests compare them with their thresholds and never dereference null.
oarlumeSim::ManeuverMeasures totalsOf(const RideResult& result, Maneuver maneuver) {
    const oarlumeSim::ManeuverMeasures* found = result.measuresOf(maneuver);
    return found != nullptr ? *found : oarlumeSim::ManeuverMeasures{};
}

// A missing shippedIni fails here under its own name, with the path in the message.
TEST(OarlumeSimRide, ShippedIniExists) {
    ASSERT_TRUE(std::filesystem::exists(shippedIni)) << shippedIni;
}

// Each maneuver of the tour is reached and turns the way its side says.
TEST(OarlumeSimRide, TourRowsForwardAndTurnsTheWayItIsSteered) {
    const RideResult& result = tour();
    // The tour's forward rowing must cover more than 100 in distance before any turn is checked.
    EXPECT_GT(totalsOf(result, Maneuver::Forward).distance, 100.0);
    struct Case {
        Maneuver maneuver;
        int turn;  // + right, - left
    };
    // Every left maneuver carries -1 and every right one +1, so turnDegrees times turn is positive
    // when the boat turned the right way: SteerLeft at -35 degrees gives 35, which passes the 20
    // threshold, while +35 would give -35 and fail.
    const Case cases[] = {
        {Maneuver::SteerLeft, -1},  {Maneuver::SteerRight, +1}, {Maneuver::FastLeft, -1},
        {Maneuver::FastRight, +1},  {Maneuver::CruiseLeft, -1}, {Maneuver::CruiseRight, +1},
        {Maneuver::BackLeft, -1},   {Maneuver::BackRight, +1},  {Maneuver::BrakeLeft, -1},
        {Maneuver::BrakeRight, +1}, {Maneuver::ScullLeft, -1},  {Maneuver::ScullRight, +1},
    };
    for (const Case& c : cases) {
        // Failures inside the loop then name the maneuver they belong to.
        SCOPED_TRACE(harness::maneuverRow(c.maneuver).name);
        oarlumeSim::ManeuverMeasures totals = totalsOf(result, c.maneuver);
        // More than half a second spent in a maneuver is what counts as reaching it.
        EXPECT_GT(totals.seconds, 0.5) << "not reached in the tour";
        EXPECT_GT(totals.turnDegrees * c.turn, 20.0);
    }
    // The unsided fast and cruise paces must each be held for more than 5 seconds as well.
    EXPECT_GT(totalsOf(result, Maneuver::Fast).seconds, 5.0);
    EXPECT_GT(totalsOf(result, Maneuver::Cruise).seconds, 5.0);
    // back() needs at least one frame, which the tour's earlier checks imply it has.
    EXPECT_FALSE(result.frames.back().seated) << "the tour ends ashore";
}

// Forward rowing must first pass 5 in top speed, because the fast stroke starts from that pace;
// fast must then beat it by more than 1.
TEST(OarlumeSimRide, FastPaceOutrunsForwardRowing) {
    RideResult result = ride("fast");
    double forward = totalsOf(result, Maneuver::Forward).topSpeed;
    double fast = totalsOf(result, Maneuver::Fast).topSpeed;
    EXPECT_GT(forward, 5.0) << "forward rowing must reach the pace for the fast stroke";
    EXPECT_GT(fast, forward + 1.0);
}

// Families other than Fast and Cruise must spend exactly zero stamina, and those two may spend
// zero or more; the strict checks after the loop require Fast and Cruise to spend some.
TEST(OarlumeSimRide, StaminaFallsOnlyAtFastAndCruisePace) {
    const RideResult& result = tour();
    EXPECT_LT(result.staminaEnd, result.staminaStart);
    for (const oarlumeSim::ManeuverMeasures& totals : result.maneuvers) {
        harness::Family family = harness::maneuverRow(totals.maneuver).family;
        SCOPED_TRACE(harness::maneuverRow(totals.maneuver).name);
        if (family == harness::Family::Fast || family == harness::Family::Cruise)
            EXPECT_GE(totals.staminaSpent, 0.0);
        else
            EXPECT_EQ(totals.staminaSpent, 0.0);
    }
    EXPECT_GT(totalsOf(result, Maneuver::Fast).staminaSpent, 0.0);
    EXPECT_GT(totalsOf(result, Maneuver::Cruise).staminaSpent, 0.0);
}

// Without an ini file the plug-in still pushes, but with zero force, so distance and heading stay
// exactly 0 and exact equality is the right check.
TEST(OarlumeSimRide, MissingIniLeavesTheBoatStill) {
    RideResult result = ride("no-ini");
    EXPECT_GT(result.pushes, 0) << "the plug-in still strokes, with zero force";
    EXPECT_EQ(result.distance, 0.0);
    EXPECT_EQ(result.frames.back().headingDegrees, 0.0);
}

// Counting the files keeps an empty scenarios folder from passing with nothing checked;
// directory_iterator throws if the folder is missing.
TEST(OarlumeSimRide, ScenarioFilesInTheRepositoryParse) {
    int files = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(OARLUME_SOURCE_DIR) + "/scenarios")) {
        oarlumeSim::Scenario scenario;
        std::string error;
        EXPECT_TRUE(oarlumeSim::loadScenario(entry.path().string(), scenario, error)) << error;
        EXPECT_FALSE(scenario.events.empty()) << entry.path();
        ++files;
    }
    EXPECT_GT(files, 0);
}

// oarlume-sim ride with these words after "ride".
int rideCommand(std::vector<std::string> args, std::ostream& out, std::ostream& err) {
    // runCli takes the whole word list, subcommand name included, so "ride" goes in front.
    args.insert(args.begin(), "ride");
    return oarlumeSim::runCli(args, out, err);
}

class RideCommandErrors : public ::testing::Test {
protected:
    std::filesystem::path folder;

    void SetUp() override {
        // The seed is the same for every test in one run, so each test gets this same folder name;
        // TearDown removes the folder after each test and SetUp makes it again.
        folder = std::filesystem::temp_directory_path() /
                 ("oarlumeSimRideTest-" + std::to_string(::testing::UnitTest::GetInstance()
                                                             ->random_seed()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Writes text to name in the test's folder and returns the full path for use as an argument.
    std::string file(const std::string& name, const std::string& text) {
        std::filesystem::path path = folder / name;
        std::ofstream(path) << text;
        return path.string();
    }
};

TEST_F(RideCommandErrors, BadInputGetsAMessageNamingTheProblem) {
    std::string unknownControl = file("typo.txt", "# a typo\nat 0.5 board\nat 1 hold INPUT_JMUP\n");
    std::string badTime = file("time.txt", "at soon board\n");
    std::string badEvent = file("event.txt", "at 1 jump\n");
    std::string badModel = file("model.txt", "at 1 board canoe\n");
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    // Status 2 is for bad arguments or input and 1 for an output that cannot be written; each
    // message only has to appear somewhere in err.
    const Case cases[] = {
        {{"--scenario", "nowhere"}, 2, "'nowhere' is neither a built-in scenario"},
        {{"--scenario", folder.string()}, 2, "cannot read the scenario file"},
        {{"--scenario", unknownControl}, 2, "typo.txt:3: unknown control 'INPUT_JMUP'"},
        {{"--scenario", badTime}, 2, "time.txt:1: 'at' needs a time"},
        {{"--scenario", badEvent}, 2, "event.txt:1: unknown event 'jump'"},
        {{"--scenario", badModel}, 2, "model.txt:1: 'canoe' is not a model"},
        {{"--speed", "9"}, 2, "unknown option '--speed'"},
        {{"--svg"}, 2, "option '--svg' needs a value"},
        {{"--seconds", "ten"}, 2, "not 'ten'"},
        {{"--seconds=-1"}, 2, "not '-1'"},
        {{"tour"}, 2, "unexpected argument 'tour'"},
        {{"--ini", (folder / "absent.ini").string()}, 2, "cannot read the ini file"},
        {{"--ini", shippedIni, "--scenario", "forward", "--seconds", "1", "--svg",
          (folder / "no" / "such" / "dir.svg").string()},
         1, "cannot write the SVG file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        std::ostringstream out, err;
        EXPECT_EQ(rideCommand(c.args, out, err), c.status);
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
    }
}

// Runs the built program through a shell, with stderr merged into stdout by 2>&1, so a crash shows
// up as a signal rather than as a test-process failure.
TEST_F(RideCommandErrors, TheBuiltProgramAnswersWithoutCrashing) {
    struct Case {
        std::string args;
        int status;
        std::string output;  // expected in stdout and stderr together
    };
    const Case cases[] = {
        {"ride --help", 0, "usage: oarlume-sim ride"},
        {"--help", 0, "usage: oarlume-sim COMMAND"},
        {"", 2, "usage: oarlume-sim COMMAND"},
        {"sail", 2, "unknown command 'sail'"},
        {"ride --scenario nowhere", 2, "'nowhere' is neither a built-in scenario"},
        {"ride --ini " + shippedIni + " --scenario forward --seconds 2", 0, "Summary"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        // The binary path is quoted so that a path with spaces stays one word for the shell.
        std::string command = std::string("\"") + OARLUME_SIM_BINARY + "\" " + c.args + " 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string output;
        char buffer[4096];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
        int status = pclose(pipe);
        // WIFEXITED is false when a signal such as a segfault ended the program.
        ASSERT_TRUE(WIFEXITED(status)) << "did not exit normally:\n" << output;
        EXPECT_EQ(WEXITSTATUS(status), c.status) << output;
        EXPECT_NE(output.find(c.output), std::string::npos) << output;
    }
}

TEST_F(RideCommandErrors, WritesTheSvgAndOneCsvLinePerFrame) {
    std::string svg = (folder / "track.svg").string();
    std::string csv = (folder / "track.csv").string();
    std::ostringstream out, err;
    ASSERT_EQ(rideCommand({"--ini", shippedIni, "--scenario", "turns", "--svg", svg,
                                       "--csv", csv, "--seconds", "16"},
                                      out, err),
              0)
        << err.str();
    std::ifstream svgFile(svg);
    std::string svgText((std::istreambuf_iterator<char>(svgFile)), {});
    // rfind at position 0 returns 0 only when the text starts with "<svg".
    EXPECT_EQ(svgText.rfind("<svg", 0), 0u);
    EXPECT_NE(svgText.find("</svg>"), std::string::npos);
    EXPECT_NE(svgText.find(">forward<"), std::string::npos) << "legend names the maneuvers";

    std::ifstream csvFile(csv);
    std::string line;
    int lines = 0;
    while (std::getline(csvFile, line)) ++lines;
    // 16 s divided by 16 ms gives 1000 frame steps, plus the frame at time 0 makes 1001 lines,
    // with one header line above them.
    EXPECT_EQ(lines, 1 + 1001) << "a header, then 16 s of 16 ms frames and the first";
    // The summary on stdout names the turns scenario's maneuvers, steer left among them.
    EXPECT_NE(out.str().find("steer left"), std::string::npos);
}

}  // namespace
