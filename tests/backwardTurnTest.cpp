// Trace tests of BackwardTurn on the stand-in hook: the side choice and guard, the one-off boat
// start, the sideways pushes for as long as the ped's clip plays, and the single boat stop.
#include <gtest/gtest.h>

#include "maneuverTrace.h"
#include "rowing/maneuvers.h"

namespace {

using namespace maneuverTest;

class BackwardTurnTrace : public ManeuverTest {
protected:
    void SetUp() override {
        ManeuverTest::SetUp();
        setDistinctSettings();
    }
};

// One steering side: the control held, the clip it starts, its paddle's blade rule, and the push
// lines expected with distinct settings and with zeroed settings.
struct SideCase {
    const char* label;
    std::string control;
    std::string clip;
    BladeRule rule;
    Lines push;
    Lines zeroPush;
};

// Right is tested against paddle1 and left against paddle2. The left's zero pushes are written as
// -0.0f, so the expected lines keep the flipped sign bit even when the value is zero.
const SideCase sides[] = {
    {"right", right, "steer_right_cruise", {1, Depth::paddle1},
     {lever(1.375f, 0.0f), centre(1.5f)}, {lever(0.0f, 0.0f), centre(0.0f)}},
    {"left", left, "steer_left_cruise", {2, Depth::paddle2},
     {lever(-1.125f, 0.0f), centre(-1.25f)}, {lever(-0.0f, 0.0f), centre(-0.0f)}},
};

// The effects of frame 0 once a turn starts: the loads, then the boat's clip (blend 2.0, flags 1,
// 1), then the ped's clip (blend 1.8, 1500 ms, flag 1), then a wait.
Lines startOf(const std::string& clip) {
    return loads() + boatStart(clip, 2.0f, 1, 1) + pedStart(clip, 1.8f, 1500, 1) + wait(0);
}

// Down and the side's control are held only on frame 0, and with clipFrames at 3 the pushes come
// on frames 1 to 3. Frame 4 then makes only the boat stop, and run returns 4. Each side gets its
// own SetUp so its trace starts empty.
TEST_F(BackwardTurnTrace, aTurnRunsUntilThePedsClipEndsWhateverIsReleasedThenStopsTheBoatsClip) {
    for (const SideCase& side : sides) {
        SCOPED_TRACE(side.label);
        SetUp();
        setBlades({true, true, true, true});
        game.clipFrames = 3;
        std::string control = side.control;
        // The control is copied out of the case so the lambda holds its own string; every later
        // frame holds nothing.
        game.onFrame = [control](harness::ScriptedGame& g, int frame) {
            g.held = frame == 0 ? Controls{down, control} : Controls{};
        };
        int end = run(BackwardTurn);
        std::map<int, Lines> expected = {
            {0, startOf(side.clip)},
            {1, side.push + wait(0)},
            {2, side.push + wait(0)},
            {3, side.push + wait(0)},
            {4, {boatStop(side.clip)}},
        };
        EXPECT_EQ(effectsByFrame(), expected);
        EXPECT_EQ(end, 4);
        for (int frame = 1; frame <= 4; ++frame)
            EXPECT_EQ(queriesOf(frame), Lines{}) << "no control is tested after frame 0";
    }
}

// The controls tested and clip checks made on frame 0, in order. An empty clip means nothing
// starts and the maneuver returns.
struct ChoiceCase {
    const char* label;
    Controls held;
    Controls playing;
    Lines queries;
    Lines clipTests;
    std::string clip;  // empty when nothing starts
};

// With right held, left is never queried, so right wins when both are held. A start makes two
// checks of the chosen clip, and a guarded side makes one. Down alone or brake alone tests both
// sides and starts nothing.
TEST_F(BackwardTurnTrace, theSideComesFromTheSteeringControlsRightFirstAndThePlayingClipGuards) {
    const ChoiceCase cases[] = {
        {"right", {down, right}, {}, {right}, {"steer_right_cruise", "steer_right_cruise"},
         "steer_right_cruise"},
        {"left", {down, left}, {}, {right, left}, {"steer_left_cruise", "steer_left_cruise"},
         "steer_left_cruise"},
        {"both: right, left untested", {down, left, right}, {}, {right},
         {"steer_right_cruise", "steer_right_cruise"}, "steer_right_cruise"},
        {"backing alone does nothing", {down}, {}, {right, left}, {}, ""},
        {"brake held does nothing either", {brake}, {}, {right, left}, {}, ""},
        {"right clip already playing", {down, right}, {"steer_right_cruise"}, {right},
         {"steer_right_cruise"}, ""},
        {"left clip already playing", {down, left}, {"steer_left_cruise"}, {right, left},
         {"steer_left_cruise"}, ""},
        {"the other side's clip does not guard", {down, right}, {"steer_left_cruise"}, {right},
         {"steer_right_cruise", "steer_right_cruise"}, "steer_right_cruise"},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.label);
        SetUp();
        game.held = c.held;
        game.playing = c.playing;
        startOnMainScript(BackwardTurn);
        sim::runFrames(1);
        EXPECT_EQ(queriesOf(0), c.queries);
        EXPECT_EQ(clipTestsOf(0), c.clipTests);
        EXPECT_EQ(effectsOf(0), c.clip.empty() ? Lines{} : startOf(c.clip));
        EXPECT_EQ(returned(), c.clip.empty());
    }
}

// Play starts only from frame 2, so the ped start is made again on frames 1 and 2 while the boat
// start is not. The clip counts as playing from frame 3, which gives clipFrames' single push frame
// and then the boat stop on frame 4.
TEST_F(BackwardTurnTrace, onlyThePedStartIsRepeatedUntilTheClipPlays) {
    setBlades({true, true, true, true});
    game.clipFrames = 1;
    game.onFrame = [](harness::ScriptedGame& g, int frame) {
        g.held = {down, right};
        g.startsPlay = frame >= 2;
    };
    int end = run(BackwardTurn);
    const std::string clip = "steer_right_cruise";
    std::map<int, Lines> expected = {
        {0, startOf(clip)},
        {1, {pedStart(clip, 1.8f, 1500, 1), wait(0)}},
        {2, {pedStart(clip, 1.8f, 1500, 1), wait(0)}},
        {3, sides[0].push + wait(0)},
        {4, {boatStop(clip)}},
    };
    EXPECT_EQ(effectsByFrame(), expected);
    EXPECT_EQ(end, 4);
}

TEST_F(BackwardTurnTrace, eachSidePushesOnlyWhenItsOwnPaddlesBladeIsSquareAndWet) {
    for (const SideCase& side : sides) {
        SCOPED_TRACE(side.label);
        SetUp();
        std::string control = side.control;
        expectBladeSweep(BackwardTurn,
                         [control](harness::ScriptedGame& g) { g.held = {down, control}; }, 1,
                         side.rule, side.push);
    }
}

// With rowingSettings zeroed, frame 1 still makes its push calls, and the left side's values come
// out as negative zero.
TEST_F(BackwardTurnTrace, zeroSettingsStillPushAndTheLeftSideFlipsTheirSignBits) {
    for (const SideCase& side : sides) {
        SCOPED_TRACE(side.label);
        SetUp();
        rowingSettings = {};
        setBlades({true, true, true, true});
        game.clipFrames = 1;
        game.held = {down, side.control};
        run(BackwardTurn);
        EXPECT_EQ(effectsOf(1), side.zeroPush + wait(0));
    }
}

TEST_F(BackwardTurnTrace, aStrokeFrameMakesTheseCallsAndNoOthers) {
    using namespace full;
    // The paddles are in the same order as sides, so paddles[i] is the side's own paddle.
    const int paddles[] = {paddle1Handle, paddle2Handle};
    for (int i = 0; i < 2; ++i) {
        const SideCase& side = sides[i];
        SCOPED_TRACE(side.label);
        SetUp();
        setBlades({true, true, true, true});
        game.clipFrames = 2;
        game.held = {down, side.control};
        run(BackwardTurn);
        // A stroke frame checks the clip, refreshes, then reads the gate and depth of this side's
        // paddle before pushing and waiting.
        EXPECT_EQ(allCallsOf(2), Lines{clipTest(side.clip)} + refresh + gate(paddles[i]) +
                                     depth(paddles[i]) + pushes(side.push) + wait(0));
        EXPECT_EQ(allCallsOf(3), (Lines{clipTest(side.clip), "localPlayerBoat()",
                                        boatStop(side.clip), "scriptWait(0)"}))
            << "the clip's end: one boat stop, then the idle loop's wait";
    }
}

}  // namespace
