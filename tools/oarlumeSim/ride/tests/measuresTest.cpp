// What ride/ makes of a ride's frames, on rides made up frame by frame: each maneuver's
// measures, the ride's totals, its stretches, the samples on a time grid, first-seen order.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "tools/oarlumeSim/ride/ride.h"
#include "tools/oarlumeSim/ride/tests/madeRide.h"

namespace {

using harness::Maneuver;
using madeRide::Frame;
using oarlumeSim::ManeuverMeasures;

constexpr Maneuver forward = Maneuver::Forward, coasting = Maneuver::Coasting,
                   left = Maneuver::SteerLeft, right = Maneuver::SteerRight;

// Every measure of the whole maneuver the reports show (a new one is checked as soon as it is
// listed), and the rest; the aligned ones have tests of their own.
void expectMeasures(const ManeuverMeasures& got, const ManeuverMeasures& want) {
    EXPECT_EQ(got.maneuver, want.maneuver);
    EXPECT_EQ(got.stretches, want.stretches);
    EXPECT_EQ(got.pushes, want.pushes);
    EXPECT_NEAR(got.firstAt, want.firstAt, 1e-12);
    EXPECT_NEAR(got.staminaSpent, want.staminaSpent, 1e-12);
    for (const oarlumeSim::MeasureColumn& column : oarlumeSim::measureColumns) {
        if (column.aligned) continue;
        const std::optional<double> value = oarlumeSim::measureOf(column, got);
        const std::optional<double> wanted = oarlumeSim::measureOf(column, want);
        ASSERT_EQ(value.has_value(), wanted.has_value()) << column.key;
        if (wanted) {
            EXPECT_NEAR(*value, *wanted, 1e-12) << column.key;
        }
    }
}

// Each case's maneuvers, in the order first seen, with every measure they must have.
TEST(Measures, perManeuver) {
    struct Case {
        const char* name;
        std::vector<Frame> frames;
        std::vector<ManeuverMeasures> want;
    };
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
         {{0, forward, 0, 0, 100, 1}, {10, forward, 0, 0, 99, 0}, {20, coasting, 0, 0, 97, 3},
          {30, coasting, 0, 0, 96, 3}, {40, forward, 0, 0, 96, 2}, {50, forward, 0, 0, 95, 1}},
         {{.maneuver = forward, .stretches = 2, .seconds = 30, .staminaSpent = 2,
           .staminaPerMinute = 4, .pushes = 4, .pushesPerSecond = 4.0 / 30},
          {.maneuver = coasting, .firstAt = 20, .stretches = 1, .seconds = 20, .staminaSpent = 3,
           .staminaPerMinute = 9, .pushes = 6, .pushesPerSecond = 0.3}}},
        // The drain ticks every 1.888 s: below three ticks the rate is one tick's chance.
        {"no stamina per minute below three of the drain's ticks",
         {{0, forward, 0, 0, 100}, {5.5, forward, 0, 0, 98}, {5.6, coasting, 0, 0, 98},
          {11.3, coasting, 0, 0, 97}},
         {{.maneuver = forward, .stretches = 1, .seconds = 5.6, .staminaSpent = 2},
          {.maneuver = coasting, .firstAt = 5.6, .stretches = 1, .seconds = 5.7,
           .staminaSpent = 1, .staminaPerMinute = 60 / 5.7}}},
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const oarlumeSim::RideResult ride = madeRide::measured(c.frames);
        ASSERT_EQ(ride.maneuvers.size(), c.want.size());
        for (std::size_t i = 0; i < c.want.size(); ++i) expectMeasures(ride.maneuvers[i], c.want[i]);
    }
}

TEST(Measures, rideTotals) {
    const oarlumeSim::RideResult ride = madeRide::measured({{0, forward, 2, 10, 100, 1, 0, 0},
                                                            {1, forward, -6, 20, 98.5f, 2, 0, 4},
                                                            {2, coasting, 5, 30, 97, 0, 3, 4}});
    const oarlumeSim::RideTotals totals = oarlumeSim::totalsOf(ride);
    const oarlumeSim::RideTotals want{.seconds = 2, .distance = 7, .startToEnd = 5,
                                      .topSpeed = -6, .topSpeedAt = 1, .staminaStart = 100,
                                      .staminaEnd = 97, .staminaSpent = 3, .pushes = 3,
                                      .headingEnd = 30};
    for (const oarlumeSim::TotalColumn& column : oarlumeSim::totalColumns)
        EXPECT_EQ(oarlumeSim::totalOf(column, totals), oarlumeSim::totalOf(column, want))
            << column.shown.key;
}

// Per pace, over the whole ride: its straight stroke and turns together, none below three of
// the drain's ticks.
TEST(Measures, staminaPerPaceOverTheWholeRide) {
    const oarlumeSim::RideResult ride = madeRide::measured(
        {{0, Maneuver::Fast, 0, 0, 100}, {4, Maneuver::FastLeft, 0, 0, 98},
         {6, Maneuver::Cruise, 0, 0, 97}, {8, Maneuver::Fast, 0, 0, 96}, {9, coasting, 0, 0, 95}});
    const oarlumeSim::RideTotals totals = oarlumeSim::totalsOf(ride);
    EXPECT_DOUBLE_EQ(totals.fastSeconds, 7.0);
    // Stamina taken counts in the frame it is taken in: 2 at the turn, 1 back at the fast.
    EXPECT_DOUBLE_EQ(*totals.fastStaminaPerMinute, 3.0 * 60.0 / 7.0);
    EXPECT_DOUBLE_EQ(totals.cruiseSeconds, 2.0);
    EXPECT_FALSE(totals.cruiseStaminaPerMinute.has_value());
}

// A stretch of one maneuver made frame by frame every 16 ms, from start s into the ride, for
// seconds s: its heading and speed at each time since the stretch's start; the boat goes north
// at that speed.
struct MadeStretch {
    Maneuver maneuver;
    double seconds;
    std::function<double(double)> heading = [](double) { return 0.0; };
    std::function<double(double)> speed = [](double) { return 0.0; };
};

std::vector<Frame> framesOf(const std::vector<MadeStretch>& stretches) {
    std::vector<Frame> frames;
    int ms = 0;
    double y = 0.0;
    for (const MadeStretch& stretch : stretches) {
        const int begin = ms;
        for (; ms < begin + static_cast<int>(std::lround(stretch.seconds * 1000)); ms += 16) {
            const double since = (ms - begin) / 1000.0;
            Frame& f = frames.emplace_back(Frame{ms / 1000.0, stretch.maneuver,
                                                 stretch.speed(since), stretch.heading(since)});
            f.y = y;
            y += f.speed * 0.016;
        }
    }
    frames.push_back({ms / 1000.0, Maneuver::Still, 0.0, frames.back().heading, 100.0f, 0, 0, y});
    return frames;
}

// The aligned measures on rides whose truth is known: each stretch from its own start, the
// mean over the stretches long enough, none where none is.
TEST(Measures, alignedOnEachStretchStart) {
    using M = Maneuver;
    using Opt = std::optional<double>;
    // 40 deg/s from the start.
    auto steady = [](double t) { return 40.0 * t; };
    // Spins up from 0 to -60 deg/s over 1 s, holds it to 2 s, then stops turning: 90 deg in all.
    auto spinUp = [](double t) {
        if (t <= 1.0) return -30.0 * t * t;
        if (t <= 2.0) return -30.0 - 60.0 * (t - 1.0);
        return -90.0;
    };
    struct Want {
        Opt at05, at1, at2, peak, to90, toStop, wayToStop;
    };
    struct Case {
        const char* name;
        std::vector<MadeStretch> stretches;
        M maneuver;
        Want want;
    } cases[] = {
        {"a constant-rate turn", {{M::SteerRight, 3.0, steady}}, M::SteerRight,
         {20, 40, 80, 40, 2.25, {}, {}}},
        // The 1.5 s window that holds most of the turn ends at 2 s: (90 - 7.5) / 1.5.
        {"a turn that spins up and stops", {{M::FastLeft, 3.0, spinUp}}, M::FastLeft,
         {-7.5, -30, -90, -55, 2.0, {}, {}}},
        {"the stretches too short for a mark leave it to those long enough",
         {{M::SteerLeft, 0.8, [](double t) { return -10.0 * t; }},
          {M::Coasting, 1.0},
          {M::SteerLeft, 2.5, [](double t) { return -20.0 * t - 8.0; }}},
         M::SteerLeft,
         {-7.5, -20, -40, -20, {}, {}, {}}},
        // 4 m/s down to 2 in 0.8 s, two frames without a clip, then sculling down to rest:
        // below 0.5 m/s 0.75 s into the scull, 1.582 s and 3.4 m after the brake began.
        {"a brake that ends early, and stops through the scull it hands over to",
         {{M::BrakeRight, 0.8, [](double t) { return 30.0 * t; },
           [](double t) { return 4.0 - 2.5 * t; }},
          {M::Coasting, 0.032, [](double) { return 24.0; }, [](double) { return 2.0; }},
          {M::ScullRight, 2.0, [](double t) { return 24.0 + 20.0 * t; },
           [](double t) { return std::max(0.0, 2.0 - 2.0 * t); }}},
         M::BrakeRight,
         {15, {}, {}, {}, {}, 0.8 + 0.032 + 0.75, 2.4 + 0.064 + 0.9375}},
        {"a brake let go before the boat stops has no stop",
         {{M::BrakeRight, 0.8, [](double t) { return 30.0 * t; },
           [](double t) { return 4.0 - 2.5 * t; }},
          {M::Coasting, 3.0, [](double) { return 24.0; }, [](double) { return 2.0; }}},
         M::BrakeRight,
         {15, {}, {}, {}, {}, {}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const oarlumeSim::RideResult ride = madeRide::measured(framesOf(c.stretches));
        const ManeuverMeasures* m = ride.measuresOf(c.maneuver);
        ASSERT_NE(m, nullptr);
        const std::pair<const char*, std::pair<Opt, Opt>> figures[] = {
            {"turn at 0.5 s", {m->turnAtHalfSecond, c.want.at05}},
            {"turn at 1 s", {m->turnAtOneSecond, c.want.at1}},
            {"turn at 2 s", {m->turnAtTwoSeconds, c.want.at2}},
            {"peak turn rate", {m->peakTurnRate, c.want.peak}},
            {"time to 90 deg", {m->timeTo90, c.want.to90}},
            {"time to stop", {m->timeToStop, c.want.toStop}},
            {"distance to stop", {m->distanceToStop, c.want.wayToStop}},
        };
        for (const auto& [what, got] : figures) {
            ASSERT_EQ(got.first.has_value(), got.second.has_value()) << what;
            // Frames 16 ms apart: a mark falls between two and is read off the line between.
            if (got.second) {
                EXPECT_NEAR(*got.first, *got.second, 0.05) << what;
            }
        }
    }
}

TEST(Measures, maneuversFirstSeenOverSeveralRides) {
    const oarlumeSim::RideResult one = madeRide::measured({{0, coasting}, {1, forward}});
    const oarlumeSim::RideResult two = madeRide::measured({{0, right}, {1, forward}, {2, left}});
    const std::vector<const oarlumeSim::RideResult*> rides = {&one, &two};
    EXPECT_EQ(oarlumeSim::maneuversFirstSeen(rides, [](const auto* ride) { return ride; }),
              (std::vector<Maneuver>{coasting, forward, right, left}));
}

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
    const std::vector<Frame> gap = {{0, forward}, {0.05, forward}, {0.35, forward},
                                    {0.36, forward}, {0.41, forward}};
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
    for (const Case& c : cases)
        EXPECT_EQ(oarlumeSim::samplesEvery(c.frames, c.step, c.withLast), c.want) << c.name;
}

}  // namespace
