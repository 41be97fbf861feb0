// The verdicts in words, on made-up figures: by magnitude whatever the sign, no percentage
// where the two print alike, the aligned figures where the lengths differ, and no verdict on a
// ride off the scale or a maneuver one file never rode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/oarlumeSim/ride/tests/madeRide.h"
#include "tools/oarlumeSim/ride/verdicts.h"

namespace {

using harness::Maneuver;
using oarlumeSim::ManeuverMeasures;
using oarlumeSim::RiddenFile;

// Builds a file holding only a ride's maneuvers and top speed. The default top speed of 4.0 keeps
// the ride on the scale; only the case that wants B off the scale passes -27.
RiddenFile rodeWith(const std::vector<ManeuverMeasures>& maneuvers, double topSpeed = 4.0) {
    RiddenFile file;
    file.ride.maneuvers = maneuvers;
    file.ride.topSpeed = topSpeed;
    return file;
}

// A turn of 1 stretch lasting seconds at a mean rate, with its aligned turns.
ManeuverMeasures turn(Maneuver maneuver, double seconds, double rate,
                      std::optional<double> at05 = {}, std::optional<double> at1 = {}) {
    // Fields not named here stay unset, so stamina and the time to stop are absent and no stamina
    // or stop clause appears.
    return {.maneuver = maneuver, .stretches = 1, .seconds = seconds, .turnRate = rate,
            .turnAtHalfSecond = at05, .turnAtOneSecond = at1};
}

// Each case rides a single fed maneuver for A and B and wants one line. In the first case the rate
// grows from -22.4 to -19.7, but by magnitude 19.7 against 22.4 is (22.4-19.7)/22.4 = 12.05%, so B
// is 12.1% slower. In the third case the lengths 0.86 and 1.74 s differ, and only the 0.5 s mark
// was reached by both, so that mark is compared; 0.86/1.74 = 0.494 falls within 6% of 0.5, so it
// is "half as long".
TEST(Verdicts, sayWhatChangedByMagnitude) {
    using M = Maneuver;
    // topSpeedB applies only to B; A always rides at the default top speed.
    struct Case {
        const char* name;
        std::vector<ManeuverMeasures> a, b;
        double topSpeedB;
        std::string want;
    } cases[] = {
        {"a slower left turn is slower, though its rate grew",
         {turn(M::ScullLeft, 5, -22.4)}, {turn(M::ScullLeft, 5, -19.7)}, 4,
         "scull left: B turns 12.1% slower (19.7 vs 22.4 deg/s)"},
        {"no percentage where the two print alike",
         {turn(M::ScullRight, 5, 22.41)}, {turn(M::ScullRight, 5, 22.44)}, 4,
         "scull right: B turns as fast (22.4 deg/s)"},
        {"a shorter brake is judged at the latest mark both reached, then its length",
         {turn(M::BrakeRight, 1.74, 27.5, 5.5, 22.4)}, {turn(M::BrakeRight, 0.86, 24.4, 6.9)}, 4,
         "brake right: B turns harder (6.9 vs 5.5 deg at 0.5 s) for half as long (0.86 vs "
         "1.74 s)"},
        {"a maneuver that hardly turns is judged by its speed",
         {{.maneuver = M::Forward, .stretches = 1, .seconds = 40, .meanSpeed = 5.77}},
         {{.maneuver = M::Forward, .stretches = 1, .seconds = 40, .meanSpeed = 6.2}}, 7,
         "forward: B goes 7.5% faster (6.20 vs 5.77 m/s)"},
        {"a brake's stop and the stamina a pace spends follow the lead",
         {{.maneuver = M::BrakeLeft, .stretches = 1, .seconds = 2, .turnRate = -20,
           .staminaPerMinute = 30, .timeToStop = 6.5, .distanceToStop = 10.9}},
         {{.maneuver = M::BrakeLeft, .stretches = 1, .seconds = 2, .turnRate = -20,
           .staminaPerMinute = 45, .timeToStop = 4.45, .distanceToStop = 7}},
         4,
         "brake left: B turns as fast (20.0 deg/s); stops below 0.5 m/s in 4.45 s over 7.0 m "
         "(A 6.50 s over 10.9 m); spends 50.0% more stamina (45.0 vs 30.0 /min)"},
        {"no verdict on a ride off the scale", {turn(M::FastRight, 6, 25)},
         {turn(M::FastRight, 6, 90)}, -27,
         "fast right: no verdict: B's ride is off the scale"},
        {"no verdict where one never rode it", {turn(M::ScullRight, 5, 22)}, {}, 4,
         "scull right: no verdict: B never rode it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // File 0 is the reference A, and each later file is judged against it.
        const std::vector<RiddenFile> files = {rodeWith(c.a), rodeWith(c.b, c.topSpeedB)};
        oarlumeSim::Comparison comparison;
        // The maneuver is taken from A's first measures, so every case needs a non-empty a, even
        // the one where B never rode it.
        comparison.maneuvers.push_back({.maneuver = c.a.front().maneuver, .fed = true});
        // The names are indexed by file: A for file 0 and B for file 1.
        const std::vector<std::string> lines = oarlumeSim::verdictLines(comparison, files, {"A", "B"});
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], c.want);
    }
}

// Only the maneuvers a differing key feeds get a verdict; each file after the first its own.
TEST(Verdicts, onlyForFedManeuversAndEachOtherFile) {
    // Three files give B and C a verdict each against A, never against each other: |-10| against
    // |-20| is 50% slower, and |-30| against |-20| is 50% faster.
    const std::vector<RiddenFile> files = {rodeWith({turn(Maneuver::ScullLeft, 5, -20)}),
                                           rodeWith({turn(Maneuver::ScullLeft, 5, -10)}),
                                           rodeWith({turn(Maneuver::ScullLeft, 5, -30)})};
    oarlumeSim::Comparison comparison;
    // An unfed maneuver is skipped entirely, so no line is given even though the rides differ.
    comparison.maneuvers.push_back({.maneuver = Maneuver::ScullLeft, .fed = false});
    EXPECT_TRUE(oarlumeSim::verdictLines(comparison, files, {"A", "B", "C"}).empty());
    comparison.maneuvers.front().fed = true;
    EXPECT_EQ(oarlumeSim::verdictLines(comparison, files, {"A", "B", "C"}),
              (std::vector<std::string>{"scull left: B turns 50.0% slower (10.0 vs 20.0 deg/s)",
                                        "scull left: C turns 50.0% faster (30.0 vs 20.0 deg/s)"}));
}

}  // namespace
