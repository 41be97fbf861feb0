// Trace tests of BrakeScullTurn on the stand-in hook: the way chosen at 2.1, the guard between two
// dictionary requests, the end tests of each way and side, blade rules, pushes and eight stops.
#include <gtest/gtest.h>

#include <cmath>

#include "maneuverTrace.h"
#include "rowing/maneuvers.h"

namespace {

using namespace maneuverTest;

// 1.0 lies below the 2.1 bound and picks the scull clips, and 3.0 lies above it and picks the
// brake clips.
constexpr float sculling = 1.0f;
constexpr float braking = 3.0f;

// One way and side of the turn: the start speed that picks it and the controls that keep it going.
// It also holds the clip, the blade rule, and the push calls of one frame, first with distinct
// settings and then with zero settings.
struct Way {
    const char* label;
    Side side;
    float speed;
    Controls held;
    std::string clip;
    BladeRule rule;
    Lines push;
    Lines zeroPush;
};

// The right side pushes with a positive lever x and centre, and the left side with negative ones.
// In zeroPush the second lever value is -0.0 on both sides.
const Way ways[] = {
    {"scull right", Side::right, sculling, {turnRight}, "scull_right", {1, Depth::both},
     {lever(5.25f, -5.125f), centre(5.375f)}, {lever(0.0f, -0.0f), centre(0.0f)}},
    {"scull left", Side::left, sculling, {turnLeft}, "scull_left", {1, Depth::both},
     {lever(-5.25f, -5.125f), centre(-5.375f)}, {lever(-0.0f, -0.0f), centre(-0.0f)}},
    // The right brake keeps going on the steering control; it tests paddle2, the left paddle1.
    {"brake right", Side::right, braking, {turnRight, right}, "brake_right", {0, Depth::paddle2},
     {lever(6.25f, -6.125f), centre(6.375f)}, {lever(0.0f, -0.0f), centre(0.0f)}},
    {"brake left", Side::left, braking, {turnLeft}, "brake_left", {0, Depth::paddle1},
     {lever(-6.25f, -6.125f), centre(-6.375f)}, {lever(-0.0f, -0.0f), centre(-0.0f)}},
};
// These references rely on the order of ways, so reordering that table would change which way each
// exit case tests.
const Way& scullRight = ways[0];
const Way& scullLeft = ways[1];
const Way& brakeRight = ways[2];
const Way& brakeLeft = ways[3];

// The first frame of a way: the boat clip start, the ped clip start, then a one-frame wait.
Lines startOf(const std::string& clip) {
    return {boatStart(clip, 2.0f, 1, 1), pedStart(clip, 1.8f, -1, 1), wait(0)};
}

// Eight stops in this order: the way's clip on the boat and then on the ped, then the three rowing
// clips on the boat, then the same three on the ped.
Lines stopsOf(const std::string& clip) {
    return {boatStop(clip),        pedStop(clip),     boatStop("row"),
            boatStop("row_cruise"), boatStop("row_fast"), pedStop("row"),
            pedStop("row_cruise"),  pedStop("row_fast")};
}

class BrakeScullTurnTrace : public ManeuverTest {
protected:
    void SetUp() override {
        ManeuverTest::SetUp();
        // Distinct settings make each number in a push traceable to a single setting.
        setDistinctSettings();
    }
    static std::function<void()> turn(Side side) {
        return [side] { BrakeScullTurn(side); };
    }
};

// Releasing the control in frame 3 ends the call in that same frame. Frame 0 shows two dictionary
// loads before the starts. Its only query is a single boatSpeed, which fixes the way for the whole
// call.
TEST_F(BrakeScullTurnTrace, eachWayTurnsWhileItsControlHoldsThenStopsItsClipAndTheRowingClips) {
    for (const Way& way : ways) {
        SCOPED_TRACE(way.label);
        SetUp();
        setBlades({true, true, true, true});
        game.boatSpeed = way.speed;
        Controls held = way.held;
        holdUntil(held, 3);
        int end = run(turn(way.side));
        std::map<int, Lines> expected = {
            {0, loads() + loads() + startOf(way.clip)},
            {1, way.push + wait(0)},
            {2, way.push + wait(0)},
            {3, stopsOf(way.clip)},
        };
        EXPECT_EQ(effectsByFrame(), expected);
        EXPECT_EQ(end, 3);
        EXPECT_EQ(queriesOf(0), Lines{"boatSpeed"});
    }
}

TEST_F(BrakeScullTurnTrace, theSpeedAtTheStartChoosesTheWayAtTwoPointOneInDouble) {
    struct Case {
        float speed;
        Side side;
        std::string clip;
    };
    // The comparison is made in double, so 2.1f still sculls and the next float above it brakes. A
    // speed of 0 sculls as well.
    const float nearest = 2.1f;  // 2.0999999..., below 2.1 as a double
    const Case cases[] = {
        {nearest, Side::right, "scull_right"},
        {std::nextafter(nearest, 3.0f), Side::right, "brake_right"},
        {nearest, Side::left, "scull_left"},
        {std::nextafter(nearest, 3.0f), Side::left, "brake_left"},
        {0.0f, Side::left, "scull_left"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fl(c.speed) + " " + c.clip);
        SetUp();
        game.boatSpeed = c.speed;
        // Only frame 0 is run, since the way shows in its first starts.
        startOnMainScript(turn(c.side));
        sim::runFrames(1);
        EXPECT_EQ(effectsOf(0), loads() + loads() + startOf(c.clip));
    }
}

// A playing clip of the chosen way ends the call after the first load, before the second request
// and before any start or stop. Only that one clip is tested. The second run shows that playing
// clips of other ways do not stop the call.
TEST_F(BrakeScullTurnTrace, aPlayingClipOfTheWayStopsTheCallBetweenTheTwoDictionaryRequests) {
    for (const Way& way : ways) {
        SCOPED_TRACE(way.label);
        SetUp();
        game.boatSpeed = way.speed;
        game.held = way.held;
        game.playing = {way.clip};
        startOnMainScript(turn(way.side));
        sim::runFrames(1);
        EXPECT_TRUE(returned());
        EXPECT_EQ(effectsOf(0), loads()) << "nothing started or stopped";
        EXPECT_EQ(clipTestsOf(0), Lines{way.clip});
    }
    SetUp();
    game.boatSpeed = sculling;
    game.playing = {"brake_right", "scull_left"};
    startOnMainScript(turn(Side::right));
    sim::runFrames(1);
    EXPECT_EQ(effectsOf(0), loads() + loads() + startOf("scull_right"))
        << "other clips do not guard";
}

TEST_F(BrakeScullTurnTrace, bothStartsAreRepeatedUntilThePedsClipPlays) {
    setBlades({true, true, true, true});
    game.boatSpeed = braking;
    // Starts made while startsPlay is false never play, so frames 1 and 2 start both clips again.
    // The start made in frame 2 is found playing in frame 3, which then pushes.
    game.onFrame = [](harness::ScriptedGame& g, int frame) {
        g.held = frame < 4 ? Controls{turnLeft} : Controls{};
        g.startsPlay = frame >= 2;
    };
    int end = run(turn(Side::left));
    std::map<int, Lines> expected = {
        {0, loads() + loads() + startOf("brake_left")},
        {1, startOf("brake_left")},
        {2, startOf("brake_left")},
        {3, brakeLeft.push + wait(0)},
        {4, stopsOf("brake_left")},
    };
    EXPECT_EQ(effectsByFrame(), expected);
    EXPECT_EQ(end, 4);
    // Each pass asks for the boat anew before its boat start.
    for (int frame : {1, 2})
        EXPECT_EQ(callsOf(frame, {"localPlayerBoat", "startEntityAnim"}),
                  (Lines{"localPlayerBoat()", startOf("brake_left")[0]}))
            << "frame " << frame;
}

// held and heldAlt are the two held sets the game reports in the change frame. queries is the
// expected order of end tests there, and ends says whether the frame closes.
struct ExitCase {
    const char* label;
    const Way& way;
    Controls held;     // in the change frame
    Controls heldAlt;  // in the change frame
    float speed;       // boatSpeed in the change frame
    Lines queries;
    bool ends;
};

// A scull ends on its turn control or on accelerate in the alternate set, and has no speed exit. A
// brake ends on its control, then on a speed strictly below 2.0, then on accelerate in the
// alternate set. Accelerate in the ordinary held set ends nothing. The right brake's control is
// the steering control, not the turn.
TEST_F(BrakeScullTurnTrace, endTestsRunInTheirOrderForEachWayAndSide) {
    const std::string alt = "alt " + accel;
    const float below2 = std::nextafter(2.0f, 0.0f);
    const ExitCase cases[] = {
        {"scull right: turn released", scullRight, {right}, {}, sculling, {turnRight}, true},
        {"scull right: accelerate (alt)", scullRight, {turnRight}, {accel}, sculling,
         {turnRight, alt}, true},
        {"scull right: accelerate on controlHeld only", scullRight, {turnRight, accel}, {},
         sculling, {turnRight, alt}, false},
        {"scull right: no speed exit", scullRight, {turnRight}, {}, 5.0f, {turnRight, alt}, false},
        {"scull left: turn released", scullLeft, {left}, {}, sculling, {turnLeft}, true},
        {"scull left: accelerate (alt)", scullLeft, {turnLeft}, {accel}, sculling,
         {turnLeft, alt}, true},
        {"brake right: steering released, turn held", brakeRight, {turnRight}, {}, braking,
         {right}, true},
        {"brake right: turn released, steering held", brakeRight, {right}, {}, braking,
         {right, "boatSpeed", alt}, false},
        {"brake right: speed exactly 2.0", brakeRight, {turnRight, right}, {}, 2.0f,
         {right, "boatSpeed", alt}, false},
        {"brake right: speed just below 2.0", brakeRight, {turnRight, right}, {}, below2,
         {right, "boatSpeed"}, true},
        {"brake right: accelerate (alt)", brakeRight, {turnRight, right}, {accel}, braking,
         {right, "boatSpeed", alt}, true},
        {"brake left: turn released", brakeLeft, {left}, {}, braking, {turnLeft}, true},
        {"brake left: speed exactly 2.0", brakeLeft, {turnLeft}, {}, 2.0f,
         {turnLeft, "boatSpeed", alt}, false},
        {"brake left: speed just below 2.0", brakeLeft, {turnLeft}, {}, below2,
         {turnLeft, "boatSpeed"}, true},
        {"brake left: accelerate (alt)", brakeLeft, {turnLeft}, {accel}, braking,
         {turnLeft, "boatSpeed", alt}, true},
    };
    for (const ExitCase& c : cases) {
        SCOPED_TRACE(c.label);
        SetUp();
        setBlades({true, true, true, true});
        const int change = 3;
        Controls before = c.way.held, held = c.held, heldAlt = c.heldAlt;
        float startSpeed = c.way.speed, speed = c.speed;
        // Before frame 3 the way's own controls and start speed hold. Frame 3 uses the case's
        // values, and after it nothing is held.
        game.onFrame = [=](harness::ScriptedGame& g, int frame) {
            g.held = frame < change ? before : frame == change ? held : Controls{};
            g.heldAlt = frame == change ? heldAlt : Controls{};
            g.boatSpeed = frame == change ? speed : startSpeed;
        };
        run(turn(c.way.side));
        EXPECT_EQ(queriesOf(change), c.queries);
        // A frame that does not end pushes and waits as usual.
        EXPECT_EQ(effectsOf(change), c.ends ? stopsOf(c.way.clip) : c.way.push + wait(0));
    }
}

TEST_F(BrakeScullTurnTrace, scullingNeedsASquarePaddle1AndEitherBladeWetBrakingOnlyItsPaddleWet) {
    for (const Way& way : ways) {
        SCOPED_TRACE(way.label);
        SetUp();
        game.boatSpeed = way.speed;
        Controls held = way.held;
        // Every other frame keeps the way's control held, and the sweep checks pushes against the
        // way's blade rule.
        expectBladeSweep(turn(way.side), [held](harness::ScriptedGame& g) { g.held = held; }, 1,
                         way.rule, way.push);
        // In frame 17 the call closes with the same eight stops as when the control is released.
        EXPECT_EQ(effectsOf(17), stopsOf(way.clip)) << "a clip that ends closes the same way";
    }
}

TEST_F(BrakeScullTurnTrace, zeroSettingsStillPushWithTheBackwardForceSignFlippedOnBothSides) {
    for (const Way& way : ways) {
        SCOPED_TRACE(way.label);
        SetUp();
        // All settings are zero, yet a frame still makes both push calls. The second lever value
        // comes out as -0.0 on both sides, and the left centre is -0.0.
        rowingSettings = {};
        setBlades({true, true, true, true});
        game.boatSpeed = way.speed;
        Controls held = way.held;
        holdUntil(held, 2);
        run(turn(way.side));
        EXPECT_EQ(effectsOf(1), way.zeroPush + wait(0));
    }
}

TEST_F(BrakeScullTurnTrace, aStrokeFrameMakesTheseCallsAndNoOthers) {
    using namespace full;
    // The brake way never measures an edge gap: no gate calls at all.
    const Lines calls[] = {
        Lines{clipTest("scull_right")} + control(turnRight) + controlAlt(accel) + refresh +
            gate(paddle1Handle) + depthBoth() + pushes(scullRight.push) + wait(0),
        Lines{clipTest("scull_left")} + control(turnLeft) + controlAlt(accel) + refresh +
            gate(paddle1Handle) + depthBoth() + pushes(scullLeft.push) + wait(0),
        Lines{clipTest("brake_right")} + control(right) + full::boatSpeed + controlAlt(accel) +
            refresh + depth(paddle2Handle) + pushes(brakeRight.push) + wait(0),
        Lines{clipTest("brake_left")} + control(turnLeft) + full::boatSpeed + controlAlt(accel) +
            refresh + depth(paddle1Handle) + pushes(brakeLeft.push) + wait(0),
    };
    // Frame 2 is a steady frame between the starts and the release.
    for (int i = 0; i < 4; ++i) {
        const Way& way = ways[i];
        SCOPED_TRACE(way.label);
        SetUp();
        setBlades({true, true, true, true});
        game.boatSpeed = way.speed;
        Controls held = way.held;
        holdUntil(held, 3);
        run(turn(way.side));
        EXPECT_EQ(allCallsOf(2), calls[i]);
    }
}

TEST_F(BrakeScullTurnTrace, theStopFrameAsksForTheBoatAnewBeforeEachStopOnIt) {
    using namespace full;
    // The four stops on the boat each ask for it first; the ped's four do not.
    auto stopCalls = [](const std::string& clip) {
        const std::string boat = "localPlayerBoat()";
        return Lines{boat, boatStop(clip), pedStop(clip),
                     boat, boatStop("row"),
                     boat, boatStop("row_cruise"),
                     boat, boatStop("row_fast"),
                     pedStop("row"), pedStop("row_cruise"), pedStop("row_fast")};
    };
    struct Case {
        const char* label;
        const Way& way;
        Controls held;  // in the stop frame
        float speed;    // boatSpeed in the stop frame
        Lines endTests;
    };
    const float below2 = std::nextafter(2.0f, 0.0f);
    const Case cases[] = {
        {"scull right: turn released", scullRight, {}, sculling, control(turnRight)},
        {"scull left: turn released", scullLeft, {}, sculling, control(turnLeft)},
        {"brake right: steering released", brakeRight, {turnRight}, braking, control(right)},
        {"brake left: turn released", brakeLeft, {}, braking, control(turnLeft)},
        // The end test's own boat query comes before the stops' four.
        {"brake left: speed below 2.0", brakeLeft, {turnLeft}, below2,
         control(turnLeft) + full::boatSpeed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SetUp();
        setBlades({true, true, true, true});
        // Release happens in frame 3, or the speed drops below 2.0 there for the last row. The
        // call returns in that frame, and the main script's idle wait follows.
        const int stop = 3;
        Controls before = c.way.held, held = c.held;
        float startSpeed = c.way.speed, speed = c.speed;
        game.onFrame = [=](harness::ScriptedGame& g, int frame) {
            g.held = frame < stop ? before : held;
            g.boatSpeed = frame < stop ? startSpeed : speed;
        };
        int end = run(turn(c.way.side));
        EXPECT_EQ(end, stop);
        // Then the idle wait of the main script, after the return.
        EXPECT_EQ(allCallsOf(stop),
                  Lines{clipTest(c.way.clip)} + c.endTests + stopCalls(c.way.clip) + wait(0));
    }
}

}  // namespace
