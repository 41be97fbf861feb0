// The scenario parser on its own: each event verb written well and badly, the limits at and
// past their bounds, comments, a byte-order mark and the line an error names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/oarlumeSim/files/inputs.h"
#include "tools/oarlumeSim/ride/scenario.h"
#include "tools/oarlumeSim/text/format.h"

namespace {

using oarlumeSim::fastestSetSpeed;
using oarlumeSim::longestRideSeconds;
using Kind = simworld::Event::Kind;

// %g gives 3600 rather than 3600.000000, and 30.001 as written. Texts and messages built from the
// limits are compared word for word against the parser's, so they must print this way.
std::string number(double value) { return oarlumeSim::format("%g", value); }

// What one event of a parsed text should be.
struct Expected {
    Kind kind;
    double at;
    std::string control = {};
    // An event that names no model still carries the first supported model, as a bare 'at 0 board'
    // shows.
    uint32_t model = simworld::supportedModels[0];
    bool on = false;
    double speed = 0.0;
};

TEST(ScenarioParser, EachVerbWrittenWellGivesItsEvents) {
    // The limits are inclusive: a time of exactly longestRideSeconds and speeds of exactly
    // ±fastestSetSpeed are read.
    const std::string farthest = number(longestRideSeconds);
    struct Case {
        std::string text;
        std::vector<Expected> events;
    };
    // 'hold' with two controls gives two events at the same time. 'release all' gives one
    // ReleaseAll with no control. Tabs, repeated spaces, trailing comments, blank lines, CRLF and
    // a UTF-8 byte-order mark change nothing.
    const Case cases[] = {
        {"at 1 hold INPUT_JUMP INPUT_VEH_MOVE_UD",
         {{Kind::Hold, 1, "INPUT_JUMP"}, {Kind::Hold, 1, "INPUT_VEH_MOVE_UD"}}},
        {"at 2.5 release INPUT_JUMP", {{Kind::Release, 2.5, "INPUT_JUMP"}}},
        {"at 2 release all", {{Kind::ReleaseAll, 2}}},
        {"at 0 board", {{Kind::Board, 0}}},
        {"at 0 board other", {{Kind::Board, 0, "", simworld::otherModel}}},
        {"at 0 board 0xE84E6B74", {{Kind::Board, 0, "", 0xE84E6B74u}}},
        {"at 3 leave", {{Kind::Leave, 3}}},
        {"at 4 gate state on", {{Kind::StateGate, 4, "", simworld::supportedModels[0], true}}},
        {"at 4 gate vehicle off", {{Kind::VehicleGate, 4}}},
        {"at 5 speed " + number(-fastestSetSpeed),
         {{Kind::Speed, 5, "", simworld::supportedModels[0], false, -fastestSetSpeed}}},
        {"at 5 speed " + number(fastestSetSpeed),
         {{Kind::Speed, 5, "", simworld::supportedModels[0], false, fastestSetSpeed}}},
        {"at " + farthest + " leave", {{Kind::Leave, longestRideSeconds}}},
        {"\tat   1   leave   # out again\n# a comment\n\n", {{Kind::Leave, 1}}},
        {"\xEF\xBB\xBF" "at 1 leave\r\n", {{Kind::Leave, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        oarlumeSim::Scenario scenario;
        std::string error;
        // ASSERT stops the case before its events are read from a scenario that failed to parse.
        ASSERT_TRUE(oarlumeSim::parseScenario(c.text, "t.txt", scenario, error)) << error;
        ASSERT_EQ(scenario.events.size(), c.events.size());
        // Every form here is one the plug-in supports, so none may warn.
        EXPECT_TRUE(scenario.warnings.empty());
        for (std::size_t i = 0; i < c.events.size(); ++i) {
            const simworld::Event& got = scenario.events[i];
            const Expected& want = c.events[i];
            EXPECT_EQ(got.kind, want.kind);
            EXPECT_EQ(got.atSeconds, want.at);
            EXPECT_EQ(got.control, want.control);
            EXPECT_EQ(got.model, want.model);
            EXPECT_EQ(got.on, want.on);
            EXPECT_EQ(got.speed, want.speed);
            EXPECT_EQ(scenario.eventLines[i], 1);
        }
    }
}

// A text of setting lines alone parses, with no events. seconds takes its upper bound itself.
TEST(ScenarioParser, SettingLinesAndTheirBounds) {
    oarlumeSim::Scenario scenario;
    std::string error;
    ASSERT_TRUE(oarlumeSim::parseScenario(
        "seconds " + number(longestRideSeconds) + "\nini missing\n", "t.txt", scenario, error))
        << error;
    EXPECT_EQ(scenario.seconds, longestRideSeconds);
    EXPECT_TRUE(scenario.iniMissing);
    EXPECT_TRUE(scenario.events.empty());
}

// A hash the plug-in does not support parses, but is warned about on its line.
TEST(ScenarioParser, AnUnsupportedModelIsWarnedAboutOnItsLine) {
    oarlumeSim::Scenario scenario;
    std::string error;
    ASSERT_TRUE(oarlumeSim::parseScenario("# boats\nat 1 board 0x1234\n", "t.txt", scenario,
                                          error))
        << error;
    ASSERT_EQ(scenario.events.size(), 1u);
    EXPECT_EQ(scenario.events[0].model, 0x1234u);
    ASSERT_EQ(scenario.warnings.size(), 1u);
    EXPECT_EQ(scenario.warnings[0].rfind("t.txt:2: '0x1234' is none of the three", 0), 0u)
        << scenario.warnings[0];
}

TEST(ScenarioParser, BadLinesAreRefusedNamingFileAndLine) {
    const std::string past = number(longestRideSeconds + 0.5);
    const std::string tooFast = number(fastestSetSpeed + 0.001);
    const std::string speedProblem = "'speed' takes one speed in m/s along the heading, from " +
                                     number(-fastestSetSpeed) + " to " + number(fastestSetSpeed);
    const std::string gateProblem = "expected 'gate state on|off' or 'gate vehicle on|off'";
    // A line of nothing but comment one byte past the limit is still refused.
    const std::string longLine(oarlumeSim::scenarioLineLimit + 1, '#');
    struct Case {
        std::string text;
        std::string error;  // the whole message, or its start when it lists the controls
    };
    // 'all' only works alone: after 'release all' it is read as a control name. Models must fit in
    // 32 bits, so -1 and 0x100000000 are refused. 'speed inf' falls outside the range. seconds
    // must be above 0.
    const Case cases[] = {
        {"at 1 hold", "t.txt:1: 'hold' needs at least one control name"},
        {"at 1 hold INPUT_JUMP INPUT_JMUP",
         "t.txt:1: unknown control 'INPUT_JMUP'; the known ones are:\n  INPUT_JUMP\n"},
        {"at 1 release", "t.txt:1: 'release' needs at least one control name"},
        {"at 1 release all INPUT_JUMP", "t.txt:1: unknown control 'all'"},
        {"at 1 board a b", "t.txt:1: 'board' takes at most one model"},
        {"at 1 board canoe", "t.txt:1: 'canoe' is not a model: give a hash such as 0x9FD6BA58, "
                             "or 'other'"},
        {"at 1 board -1", "t.txt:1: '-1' is not a model"},
        {"at 1 board 0x100000000", "t.txt:1: '0x100000000' is not a model"},
        {"at 1 leave now", "t.txt:1: 'leave' takes nothing after it"},
        {"at 1 gate state", "t.txt:1: " + gateProblem},
        {"at 1 gate door on", "t.txt:1: " + gateProblem},
        {"at 1 gate state maybe", "t.txt:1: " + gateProblem},
        {"at 1 speed", "t.txt:1: " + speedProblem},
        {"at 1 speed " + tooFast, "t.txt:1: " + speedProblem},
        {"at 1 speed -" + tooFast, "t.txt:1: " + speedProblem},
        {"at 1 speed inf", "t.txt:1: " + speedProblem},
        {"at 1 jump",
         "t.txt:1: unknown event 'jump'; expected hold, release, board, leave, gate or speed"},
        {"at " + past + " leave", "t.txt:1: 'at' needs a time in seconds (0 to " +
                                      number(longestRideSeconds) + ") and an event"},
        {"at -1 leave", "t.txt:1: 'at' needs a time"},
        {"at 1", "t.txt:1: 'at' needs a time"},
        {"seconds 0", "t.txt:1: 'seconds' takes one number of seconds, above 0 and at most " +
                          number(longestRideSeconds)},
        {"seconds " + past, "t.txt:1: 'seconds' takes one number"},
        {"seconds 5 6", "t.txt:1: 'seconds' takes one number"},
        {"ini present", "t.txt:1: the only 'ini' line is 'ini missing'"},
        {"go 1", "t.txt:1: expected 'at SECONDS ...', 'seconds N' or 'ini missing', found 'go'"},
        {longLine, "t.txt:1: the line is longer than " +
                       std::to_string(oarlumeSim::scenarioLineLimit) + " bytes"},
        {"# first\n\nat 1 leave\nat 2 jump", "t.txt:4: unknown event 'jump'"},
        {"\xEF\xBB\xBF" "at 1 jump", "t.txt:1: unknown event 'jump'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 60));
        oarlumeSim::Scenario scenario;
        std::string error;
        EXPECT_FALSE(oarlumeSim::parseScenario(c.text, "t.txt", scenario, error));
        // Only the start of the message is compared, so short expectations such as "'at' needs a
        // time" cover messages that go on.
        EXPECT_EQ(error.substr(0, c.error.size()), c.error);
    }
}

// The longest line the format takes is read; a comment may fill it.
TEST(ScenarioParser, ALineAtItsLimitIsRead) {
    // "at 1 leave #" is 12 bytes, so the line is exactly scenarioLineLimit long. The limit is
    // inclusive.
    const std::string line = "at 1 leave #" + std::string(oarlumeSim::scenarioLineLimit - 12, 'x');
    ASSERT_EQ(line.size(), oarlumeSim::scenarioLineLimit);
    oarlumeSim::Scenario scenario;
    std::string error;
    EXPECT_TRUE(oarlumeSim::parseScenario(line, "t.txt", scenario, error)) << error;
    EXPECT_EQ(scenario.events.size(), 1u);
}

// Every verb the table holds is one the parser takes, written as the reference writes it.
TEST(ScenarioParser, EveryFormTheReferenceShowsParses) {
    for (const oarlumeSim::EventVerb& verb : oarlumeSim::eventVerbs()) {
        for (const oarlumeSim::EventForm& form : verb.forms) {
            std::string arguments = form.arguments;
            // Each placeholder the reference writes is swapped for a value the parser takes, first
            // occurrence only. A placeholder this list lacks is passed to the parser as written.
            for (auto [placeholder, example] :
                 {std::pair{"CONTROL... | all", "all"}, {"CONTROL [CONTROL...]", "INPUT_JUMP"},
                  {"[MODEL]", "other"}, {"on|off", "on"}, {"V", "4"}})
                if (auto at = arguments.find(placeholder); at != std::string::npos)
                    arguments.replace(at, std::string(placeholder).size(), example);
            const std::string text = "at 1 " + verb.verb + " " + arguments;
            SCOPED_TRACE(text);
            oarlumeSim::Scenario scenario;
            std::string error;
            EXPECT_TRUE(oarlumeSim::parseScenario(text, "t.txt", scenario, error)) << error;
        }
    }
}

}  // namespace
