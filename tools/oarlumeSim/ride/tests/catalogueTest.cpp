// The harness's catalogue against the plug-in itself: every clip the plug-in names on the
// simulated tour is one the catalogue (and so the world, the checker and the report) knows.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "harness/catalogue.h"
#include "tools/oarlumeSim/ini/inspection.h"
#include "tools/oarlumeSim/ride/ride.h"
#include "tools/oarlumeSim/ride/scenario.h"

namespace {

// The clip a trace line of a clip native names: its one quoted text that is not a dictionary.
std::string clipOfLine(const std::string& line) {
    for (std::size_t open = line.find('"'); open != std::string::npos;) {
        std::size_t close = line.find('"', open + 1);
        std::string text = line.substr(open + 1, close - open - 1);
        if (text != harness::boatDictionary && text != harness::riderDictionary) return text;
        open = line.find('"', close + 1);
    }
    return "";
}

TEST(Catalogue, holdsEveryClipThePluginNamesOnTheTour) {
    oarlumeSim::Scenario tour;
    std::string error;
    ASSERT_TRUE(oarlumeSim::loadScenario("tour", tour, error)) << error;
    std::ostringstream trace;
    oarlumeSim::RideOptions options;
    options.trace = &trace;
    RowingSettings settings = oarlumeSim::inspectIni(OARLUME_SOURCE_DIR "/Oarlume.ini").settings;
    oarlumeSim::runRide(tour, settings, options);

    std::set<std::string> started, named;
    std::istringstream lines(trace.str());
    for (std::string line; std::getline(lines, line);) {
        bool starts = line.find(" startPedAnim(") != std::string::npos ||
                      line.find(" startEntityAnim(") != std::string::npos;
        bool names = starts || line.find(" endEntityAnim(") != std::string::npos ||
                     line.find(" entityAnimActive(") != std::string::npos;
        if (!names) continue;
        std::string clip = clipOfLine(line);
        named.insert(clip);
        if (starts) started.insert(clip);
    }
    // The tour plays every maneuver: a handful of clips would mean the ride went wrong.
    EXPECT_GE(started.size(), 14u);
    for (const std::string& clip : named)
        EXPECT_NE(harness::clipNamed(clip), nullptr) << "'" << clip << "' is not in the catalogue";
}

}  // namespace
