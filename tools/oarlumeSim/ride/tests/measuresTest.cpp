// What ride/ makes of a ride's frames, on rides made up frame by frame: each maneuver's
// measures, the ride's totals, its stretches, the samples on a time grid, first-seen order.
#include <gtest/gtest.h>

#include <vector>

#include "tools/oarlumeSim/ride/ride.h"
#include "tools/oarlumeSim/ride/tests/madeRide.h"

namespace {

using harness::Maneuver;
using madeRide::Frame;
using oarlumeSim::ManeuverMeasures;

// Short names for the four maneuvers the cases use, so each frame of a case fits on one line of
// the table.
constexpr Maneuver forward = Maneuver::Forward, coasting = Maneuver::Coasting,
                   left = Maneuver::SteerLeft, right = Maneuver::SteerRight;

// Every measure the reports show (a new one is checked as soon as it is listed), and the rest.
void expectMeasures(const ManeuverMeasures& got, const ManeuverMeasures& want) {
    // Fields that no report column lists are checked here by hand. The counts must match exactly;
    // firstAt and staminaSpent must be within 1e-12.
    EXPECT_EQ(got.maneuver, want.maneuver);
    EXPECT_EQ(got.stretches, want.stretches);
    EXPECT_EQ(got.pushes, want.pushes);
    EXPECT_NEAR(got.firstAt, want.firstAt, 1e-12);
    EXPECT_NEAR(got.staminaSpent, want.staminaSpent, 1e-12);
    // Walks measureColumns through pointers to members, so a column added to that table is
    // compared here with no change to this function. A field a case leaves out must then equal its
    // default.
    for (const oarlumeSim::MeasureColumn& column : oarlumeSim::measureColumns)
        EXPECT_NEAR(got.*column.field, want.*column.field, 1e-12) << column.key;
}

// Each case's maneuvers, in the order first seen, with every measure they must have.
TEST(Measures, perManeuver) {
    // want holds the maneuvers in the order ride.maneuvers must list them, the order each is first
    // seen.
    struct Case {
        const char* name;
        std::vector<Frame> frames;
        std::vector<ManeuverMeasures> want;
    };
    // First case: forward owns 0→1 and 1→2, since 1→2 belongs to frame 1's maneuver. Its interval
    // means are 2 and (2+4)/2 = 3, so the mean is 2.5. Entry and exit are the first and last
    // frame's speed of each stretch: in the second case (1+3)/2 = 2 and (2+7)/2 = 4.5. Turns take
    // the short way: 350→10 is +20 and 30→350 is −40. Only frames 1–4 bring stamina drops, so
    // forward spends 1 + 1 = 2 over 3 s, which is 40 per minute.
    const Case cases[] = {
        {"the way to the next frame is the earlier frame's maneuver's; means weigh by time",
         {{0, forward, 2}, {1, forward, 2}, {2, coasting, 4}, {4, coasting, 4}},
         {{.maneuver = forward, .stretches = 1, .seconds = 2, .meanSpeed = 2.5,
           .entrySpeed = 2, .exitSpeed = 2, .topSpeed = 2},
          {.maneuver = coasting, .firstAt = 2, .stretches = 1, .seconds = 2, .meanSpeed = 4,
           .entrySpeed = 4, .exitSpeed = 4, .topSpeed = 4}}},
        {"entry and exit speeds are means over the stretches",
         {{0, forward, 1}, {1, forward, 2}, {2, coasting, 9}, {3, forward, 3}, {4, forward, 7}},
         {{.maneuver = forward, .stretches = 2, .seconds = 3, .meanSpeed = (1.5 + 5.5 + 5) / 3,
           .entrySpeed = 2, .exitSpeed = 4.5, .topSpeed = 7},
          {.maneuver = coasting, .firstAt = 2, .stretches = 1, .seconds = 1, .meanSpeed = 6,
           .entrySpeed = 9, .exitSpeed = 9, .topSpeed = 9}}},
        {"a turn across north goes the short way round, + to the right",
         {{0, right, 0, 350}, {1, right, 0, 10}, {2, left, 0, 30}, {3, left, 0, 350},
          {4, left, 0, 340}},
         {{.maneuver = right, .stretches = 1, .seconds = 2, .turnRate = 20, .turnDegrees = 40},
          {.maneuver = left, .firstAt = 2, .stretches = 1, .seconds = 2, .turnRate = -25,
           .turnDegrees = -50}}},
        {"the top speed is the one farthest from 0, with its sign",
         {{0, forward, -1}, {1, forward, -5}, {2, forward, 4}},
         {{.maneuver = forward, .stretches = 1, .seconds = 2, .meanSpeed = -1.75,
           .entrySpeed = -1, .exitSpeed = 4, .topSpeed = -5}}},
        {"stamina taken and pushes count in the maneuver of the frame they happen in",
         {{0, forward, 0, 0, 100, 1}, {1, forward, 0, 0, 99, 0}, {2, coasting, 0, 0, 97, 3},
          {3, coasting, 0, 0, 96, 3}, {4, forward, 0, 0, 96, 2}, {5, forward, 0, 0, 95, 1}},
         {{.maneuver = forward, .stretches = 2, .seconds = 3, .staminaSpent = 2,
           .staminaPerMinute = 40, .pushes = 4, .pushesPerSecond = 4.0 / 3},
          {.maneuver = coasting, .firstAt = 2, .stretches = 1, .seconds = 2, .staminaSpent = 3,
           .staminaPerMinute = 90, .pushes = 6, .pushesPerSecond = 3}}},
        {"distance is along the track",
         {{0, forward, 0, 0, 100, 0, 0, 0}, {1, forward, 0, 0, 100, 0, 3, 4},
          {2, forward, 0, 0, 100, 0, 3, 0}},
         {{.maneuver = forward, .stretches = 1, .seconds = 2, .distance = 9}}},
        {"maneuvers in the order first seen, not by time spent in them",
         {{0, coasting}, {1, right}, {5, coasting}, {6, left}, {7, right}},
         {{.maneuver = coasting, .stretches = 2, .seconds = 2},
          {.maneuver = right, .firstAt = 1, .stretches = 2, .seconds = 4},
          {.maneuver = left, .firstAt = 6, .stretches = 1, .seconds = 1}}},
    };
    // In the last case the final right frame at 7 s opens a second right stretch of zero seconds:
    // right counts 2 stretches but 4 s, all from 1→5.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const oarlumeSim::RideResult ride = madeRide::measured(c.frames);
        // Stops a case with the wrong maneuver count before want is indexed past its end.
        ASSERT_EQ(ride.maneuvers.size(), c.want.size());
        for (std::size_t i = 0; i < c.want.size(); ++i) expectMeasures(ride.maneuvers[i], c.want[i]);
    }
}

TEST(Measures, rideTotals) {
    // Distance is 4 then 3 along the track, 7 in all, while start to end is the straight 5 from
    // (0,0) to (3,4). The top speed is −6, the farthest from 0, at 1 s. Pushes add every frame's,
    // frame 0's included: 1 + 2 + 0 = 3.
    const oarlumeSim::RideResult ride = madeRide::measured({{0, forward, 2, 10, 100, 1, 0, 0},
                                                            {1, forward, -6, 20, 98.5f, 2, 0, 4},
                                                            {2, coasting, 5, 30, 97, 0, 3, 4}});
    const oarlumeSim::RideTotals totals = oarlumeSim::totalsOf(ride);
    const oarlumeSim::RideTotals want{.seconds = 2, .distance = 7, .startToEnd = 5,
                                      .topSpeed = -6, .topSpeedAt = 1, .staminaStart = 100,
                                      .staminaEnd = 97, .staminaSpent = 3, .pushes = 3,
                                      .headingEnd = 30};
    // Compared exactly, not within a tolerance: every value here, 98.5f included, is exactly
    // representable.
    for (const oarlumeSim::TotalColumn& column : oarlumeSim::totalColumns)
        EXPECT_EQ(totals.*column.field, want.*column.field) << column.shown.key;
}

// Maneuvers of later rides are appended only when unseen, so forward from the second ride is not
// listed twice. The lambda maps each element of rides to its RideResult.
TEST(Measures, maneuversFirstSeenOverSeveralRides) {
    const oarlumeSim::RideResult one = madeRide::measured({{0, coasting}, {1, forward}});
    const oarlumeSim::RideResult two = madeRide::measured({{0, right}, {1, forward}, {2, left}});
    const std::vector<const oarlumeSim::RideResult*> rides = {&one, &two};
    EXPECT_EQ(oarlumeSim::maneuversFirstSeen(rides, [](const auto* ride) { return ride; }),
              (std::vector<Maneuver>{coasting, forward, right, left}));
}

// A stretch is a half-open range of frame indices [begin, end). The last run ends at the frame
// count, and no frames give no stretches.
TEST(Stretches, oneForEachRunOfAManeuver) {
    using oarlumeSim::Stretch;
    struct Case {
        std::vector<Frame> frames;
        std::vector<Stretch> want;
    } cases[] = {
        {{}, {}},
        {{{0, forward}}, {{forward, 0, 1}}},
        {{{0, forward}, {1, forward}, {2, left}, {3, forward}},
         {{forward, 0, 2}, {left, 2, 3}, {forward, 3, 4}}},
    };
    for (const Case& c : cases) {
        std::vector<Stretch> got = oarlumeSim::stretchesOf(madeRide::framesOf(c.frames));
        ASSERT_EQ(got.size(), c.want.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].maneuver, c.want[i].maneuver) << i;
            EXPECT_EQ(got[i].begin, c.want[i].begin) << i;
            EXPECT_EQ(got[i].end, c.want[i].end) << i;
        }
    }
}

// Frames are 16 ms apart, so the first at or after each tenth drifts off the grid unless each
// sample is taken against the grid itself: 0.112, 0.208, 0.304, then 0.400 exactly.
TEST(Samples, firstFrameAtOrAfterEachMultipleOfTheStep) {
    using Indices = std::vector<std::size_t>;
    // On a 0.1 grid, the marks 0.1, 0.2 and 0.3 all first reach 0.35 (index 2), which is given
    // once. 0.4 reaches 0.41 (index 4), so the result is {0, 2, 4}.
    const std::vector<Frame> gap = {{0, forward}, {0.05, forward}, {0.35, forward},
                                    {0.36, forward}, {0.41, forward}};
    // withLast appends the last frame only when the grid has not already taken it. With 28 frames,
    // index 27 at 0.432 is added. With 26 frames, index 25 at 0.400 already stands on the grid.
    struct Case {
        const char* name;
        std::vector<oarlumeSim::FrameSample> frames;
        double step;
        bool withLast;
        Indices want;
    } cases[] = {
        {"on the grid", madeRide::framesEvery16Ms(26), 0.1, false, {0, 7, 13, 19, 25}},
        {"the last added", madeRide::framesEvery16Ms(28), 0.1, true, {0, 7, 13, 19, 25, 27}},
        {"the last already in", madeRide::framesEvery16Ms(26), 0.1, true, {0, 7, 13, 19, 25}},
        {"whole seconds", madeRide::framesEvery16Ms(126), 1.0, false, {0, 63, 125}},
        {"a frame once for every multiple it is first for", madeRide::framesOf(gap), 0.1, false,
         {0, 2, 4}},
        {"no frames", {}, 0.1, true, {}},
    };
    // With whole seconds, frame 63 at 1.008 s and frame 125 at exactly 2.000 s are the first at or
    // after 1 and 2.
    for (const Case& c : cases)
        EXPECT_EQ(oarlumeSim::samplesEvery(c.frames, c.step, c.withLast), c.want) << c.name;
}

}  // namespace
