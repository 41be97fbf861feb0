// Trace tests of ForwardStroke on the stand-in hook: choice and guards, the frames of the straight
// and steering strokes, their end tests, blade gates, pushes, the arm wait and "brake_left".
#include <gtest/gtest.h>

#include "maneuverTrace.h"
#include "rowing/maneuvers.h"

namespace {

using namespace maneuverTest;

// Every test, and every case of the table tests, goes through this SetUp. It gives the settings
// distinct values and puts the arm in the band, so a closing starts in the frame the stroke ends
// unless a test moves the arm itself.
class ForwardStrokeTrace : public ManeuverTest {
protected:
    // The table tests call SetUp again for each case, so that held controls, playing clips and the
    // arm of one case do not carry over into the next.
    void SetUp() override {
        ManeuverTest::SetUp();
        setDistinctSettings();
        game.armDistance = armInBand;
    }

    // Holds `before` until frame `at`, then `after`; from frame `clearAt` on, nothing.
    void holdControls(Controls before, int at, Controls after, int clearAt = 1 << 30) {
        // The lambda copies its arguments, so they stay valid after holdControls returns. For
        // example, holdControls({up}, 4, {}) holds up in frames 0 to 3 and nothing from frame 4
        // on. The default clearAt of 1 << 30 keeps `after` for any run length.
        game.onFrame = [=](harness::ScriptedGame& g, int frame) {
            g.held = frame < at ? before : frame < clearAt ? after : Controls{};
        };
    }
};

// Frame 0 of a straight stroke starts the ped clip before the boat clip, which is the same order
// strokeStart uses. The lead-in and the closing start the boat clip first.
const Lines straightStart = loads() + pedStart("row", 1.6f, -1, 1) + boatStart("row", 2.0f, 0, 0) +
                            wait(0);
// In every trace below the closing starts in one frame and closingEnd follows seven frames later,
// for example 4 then 11 and 20 then 27. closingEnd stops the boat clip before the ped clip.
const Lines closingStart = {boatStart("brake_left", 1.0f, 0, 0),
                            pedStart("brake_left", 1.8f, 1500, 0), wait(100)};
const Lines closingEnd = {boatStop("brake_left"), pedStop("brake_left")};

// The cruise clips lead into a steering stroke and span seven frames (0 to 7, 10 to 17), so the
// first steering stroke frame is 8 in a call that starts with steering.
Lines leadIn(const std::string& side) {
    return {boatStart("steer_" + side + "_cruise", 2.0f, 1, 1),
            pedStart("steer_" + side + "_cruise", 1.6f, -1, 1), wait(100)};
}
// The aLeadIn test checks that localPlayerBoat is asked for between these two starts.
Lines strokeStart(const std::string& side) {
    return {pedStart("steer_" + side, 1.6f, -1, 1), boatStart("steer_" + side, 2.0f, 0, 0),
            wait(0)};
}

// Each stroke frame after the first makes these pushes. The left push is the right push with every
// value negated, and only the steering strokes add a centre push.
const Lines straightPush = {lever(0.0f, 7.125f)};
const Lines leftPush = {lever(-7.375f, 7.25f), centre(-7.5f)};
const Lines rightPush = {lever(7.375f, 7.25f), centre(7.5f)};

// Up is held in frames 0 to 3, so pushes run in frames 1 to 3. The release at frame 4 starts the
// closing at once because the arm is already in the band, and the call returns in frame 11. With
// one blade set false the straight stroke still pushes.
TEST_F(ForwardStrokeTrace, straightStrokeRowsWhileForwardIsHeldAloneThenClosesWithBrakeLeft) {
    setBlades({true, false, true, true});
    holdControls({up}, 4, {});
    int end = run(ForwardStroke);

    std::map<int, Lines> expected = {
        {0, straightStart},
        {1, straightPush + wait(0)},
        {2, straightPush + wait(0)},
        {3, straightPush + wait(0)},
        {4, closingStart},
        {11, closingEnd},
    };
    EXPECT_EQ(effectsByFrame(), expected);
    EXPECT_EQ(end, 11);
    // After the closing, the steering choice finds neither control and the call returns.
    EXPECT_EQ(queriesOf(11), (Lines{left, right}));
}

// Pressing left at frame 3 ends the straight stroke, and that stroke closes in frames 3 to 10. In
// frame 10 the same call chooses left steering: lead-in 10 to 17, stroke start at 17, pushes at 18
// and 19. Left is released at 20 while up stays held, so the steering stroke closes and the call
// returns at 27.
TEST_F(ForwardStrokeTrace, straightThenLeftSteeringInOneCallEachClosingWithBrakeLeft) {
    setBlades({true, true, true, true});
    game.onFrame = [](harness::ScriptedGame& g, int frame) {
        g.held = frame < 3 ? Controls{up} : frame < 20 ? Controls{up, left} : Controls{up};
    };
    int end = run(ForwardStroke);

    std::map<int, Lines> expected = {
        {0, straightStart},
        {1, straightPush + wait(0)},
        {2, straightPush + wait(0)},
        {3, closingStart},
        {10, closingEnd + loads() + leadIn("left")},
        {17, strokeStart("left")},
        {18, leftPush + wait(0)},
        {19, leftPush + wait(0)},
        {20, closingStart},
        {27, closingEnd},
    };
    EXPECT_EQ(effectsByFrame(), expected);
    EXPECT_EQ(end, 27);
    // Right is not queried here because the held left control already decides the choice.
    EXPECT_EQ(queriesOf(10), Lines{left}) << "the steering choice tests left anew";
    // The straight stroke waits on the right arm, the left stroke on the left one.
    const Lines armCalls = {"worldPointOfOffset", "bonePosition"};
    // The two closings measure the arm on opposite sides: the offset sign and the bone differ
    // between the straight stroke and the left stroke.
    EXPECT_EQ(callsOf(3, armCalls),
              (Lines{"worldPointOfOffset(11, 0.300000012, 0, 0)", "bonePosition(11, 340)"}));
    EXPECT_EQ(callsOf(20, armCalls),
              (Lines{"worldPointOfOffset(11, -0.300000012, 0, 0)", "bonePosition(11, 213)"}));
}

// A case covers frame 0 only. An empty frameZero means the call started nothing and must already
// have returned.
struct ChoiceCase {
    const char* label;
    Controls held;
    Controls playing;
    Lines queries;     // control tests of frame 0, in order
    Lines clipTests;   // clips asked about in frame 0, in order
    Lines frameZero;   // effects of frame 0
};

// The query lists show the choice order: up first, then left, with right tested only when left is
// not held. When "row" is already playing, the straight stroke is skipped and the steering tests
// run twice. A guard stops at its first playing clip, and a passed guard is followed by one more
// test of the stroke's own clip.
TEST_F(ForwardStrokeTrace, choiceAndGuardsDecideInFrameZero) {
    const Lines straight = straightStart;
    const Lines toLeft = loads() + leadIn("left");
    const Lines toRight = loads() + leadIn("right");
    const Lines leftGuard = {"steer_left", "steer_left_cruise", "brake_right"};
    const Lines rightGuard = {"steer_right", "steer_right_cruise", "brake_left"};
    const ChoiceCase cases[] = {
        {"forward alone", {up}, {}, {up, left, right}, {"row", "row"}, straight},
        {"row already playing: no straight, no steering", {up}, {"row"},
         {up, left, right, left, right}, {"row"}, {}},
        {"left", {up, left}, {}, {up, left, left}, leftGuard + "steer_left", toLeft},
        {"right", {up, right}, {}, {up, left, right, left, right}, rightGuard + "steer_right",
         toRight},
        {"both steering controls: left", {up, left, right}, {}, {up, left, left},
         leftGuard + "steer_left", toLeft},
        {"a playing row does not guard steering", {up, right}, {"row"},
         {up, left, right, left, right}, rightGuard + "steer_right", toRight},
        {"left without forward still steers", {left}, {}, {up, left}, leftGuard + "steer_left",
         toLeft},
        {"nothing held", {}, {}, {up, left, right}, {}, {}},
        {"left guard steer_left", {up, left}, {"steer_left"}, {up, left, left}, {"steer_left"}, {}},
        {"left guard steer_left_cruise", {up, left}, {"steer_left_cruise"}, {up, left, left},
         {"steer_left", "steer_left_cruise"}, {}},
        {"left guard brake_right", {up, left}, {"brake_right"}, {up, left, left}, leftGuard, {}},
        {"right's guard clips do not stop left", {up, left},
         {"steer_right", "steer_right_cruise", "brake_left"}, {up, left, left},
         leftGuard + "steer_left", toLeft},
        {"right guard steer_right", {up, right}, {"steer_right"}, {up, left, right, left, right},
         {"steer_right"}, {}},
        {"right guard steer_right_cruise", {up, right}, {"steer_right_cruise"},
         {up, left, right, left, right}, {"steer_right", "steer_right_cruise"}, {}},
        {"right guard brake_left", {up, right}, {"brake_left"}, {up, left, right, left, right},
         rightGuard, {}},
        {"left's guard clips do not stop right", {up, right},
         {"steer_left", "steer_left_cruise", "brake_right"}, {up, left, right, left, right},
         rightGuard + "steer_right", toRight},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.label);
        SetUp();
        game.held = c.held;
        game.playing = c.playing;
        startOnMainScript(ForwardStroke);
        // Only frame 0 is run, so returned() tells whether the call ended in that first frame.
        sim::runFrames(1);
        EXPECT_EQ(queriesOf(0), c.queries);
        EXPECT_EQ(clipTestsOf(0), c.clipTests);
        EXPECT_EQ(effectsOf(0), c.frameZero);
        EXPECT_EQ(returned(), c.frameZero.empty()) << "a call that starts nothing returns at once";
    }
}

// The controls change at the third stroke frame and are cleared one frame later so that the run
// ends. `queries` gives the end tests of the change frame, in order.
struct ExitCase {
    const char* label;
    Controls before;
    int strokeFrame;  // first stroke frame
    Controls after;   // held from the third stroke frame on
    Lines queries;    // control tests of that frame
    bool ends;
    Lines push;
};

// Straight strokes start at frame 1 and steering strokes at frame 8, after the lead-in. The
// straight stroke tests up, then left, then right, and stops at the first change. A steering
// stroke tests its own side and then up, so pressing the other side does not end it. An ended
// stroke closes in that same frame and makes no push.
TEST_F(ForwardStrokeTrace, endTestsRunInOrderAndEndTheStrokeBeforeThatFramesPush) {
    const ExitCase cases[] = {
        {"straight: forward released", {up}, 1, {}, {up}, true, {}},
        {"straight: left pressed", {up}, 1, {up, left}, {up, left}, true, {}},
        {"straight: right pressed", {up}, 1, {up, right}, {up, left, right}, true, {}},
        {"straight: nothing changes", {up}, 1, {up}, {up, left, right}, false, straightPush},
        {"left: left released", {up, left}, 8, {up}, {left}, true, {}},
        {"left: forward released", {up, left}, 8, {left}, {left, up}, true, {}},
        {"left: right pressed too", {up, left}, 8, {up, left, right}, {left, up}, false, leftPush},
        {"right: right released", {up, right}, 8, {up}, {right}, true, {}},
        {"right: forward released", {up, right}, 8, {right}, {right, up}, true, {}},
        {"right: left pressed too", {up, right}, 8, {up, left, right}, {right, up}, false,
         rightPush},
    };
    for (const ExitCase& c : cases) {
        SCOPED_TRACE(c.label);
        SetUp();
        setBlades({true, true, true, true});
        int changeFrame = c.strokeFrame + 2;
        // Clearing the controls one frame after the change lets a stroke that does not end finish,
        // so run returns.
        holdControls(c.before, changeFrame, c.after, changeFrame + 1);
        run(ForwardStroke);
        EXPECT_EQ(queriesOf(changeFrame), c.queries);
        EXPECT_EQ(effectsOf(changeFrame), c.ends ? closingStart : c.push + wait(0));
    }
}

// `rule` names the gate blade and the depth blade or blades for expectBladeSweep, and `push` is
// what a frame should make when both of them allow it.
struct SweepCase {
    const char* label;
    Controls held;
    int strokeFrame;
    BladeRule rule;
    Lines push;
};

TEST_F(ForwardStrokeTrace, eachStrokePushesOnlyWhenItsGateBladeIsSquareAndItsDepthBladeIsWet) {
    const SweepCase cases[] = {
        {"straight: gate paddle1, either blade wet", {up}, 1, {1, Depth::both}, straightPush},
        {"left: paddle2 alone", {up, left}, 8, {2, Depth::paddle2}, leftPush},
        {"right: paddle1 alone", {up, right}, 8, {1, Depth::paddle1}, rightPush},
    };
    for (const SweepCase& c : cases) {
        SCOPED_TRACE(c.label);
        SetUp();
        Controls held = c.held;
        expectBladeSweep(ForwardStroke, [held](harness::ScriptedGame& g) { g.held = held; },
                         c.strokeFrame, c.rule, c.push);
    }
}

// Resetting rowingSettings after SetUp zeroes every setting, and the pushes still go out with zero
// values. The last check shows that the trace prints -0 for the left stroke, so a lost sign bit
// would make it fail.
TEST_F(ForwardStrokeTrace, zeroSettingsStillPushAndTheLeftStrokeFlipsTheirSignBits) {
    const SweepCase cases[] = {
        {"straight", {up}, 1, {}, {lever(0.0f, 0.0f)}},
        {"left", {up, left}, 8, {}, {lever(-0.0f, 0.0f), centre(-0.0f)}},
        {"right", {up, right}, 8, {}, {lever(0.0f, 0.0f), centre(0.0f)}},
    };
    for (const SweepCase& c : cases) {
        SCOPED_TRACE(c.label);
        SetUp();
        rowingSettings = {};
        setBlades({true, true, true, true});
        holdControls(c.held, c.strokeFrame + 1, {});
        run(ForwardStroke);
        EXPECT_EQ(effectsOf(c.strokeFrame), c.push + wait(0));
    }
    EXPECT_EQ(lever(-0.0f, 0.0f), "pushEntity(23, 0, -0, 0, 0, 0, 100, 0, 57, 1, 1, 1, 0, 0)");
}

struct ArmCase {
    const char* label;
    Controls held;
    int strokeFrame;
    Lines armCalls;
};

// The arm is at reach up to and including exitFrame and in the band from the next frame on. Yet
// frames exitFrame and exitFrame + 1 only wait, and the closing starts at exitFrame + 2, because
// each frame tests the distance it measured before its wait. At exitFrame the arm is measured
// twice, and the call ends seven frames after the closing starts.
TEST_F(ForwardStrokeTrace, theClosingWaitsForTheArmToEnterTheBandOnTheStrokesSide) {
    const Lines rightArm = {"worldPointOfOffset(11, 0.300000012, 0, 0)", "bonePosition(11, 340)"};
    const Lines leftArm = {"worldPointOfOffset(11, -0.300000012, 0, 0)", "bonePosition(11, 213)"};
    const ArmCase cases[] = {
        {"straight", {up}, 1, rightArm},
        {"left", {up, left}, 8, leftArm},
        {"right", {up, right}, 8, rightArm},
    };
    for (const ArmCase& c : cases) {
        SCOPED_TRACE(c.label);
        SetUp();
        // Released at exitFrame; the arm, out at reach, enters the band a frame later.
        int exitFrame = c.strokeFrame + 1;
        Controls held = c.held;
        game.onFrame = [held, exitFrame](harness::ScriptedGame& g, int frame) {
            g.held = frame < exitFrame ? held : Controls{};
            g.armDistance = frame <= exitFrame ? armInReach : armInBand;
        };
        int end = run(ForwardStroke);
        // The wait tests the distance it measured before each frame's wait.
        EXPECT_EQ(effectsOf(exitFrame), Lines{wait(0)});
        EXPECT_EQ(effectsOf(exitFrame + 1), Lines{wait(0)});
        EXPECT_EQ(effectsOf(exitFrame + 2), closingStart);
        EXPECT_EQ(end, exitFrame + 9);
        EXPECT_EQ(callsOf(exitFrame, {"worldPointOfOffset", "bonePosition"}),
                  c.armCalls + c.armCalls);
    }
}

// Right pressed at frame 3 ends the straight stroke, and that stroke closes in frames 3 to 10. In
// frame 10 "brake_left" is still playing, so the right guard stops at its last clip. The frame
// then holds only closingEnd and the call returns.
TEST_F(ForwardStrokeTrace, rightSteeringAfterTheStraightStrokeStopsAtAStillPlayingBrakeLeft) {
    setBlades({true, true, true, true});
    game.onFrame = [](harness::ScriptedGame& g, int frame) {
        g.held = frame < 3 ? Controls{up} : Controls{up, right};
        if (frame == 10) g.playing = {"brake_left"};
    };
    int end = run(ForwardStroke);
    EXPECT_EQ(end, 10);
    EXPECT_EQ(effectsOf(10), closingEnd) << "no lead-in, nothing stopped";
    EXPECT_EQ(clipTestsOf(10), (Lines{"steer_right", "steer_right_cruise", "brake_left"}));
}

// Until frame 8 the game ignores clip starts. The stroke started at frame 7 therefore finds
// nothing playing, and the whole lead-in pass runs again at frame 8. With up never held, the
// stroke begun at frame 15 ends at its first test in frame 16, where left and then up are queried.
TEST_F(ForwardStrokeTrace, aLeadInPassRepeatsWholeAndAStrokeWithoutForwardEndsAtItsFirstFrame) {
    setBlades({true, true, true, true});
    game.held = {left};
    game.onFrame = [](harness::ScriptedGame& g, int frame) { g.startsPlay = frame >= 8; };
    int end = run(ForwardStroke);
    std::map<int, Lines> expected = {
        {0, loads() + leadIn("left")},
        {7, strokeStart("left")},  // the game ignores these starts
        {8, leadIn("left")},
        {15, strokeStart("left")},
        {16, closingStart},
        {23, closingEnd},
    };
    EXPECT_EQ(effectsByFrame(), expected);
    EXPECT_EQ(end, 23);
    EXPECT_EQ(queriesOf(16), (Lines{left, up}));
    // Every boat start of every pass asks for the boat anew, the later passes too.
    const Lines startCalls = {"localPlayerBoat", "startEntityAnim", "startPedAnim"};
    for (int frame : {0, 8})
        EXPECT_EQ(callsOf(frame, startCalls),
                  (Lines{"localPlayerBoat()", leadIn("left")[0], leadIn("left")[1]}))
            << "frame " << frame;
    for (int frame : {7, 15})
        EXPECT_EQ(callsOf(frame, startCalls),
                  (Lines{strokeStart("left")[0], "localPlayerBoat()", strokeStart("left")[1]}))
            << "frame " << frame;
}

struct FullFrameCase {
    const char* label;
    Controls held;
    int frame;  // a stroke frame after the first
    Lines calls;
};

// A stroke frame makes, in order: one test of its own clip, the control queries in end-test order,
// a refresh, the gate test, the depth test, the pushes and the wait. The straight stroke gates on
// paddle1 and tests both blades for depth. Left uses paddle2 for both, right uses paddle1 for
// both.
TEST_F(ForwardStrokeTrace, aStrokeFrameMakesTheseCallsAndNoOthers) {
    using namespace full;
    const FullFrameCase cases[] = {
        {"straight", {up}, 2,
         Lines{clipTest("row")} + control(up) + control(left) + control(right) + refresh +
             gate(paddle1Handle) + depthBoth() + pushes(straightPush) + wait(0)},
        {"left", {up, left}, 9,
         Lines{clipTest("steer_left")} + control(left) + control(up) + refresh +
             gate(paddle2Handle) + depth(paddle2Handle) + pushes(leftPush) + wait(0)},
        {"right", {up, right}, 9,
         Lines{clipTest("steer_right")} + control(right) + control(up) + refresh +
             gate(paddle1Handle) + depth(paddle1Handle) + pushes(rightPush) + wait(0)},
    };
    for (const FullFrameCase& c : cases) {
        SCOPED_TRACE(c.label);
        SetUp();
        setBlades({true, true, true, true});
        holdControls(c.held, c.frame + 1, {});
        run(ForwardStroke);
        EXPECT_EQ(allCallsOf(c.frame), c.calls);
    }
}

}  // namespace
