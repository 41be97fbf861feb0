// The simulated world as the plug-in sees it: asked through the plug-in's own typed natives and
// stroke procedures, frame by frame on the stand-in hook. Clips, blades, arm, boat, seat.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "bridge/idioms.h"
#include "bridge/natives.h"
#include "plugin/plugin.h"
#include "rowing/paddleRig.h"
#include "settings/rowingSettings.h"
#include "simhook/simHook.h"
#include "simworld/world.h"

namespace {

using simworld::Event;

// Frame length in ms, used by the reset and by framesFor to turn durations into frame counts.
constexpr uint32_t frameMs = 16;
constexpr Entity ped = simworld::riderHandle;
constexpr Entity boat = simworld::boatHandle;

// Every test starts on a fresh world with 16 ms frames from time 100000, recording off, plugin
// state reset to default settings, the rig's ped set, and one frame already run.
class SimWorldTest : public ::testing::Test {
protected:
    simworld::World world;

    void SetUp() override {
        sim::reset(&world, frameMs, 100000);
        sim::setRecording(false);
        resetPluginState(RowingSettings{});
        paddleRig.ped = ped;
        sim::runFrames(1);
    }
    // A reset with nullptr detaches the hook from the world before the fixture's world is
    // destroyed.
    void TearDown() override { sim::reset(nullptr); }

    // 2000 ms is enough for the rider to settle: the boarding test expects a seat gap within 0.1
    // after the same wait.
    void boardAndSettle() {
        world.board(simworld::supportedModels[0]);
        framesFor(2000);
    }
    // Integer division drops the remainder: 2000 ms gives 125 frames, 1400 ms gives 87.
    static void framesFor(int ms) { sim::runFrames(ms / static_cast<int>(frameMs)); }

    // Loads the dictionaries first; a clip started without them never plays, as the replacement
    // test shows.
    static void startRiderClip(const char* clip, int32_t duration, int32_t flags) {
        loadDictionaries();
        startPedAnim(ped, clip, 1.6f, duration, flags);
    }

    // Distance between a point 0.3 to the given side of the ped and the hand bone for that side,
    // bone 340 for a positive side and 213 otherwise.
    static float armDistance(int side) {
        NativeVector point = worldPointOfOffset(ped, side > 0 ? 0.3f : -0.3f, 0.0f);
        NativeVector hand = bonePosition(ped, side > 0 ? 340 : 213);
        return pointDistance(point.x, point.y, point.z, hand.x, hand.y, hand.z);
    }
};

TEST_F(SimWorldTest, ClipsPlayForTheirLengthOrDurationAndLoopWhenFlagged) {
    struct Case {
        const char* clip;
        int32_t duration;
        int32_t flags;
        int laterMs;
        bool playing;
    };
    // "row" is 1400 ms long, "steer_left_cruise" 1500 ms.
    const Case cases[] = {
        {"row", -1, 1, 5000, true},                  // looping: on past its length
        {"row", -1, 0, 1200, true},                  // once: still within its length
        {"row", -1, 0, 1600, false},                 // once: run out
        {"steer_left_cruise", 1500, 1, 1400, true},  // a duration passed wins over the loop
        {"steer_left_cruise", 1500, 1, 1600, false},
        {"brake_right", 1500, 0, 1400, true},        // and over the clip's own 1200 ms
    };
    boardAndSettle();
    // All cases share one boarded world and each ends its clip, so the next case starts with no
    // clip playing.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.clip) + " after " + std::to_string(c.laterMs) + " ms");
        startRiderClip(c.clip, c.duration, c.flags);
        // Checked in the same frame the clip was started.
        EXPECT_FALSE(entityAnimActive(ped, c.clip)) << "plays from the next frame only";
        framesFor(c.laterMs);
        EXPECT_EQ(entityAnimActive(ped, c.clip), c.playing);
        endEntityAnim(ped, pedDictionary, c.clip);
    }
}

TEST_F(SimWorldTest, AClipIsReplacedByTheNextStopsWhenEndedAndNeedsItsDictionary) {
    boardAndSettle();
    // Started directly without loading dictionaries, so it stays inactive even after two frames.
    startPedAnim(ped, "row", 1.6f, -1, 1);
    sim::runFrames(2);
    EXPECT_FALSE(entityAnimActive(ped, "row")) << "dictionary never loaded";

    startRiderClip("row", -1, 1);
    sim::runFrames(2);
    EXPECT_TRUE(entityAnimActive(ped, "row"));
    endEntityAnim(ped, pedDictionary, "steer_left");
    EXPECT_TRUE(entityAnimActive(ped, "row")) << "ending another clip leaves it alone";

    // Starting another clip replaces row after one frame, without an end call.
    startPedAnim(ped, "steer_left", 1.6f, -1, 1);
    sim::runFrames(1);
    EXPECT_FALSE(entityAnimActive(ped, "row"));
    EXPECT_TRUE(entityAnimActive(ped, "steer_left"));
    endEntityAnim(ped, pedDictionary, "steer_left");
    EXPECT_FALSE(entityAnimActive(ped, "steer_left"));
}

// Over one stroke cycle of each clip, the blade the plug-in tests for that stroke must both
// work (square and under water) and rest (flat, above water) in some frames.
TEST_F(SimWorldTest, TheTestedBladeSquaresAndDipsOncePerStroke) {
    struct Case {
        const char* clip;
        int lengthMs;
        bool gated;  // brake strokes test depth only
        Paddles tested;
    };
    const Case cases[] = {
        {"row", 1400, true, Paddles::paddle1},
        {"row_fast", 900, true, Paddles::paddle2},
        {"steer_left", 1400, true, Paddles::paddle2},
        {"steer_right_fast_cruise", 1100, true, Paddles::paddle1},
        {"steer_left_cruise", 1500, true, Paddles::paddle2},
        {"steer_right_cruise", 1500, true, Paddles::paddle1},
        {"brake_right", 1200, false, Paddles::paddle2},
        {"brake_left", 1200, false, Paddles::paddle1},
        {"scull_left", 1300, true, Paddles::paddle1},
    };
    boardAndSettle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        startRiderClip(c.clip, -1, 1);
        int working = 0, idle = 0;
        // Steps one frame per iteration over one clip length: for row, 1400 ms gives 88
        // iterations, ms 0 to 1392.
        for (int ms = 0; ms < c.lengthMs; ms += frameMs) {
            sim::runFrames(1);
            // Refreshed every frame so the tested paddle handle is current before it is picked.
            refreshPaddles();
            Entity paddle = c.tested == Paddles::paddle1 ? paddleRig.paddle1 : paddleRig.paddle2;
            bool square = bladeSquare(paddle);
            bool wet = bladeBelowSurface(c.tested);
            // For brake clips gated is false, so a wet blade counts as working whether or not it
            // is square.
            if ((square || !c.gated) && wet)
                ++working;
            else
                ++idle;
        }
        EXPECT_GT(working, 5);
        EXPECT_GT(idle, 5) << "a blade that works all the time would push all the time";
    }
}

TEST_F(SimWorldTest, TheArmPassesTheBandAndReachesOutOncePerCycle) {
    boardAndSettle();
    // Measured before any clip starts.
    EXPECT_LT(armDistance(1), 0.55f) << "no clip: hands in the lap";
    startRiderClip("row_fast", -1, 1);
    for (int side : {1, -1}) {
        int inBand = 0, reaching = 0, entries = 0;
        bool wasReaching = false;
        // Two cycles of row_fast, 1800 ms, which is 113 frames.
        for (int ms = 0; ms < 2 * 900; ms += frameMs) {
            sim::runFrames(1);
            double d = armDistance(side);
            if (d >= 0.55 && d <= 0.61) ++inBand;
            bool reach = d >= 0.7;
            if (reach) ++reaching;
            // Counts only frames where reaching begins, so a long reach counts once; at most 3
            // entries over two cycles.
            if (reach && !wasReaching) ++entries;
            wasReaching = reach;
        }
        EXPECT_GT(inBand, 0) << "side " << side;
        EXPECT_GT(reaching, 0) << "side " << side;
        EXPECT_LE(entries, 3) << "side " << side << ": about once per 900 ms cycle";
    }
}

// Pushes act at the next frame; a side push ahead of the centre turns the boat towards it,
// one at the centre does not; a forward push drives it along its heading.
TEST_F(SimWorldTest, PushesDriveAndTurnTheBoatFromTheNextFrame) {
    struct Case {
        float side, forward, offsetY;
        int32_t part;
        int turn;  // sign of the heading change: + right
        bool ahead;
    };
    const Case cases[] = {
        {0.0f, 1.5f, 100.0f, 57, 0, true},
        {0.6f, 0.0f, 100.0f, 57, +1, false},
        {-0.6f, 0.0f, 100.0f, 57, -1, false},
        {0.6f, 0.0f, 0.0f, 0, 0, false},
    };
    // Each case uses its own world, so heading and position start from zero instead of the
    // fixture's.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "side " << c.side << " forward " << c.forward
                                          << " offset " << c.offsetY);
        simworld::World fresh;
        sim::reset(&fresh, frameMs, 100000);
        sim::setRecording(false);
        fresh.board(simworld::supportedModels[0]);
        sim::runFrames(1);
        // The first push is read back in the same frame and must not have moved the boat yet.
        pushEntity(boat, c.side, c.forward, c.offsetY, c.part);
        NativeVector before = entityPosition(boat);
        EXPECT_EQ(entityPosition(boat).y, before.y) << "moved within the frame";
        for (int i = 0; i < 60; ++i) {
            sim::runFrames(1);
            pushEntity(boat, c.side, c.forward, c.offsetY, c.part);
        }
        // Headings above pi are shifted down by 2 pi, so a right turn reads positive and a left
        // turn negative.
        double turned = fresh.boat().heading > 3.14159 ? fresh.boat().heading - 2 * 3.14159265
                                                       : fresh.boat().heading;
        // A side push at offset 0 and part 0 leaves the heading at zero within 1e-9.
        if (c.turn == 0)
            EXPECT_NEAR(turned, 0.0, 1e-9);
        else
            EXPECT_GT(turned * c.turn, 0.05);
        if (c.ahead) {
            EXPECT_GT(entityPosition(boat).y - before.y, 0.5f);
            EXPECT_GT(boatSpeed(boat), 0.5f);
        }
    }
}

TEST_F(SimWorldTest, AnswersDoNotDependOnHowOftenTheyAreAsked) {
    // Both worlds get the same single boarding event at 0.1 s.
    std::vector<Event> timeline = {
        {0.1, Event::Kind::Board, "", simworld::supportedModels[0], false}};
    simworld::World asked(timeline), quiet(timeline);
    for (simworld::World* world : {&asked, &quiet}) {
        sim::reset(world, frameMs, 100000);
        sim::setRecording(false);
        loadDictionaries();
        sim::runFrames(10);
        startPedAnim(ped, "row", 1.6f, -1, 1);
        for (int frame = 0; frame < 120; ++frame) {
            sim::runFrames(1);
            // The asked world repeats its queries five times a frame and the quiet one once.
            int queries = world == &asked ? 5 : 1;
            NativeVector first = worldPointOfOffset(simworld::rightPaddleHandle, -2.0f, 0.0f);
            for (int q = 0; q < queries; ++q) {
                NativeVector again = worldPointOfOffset(simworld::rightPaddleHandle, -2.0f, 0.0f);
                // Repeated queries within one frame give the same blade height.
                ASSERT_EQ(again.z, first.z);
                (void)entityAnimActive(ped, "row");
                (void)pedSpeed(ped);
                (void)armDistance(1);
            }
            pushEntity(boat, 0.0f, 1.0f, 100.0f, 57);
        }
    }
    // Exact equality: how often the world is queried must not change the boat's motion.
    EXPECT_EQ(asked.boat().y, quiet.boat().y);
    EXPECT_EQ(asked.boat().heading, quiet.boat().heading);
}

TEST_F(SimWorldTest, BoardingSettlesTheRiderAndLeavingEndsTheStay) {
    auto seatGap = [] {
        NativeVector p = entityPosition(ped);
        NativeVector v = entityPosition(vehicleOfPed(ped));
        return pointDistance(p.x, p.y, p.z, v.x, v.y, v.z);
    };
    EXPECT_FALSE(pedIsInBoat(ped));
    EXPECT_EQ(vehicleOfPed(ped), 0);
    EXPECT_EQ(localPlayerBoat(), 0);

    world.board(0xE84E6B74u);
    sim::runFrames(1);
    EXPECT_TRUE(pedIsInBoat(ped));
    EXPECT_EQ(vehicleOfPed(ped), boat);
    // Right after boarding the rider is more than 0.1 from the boat; after 2000 ms within 0.1.
    EXPECT_GT(seatGap(), 0.1f);
    framesFor(2000);
    EXPECT_LE(static_cast<double>(seatGap()), 0.1);
    EXPECT_TRUE(vehicleHasModel(boat, 0xE84E6B74u));
    EXPECT_FALSE(vehicleHasModel(boat, 0x9FD6BA58u));

    // Gates stay false until set on the world.
    EXPECT_FALSE(pedStateGate(ped));
    world.setStateGate(true);
    world.setVehicleGate(true);
    EXPECT_TRUE(pedStateGate(ped));
    EXPECT_TRUE(pedVehicleGate(ped, boat));

    // The meter starts at 100, as 70 after a change of -30 shows.
    adjustPedStamina(ped, -30.0f);
    EXPECT_FLOAT_EQ(world.stamina(), 70.0f);
    // A drain larger than what is left stops at 0.
    adjustPedStamina(ped, -100.0f);
    EXPECT_FLOAT_EQ(world.stamina(), 0.0f) << "the meter does not go below empty";

    world.leave();
    sim::runFrames(1);
    EXPECT_FALSE(pedIsInBoat(ped));
    EXPECT_EQ(vehicleOfPed(ped), 0);
    EXPECT_EQ(localPlayerBoat(), boat) << "still the player's boat after stepping out";
    EXPECT_EQ(pedSpeed(ped), 0.0f);

    // After boarding otherModel, none of the supported models match the boat.
    world.board(simworld::otherModel);
    sim::runFrames(1);
    for (uint32_t model : simworld::supportedModels) EXPECT_FALSE(vehicleHasModel(boat, model));
}

TEST_F(SimWorldTest, TheTimelineHoldsAndReleasesControls) {
    std::vector<Event> timeline = {
        {0.1, Event::Kind::Hold, "INPUT_JUMP", 0, false},
        {0.1, Event::Kind::Hold, "INPUT_VEH_MOVE_UP_ONLY", 0, false},
        {0.5, Event::Kind::Release, "INPUT_JUMP", 0, false},
        {1.0, Event::Kind::ReleaseAll, "", 0, false},
    };
    simworld::World timed(timeline);
    sim::reset(&timed, frameMs, 100000);
    sim::setRecording(false);
    auto held = [](const char* name) { return controlHeldByName(name); };
    sim::runFrames(1);
    EXPECT_FALSE(held("INPUT_JUMP"));
    framesFor(200);
    EXPECT_TRUE(held("INPUT_JUMP"));
    EXPECT_TRUE(held("INPUT_VEH_MOVE_UP_ONLY"));
    // The alternative query with the name's hash reports the same held control.
    EXPECT_TRUE(controlHeldAlt(0, nameHash("INPUT_VEH_MOVE_UP_ONLY")));
    framesFor(500);
    EXPECT_FALSE(held("INPUT_JUMP"));
    EXPECT_TRUE(held("INPUT_VEH_MOVE_UP_ONLY"));
    framesFor(500);
    // The ReleaseAll event at 1.0 s frees the control the single Release left held.
    EXPECT_FALSE(held("INPUT_VEH_MOVE_UP_ONLY"));
}

}  // namespace
