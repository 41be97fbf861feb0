// Trace tests of FastStroke and CruiseStroke on the stand-in hook, one table for both paces:
// choice, guard, start, end tests and the 5.0 bound, blade gates, pushes and "brake_right".
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "maneuverTrace.h"
#include "rowing/maneuvers.h"

namespace {

using namespace maneuverTest;

// What differs between the two paces.
struct Pace {
    // Used only to label failures through SCOPED_TRACE, together with the course name.
    const char* name;
    // The maneuver under test. It is passed to run(), startOnMainScript() or expectBladeSweep(),
    // so each case drives the same procedure the plug-in would call.
    void (*stroke)();
    // The control whose hold keeps this pace rowing. heldFor() always includes it, and every "P"
    // in the case tables below is replaced by it before comparing.
    std::string control;
    std::string straightClip, leftClip, rightClip;
    // A straight course pushes straightForce forward. A turn pushes a lever of (turnSide,
    // turnForward) and a centre of turnMiddle, with the side and middle negated on the left, as
    // pushOf() builds them.
    float straightForce, turnForward, turnSide, turnMiddle;
    // The blade whose gate the straight course tests: 1 or 2. The turns use blade 2 on the left
    // and blade 1 on the right, whatever this says.
    int straightGate;
    bool fixedLeadPush;  // the fast right turn first pushes forward 2.0
};

// The forces are the ones expected in the trace after setDistinctSettings(). Each is a multiple of
// 0.125, so each is exact as a float and prints the same in the expected and the traced line.
const Pace paces[] = {
    {"fast", FastStroke, jump, "row_fast", "steer_left_fast", "steer_right_fast", 3.125f, 3.25f,
     3.375f, 3.5f, 2, true},
    {"cruise", CruiseStroke, accel, "row_fast_cruise", "steer_left_fast_cruise",
     "steer_right_fast_cruise", 4.125f, 4.25f, 4.375f, 4.5f, 1, false},
};

// Order matters: ChoiceCase indexes courses[] with playing and course, so 0 is straight, 1 left
// and 2 right.
enum class Course { straight, left, right };
// The list that each per-course loop walks, once for each pace.
const Course courses[] = {Course::straight, Course::left, Course::right};

const char* nameOf(Course course) {
    return course == Course::straight ? "straight" : course == Course::left ? "left" : "right";
}

// The clip each course of a pace starts. It is also the clip the guard tests and the one expected
// in frame 0.
std::string clipOf(const Pace& p, Course course) {
    return course == Course::straight ? p.straightClip
           : course == Course::left   ? p.leftClip
                                      : p.rightClip;
}

// Straight holds only the pace control, and a turn adds exactly one turn control, so no course
// built here holds both turns.
Controls heldFor(const Pace& p, Course course) {
    if (course == Course::straight) return {p.control};
    return {p.control, course == Course::left ? left : right};
}

// The push lines of one rowing frame. For example, fast left gives lever(-3.375, 3.25) then
// centre(-3.5), and cruise right gives lever(4.375, 4.25) then centre(4.5).
Lines pushOf(const Pace& p, Course course) {
    switch (course) {
        case Course::straight:
            return {lever(0.0f, p.straightForce)};
        case Course::left:
            return {lever(-p.turnSide, p.turnForward), centre(-p.turnMiddle)};
        case Course::right:
            // Right leaves the switch so that it can put the optional lead push in front.
            break;
    }
    // Only the fast pace pushes lever(0, 2.0) before its right turn, so fast right has three push
    // lines and cruise right has two.
    Lines lead = p.fixedLeadPush ? Lines{lever(0.0f, 2.0f)} : Lines{};
    return lead + Lines{lever(p.turnSide, p.turnForward), centre(p.turnMiddle)};
}

// The effects of frame 0, in this order: loads, the ped clip at 1.6 with -1 and 1, the boat clip
// at 2.0, then a zero wait. The comparison is line by line, so the order is part of what is
// checked.
Lines startOf(const std::string& clip) {
    return loads() + pedStart(clip, 1.6f, -1, 1) + boatStart(clip, 2.0f, 0, 0) + wait(0);
}

// The first frame of the closing: boat clip, ped clip at 1.8 for 1500, then a wait(100).
// closingEnd stops the boat clip before the ped clip.
const Lines closingStart = {boatStart("brake_right", 2.0f, 0, 0),
                            pedStart("brake_right", 1.8f, 1500, 0), wait(100)};
const Lines closingEnd = {boatStop("brake_right"), pedStop("brake_right")};

// Above the 5.0 bound of the end test, so that speed alone never ends a stroke unless a case sets
// it.
constexpr float abovePace = 6.0f;

class PaceStrokeTrace : public ManeuverTest {
protected:
    // Each test calls SetUp() again inside its loops, so every pace and course starts from a fresh
    // game and a cleared trace.
    void SetUp() override {
        ManeuverTest::SetUp();
        setDistinctSettings();
        // With the arm in reach, the closing starts in the frame the stroke ends, with no arm wait
        // in front of it.
        game.armDistance = armInReach;
        // Speed above the bound, so only a change of the held controls ends the stroke.
        game.pedSpeed = abovePace;
    }
};

TEST_F(PaceStrokeTrace, everyStrokeRowsWhileItsControlsHoldThenClosesWithBrakeRight) {
    // The arm query of the closing frame. Straight and right use the +0.3 offset, and left uses
    // the mirrored offset and the other bone.
    const Lines rightArm = {"worldPointOfOffset(11, 0.300000012, 0, 0)", "bonePosition(11, 340)"};
    const Lines leftArm = {"worldPointOfOffset(11, -0.300000012, 0, 0)", "bonePosition(11, 213)"};
    for (const Pace& p : paces)
        for (Course course : courses) {
            SCOPED_TRACE(std::string(p.name) + " " + nameOf(course));
            SetUp();
            setBlades({true, true, true, true});
            Controls held = heldFor(p, course);
            // The controls are held in frames 0 to 2, so frames 1 and 2 push and the release in
            // frame 3 starts the closing there.
            holdUntil(held, 3);
            int end = run(p.stroke);
            Lines push = pushOf(p, course);
            // Only frames with effects appear. Frames 4 to 9 hold nothing, so the closing's end in
            // frame 10 is seven frames after its start.
            std::map<int, Lines> expected = {
                {0, startOf(clipOf(p, course))},
                {1, push + wait(0)},
                {2, push + wait(0)},
                {3, closingStart},
                {10, closingEnd},
            };
            EXPECT_EQ(effectsByFrame(), expected);
            EXPECT_EQ(end, 10);
            // Only the left course reaches out with the left arm.
            EXPECT_EQ(callsOf(3, {"worldPointOfOffset", "bonePosition"}),
                      course == Course::left ? leftArm : rightArm);
        }
}

struct ChoiceCase {
    const char* label;
    bool pace;  // the pace's own control held
    Controls turns;
    // It indexes courses[]. That clip is put in game.playing before the first frame, so the guard
    // should find it.
    int playing;           // -1 none, else the course whose clip already plays
    bool otherPacePlays;   // the other pace's clip of the same course plays
    // The exact control queries of frame 0. An added, dropped or reordered test changes this list
    // and fails the case.
    Lines queries;         // with "P" for the pace's control
    int course;            // -1 when nothing starts
};

TEST_F(PaceStrokeTrace, choiceTestsControlsInOrderAndTheGuardStopsAtThePlayingClip) {
    // For example, with both turns held the queries stop at left, left: left is chosen and right
    // is never read. With nothing held, all three are read and nothing starts.
    const ChoiceCase cases[] = {
        {"pace alone: straight", true, {}, -1, false, {"P", left, right}, 0},
        {"pace and left: left", true, {left}, -1, false, {"P", left, left}, 1},
        {"pace and right: right", true, {right}, -1, false, {"P", left, right, left, right}, 2},
        {"both turns: left", true, {left, right}, -1, false, {"P", left, left}, 1},
        {"left without the pace control", false, {left}, -1, false, {"P", left}, 1},
        {"right without the pace control", false, {right}, -1, false, {"P", left, right}, 2},
        {"nothing held", false, {}, -1, false, {"P", left, right}, -1},
        {"straight clip playing", true, {}, 0, false, {"P", left, right}, -1},
        {"left clip playing", true, {left}, 1, false, {"P", left, left}, -1},
        {"right clip playing", true, {right}, 2, false, {"P", left, right, left, right}, -1},
        {"the other pace's clip does not guard", true, {}, -1, true, {"P", left, right}, 0},
    };
    for (const Pace& p : paces)
        for (const ChoiceCase& c : cases) {
            SCOPED_TRACE(std::string(p.name) + ": " + c.label);
            SetUp();
            game.pedSpeed = 0.0f;  // the caller tests the speed, not the choice
            game.held = c.turns;
            if (c.pace) game.held.insert(p.control);
            // The pace not under test, picked by address within paces[].
            const Pace& other = &p == &paces[0] ? paces[1] : paces[0];
            if (c.playing >= 0) game.playing.insert(clipOf(p, courses[c.playing]));
            // The other pace's straight clip plays, yet the case still expects this pace's
            // straight stroke to start, so the guard looks only at this pace's own clips.
            if (c.otherPacePlays) game.playing.insert(other.straightClip);
            startOnMainScript(p.stroke);
            sim::runFrames(1);

            Lines queries = c.queries;
            for (std::string& query : queries)
                if (query == "P") query = p.control;
            EXPECT_EQ(queriesOf(0), queries);
            // When nothing starts, frame 0 has no effects and the procedure has returned. A clip
            // is tested only when one of this pace's clips was playing, and then just once.
            if (c.course < 0) {
                EXPECT_EQ(effectsOf(0), Lines{});
                EXPECT_TRUE(returned());
                EXPECT_EQ(clipTestsOf(0),
                          c.playing >= 0 ? Lines{clipOf(p, courses[c.playing])} : Lines{});
            } else {
                std::string clip = clipOf(p, courses[c.course]);
                EXPECT_EQ(effectsOf(0), startOf(clip));
                // A stroke that starts tests its own clip twice in frame 0.
                EXPECT_EQ(clipTestsOf(0), (Lines{clip, clip}));
            }
        }
}

TEST_F(PaceStrokeTrace, theStartIsIssuedOnceAndWaitedForFrameByFrame) {
    for (const Pace& p : paces) {
        SCOPED_TRACE(p.name);
        SetUp();
        setBlades({true, true, true, true});
        // The started clip does not play until onFrame puts it in game.playing in frame 3. Frames
        // 1 and 2 therefore only wait, with no push and no second start.
        game.startsPlay = false;
        std::string clip = p.straightClip;
        game.onFrame = [&p, clip](harness::ScriptedGame& g, int frame) {
            // Held through frame 3, so the first push comes in frame 3 and the release in frame 4
            // starts the closing.
            g.held = frame < 4 ? Controls{p.control} : Controls{};
            if (frame == 3) g.playing = {clip};
        };
        run(p.stroke);
        EXPECT_EQ(effectsOf(1), Lines{wait(0)});
        EXPECT_EQ(effectsOf(2), Lines{wait(0)});
        EXPECT_EQ(effectsOf(3), pushOf(p, Course::straight) + wait(0));
        EXPECT_EQ(effectsOf(4), closingStart);
    }
}

struct ExitCase {
    const char* label;
    Course course;
    // Before the change frame the course's own controls are held (heldFor), and after it nothing
    // is held, so every case closes in the end.
    Controls after;  // held in the change frame, with "P" for the pace's control
    float speed;     // pedSpeed in the change frame
    // The control and speed tests of the change frame, in order. The first failing test ends the
    // stroke and the rest are not read.
    Lines queries;
    bool ends;
};

TEST_F(PaceStrokeTrace, endTestsRunInOrderAndAPedSpeedOfExactlyFiveEndsEveryStroke) {
    // The smallest float above 5.0. It rows on while 5.0 ends the stroke, which shows the bound is
    // inclusive.
    const float justAbove = std::nextafter(5.0f, 6.0f);
    // Straight reads pace, left, speed, then right. A turn reads speed, then only its own turn
    // control. For example, "left: pace released" still rows, because a turn never reads the pace
    // control.
    const ExitCase cases[] = {
        {"straight: pace released", Course::straight, {}, abovePace, {"P"}, true},
        {"straight: left pressed", Course::straight, {"P", left}, abovePace, {"P", left}, true},
        {"straight: speed 5.0", Course::straight, {"P"}, 5.0f, {"P", left, "pedSpeed"}, true},
        {"straight: right pressed", Course::straight, {"P", right}, abovePace,
         {"P", left, "pedSpeed", right}, true},
        {"straight: speed just above 5.0", Course::straight, {"P"}, justAbove,
         {"P", left, "pedSpeed", right}, false},
        {"left: speed 5.0", Course::left, {"P", left}, 5.0f, {"pedSpeed"}, true},
        {"left: left released", Course::left, {"P"}, abovePace, {"pedSpeed", left}, true},
        {"left: pace released", Course::left, {left}, abovePace, {"pedSpeed", left}, false},
        {"left: right pressed too", Course::left, {"P", left, right}, justAbove,
         {"pedSpeed", left}, false},
        {"right: speed 5.0", Course::right, {"P", right}, 5.0f, {"pedSpeed"}, true},
        {"right: right released", Course::right, {"P"}, abovePace, {"pedSpeed", right}, true},
        {"right: pace released", Course::right, {right}, abovePace, {"pedSpeed", right}, false},
        {"right: left pressed too", Course::right, {"P", left, right}, justAbove,
         {"pedSpeed", right}, false},
    };
    for (const Pace& p : paces)
        for (const ExitCase& c : cases) {
            SCOPED_TRACE(std::string(p.name) + ": " + c.label);
            SetUp();
            setBlades({true, true, true, true});
            Controls before = heldFor(p, c.course);
            Controls after;
            for (const std::string& control : c.after)
                after.insert(control == "P" ? p.control : control);
            const int change = 3;
            game.onFrame = [=](harness::ScriptedGame& g, int frame) {
                // Only frame 3 differs. Before it the course's controls are held and the speed is
                // above the pace; after it nothing is held.
                g.held = frame < change ? before : frame == change ? after : Controls{};
                g.pedSpeed = frame == change ? c.speed : abovePace;
            };
            run(p.stroke);

            Lines queries = c.queries;
            for (std::string& query : queries)
                if (query == "P") query = p.control;
            EXPECT_EQ(queriesOf(change), queries);
            // A stroke that ends starts the closing in the same frame. One that goes on pushes as
            // in the rows before.
            EXPECT_EQ(effectsOf(change), c.ends ? closingStart : pushOf(p, c.course) + wait(0));
        }
}

TEST_F(PaceStrokeTrace, aNanPedSpeedEndsEveryStrokeWithoutAPushThenTheArmWaitAndTheClosing) {
    // The speed must be above the pace to row on: NaN is not, though it is not `<= 5.0` either.
    // The controls stay held until after the closing has begun, so only the speed can end the
    // stroke. The arm is in the band until frame 3, so the arm wait stands in frames 3 and 4 and
    // the closing starts in frame 5.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const Pace& p : paces)
        for (Course course : courses) {
            SCOPED_TRACE(std::string(p.name) + " " + nameOf(course));
            SetUp();
            setBlades({true, true, true, true});
            Controls held = heldFor(p, course);
            const int change = 3, released = 6;
            game.onFrame = [=](harness::ScriptedGame& g, int frame) {
                g.held = frame < released ? held : Controls{};
                g.pedSpeed = frame == change ? nan : abovePace;
                // The arm is in the band up to and including the change frame and reaches out from
                // frame 4.
                g.armDistance = frame <= change ? armInBand : armInReach;
            };
            int end = run(p.stroke);
            Lines push = pushOf(p, course);
            std::map<int, Lines> expected = {
                {0, startOf(clipOf(p, course))},
                {1, push + wait(0)},
                {2, push + wait(0)},
                {3, {wait(0)}},
                {4, {wait(0)}},
                {5, closingStart},
                {12, closingEnd},
            };
            EXPECT_EQ(effectsByFrame(), expected);
            // The closing starts in frame 5 rather than 3, so the end moves from 10 to 12.
            EXPECT_EQ(end, 12);
            // A straight stroke reaches the speed only after its pace and left tests. A turn reads
            // the speed first.
            Lines queries = course == Course::straight ? Lines{p.control, left, "pedSpeed"}
                                                       : Lines{"pedSpeed"};
            EXPECT_EQ(queriesOf(change), queries) << "the speed is the test that ends it";
        }
}

TEST_F(PaceStrokeTrace, eachStrokePushesOnlyWhenItsGateBladeIsSquareAndItsDepthBladeIsWet) {
    for (const Pace& p : paces)
        for (Course course : courses) {
            SCOPED_TRACE(std::string(p.name) + " " + nameOf(course));
            SetUp();
            // Straight gates on the pace's own blade and needs both blades wet. The left turn
            // gates on blade 2 and checks paddle2's depth, and the right turn uses blade 1 and
            // paddle1.
            BladeRule rule = course == Course::straight ? BladeRule{p.straightGate, Depth::both}
                             : course == Course::left   ? BladeRule{2, Depth::paddle2}
                                                        : BladeRule{1, Depth::paddle1};
            Controls held = heldFor(p, course);
            // The held controls are set in every frame, so only the blade states of frame 1 decide
            // whether pushOf()'s lines appear.
            expectBladeSweep(p.stroke, [held](harness::ScriptedGame& g) { g.held = held; }, 1, rule,
                             pushOf(p, course));
        }
}

// With every setting at zero, the pushes still happen. The left negation leaves -0.0 in the trace,
// and the fast right lead keeps its fixed 2.0 because it does not come from the settings.
TEST_F(PaceStrokeTrace, zeroSettingsStillPushSignFlippedOnTheLeftAndTheFastRightLeadStaysTwo) {
    struct Case {
        const Pace& pace;
        Course course;
        Lines push;
    };
    const Case cases[] = {
        {paces[0], Course::straight, {lever(0.0f, 0.0f)}},
        {paces[0], Course::left, {lever(-0.0f, 0.0f), centre(-0.0f)}},
        {paces[0], Course::right, {lever(0.0f, 2.0f), lever(0.0f, 0.0f), centre(0.0f)}},
        {paces[1], Course::straight, {lever(0.0f, 0.0f)}},
        {paces[1], Course::left, {lever(-0.0f, 0.0f), centre(-0.0f)}},
        {paces[1], Course::right, {lever(0.0f, 0.0f), centre(0.0f)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pace.name) + " " + nameOf(c.course));
        SetUp();
        // Zeroed after SetUp(), so the stroke reads the zero settings, not the distinct ones.
        rowingSettings = {};
        setBlades({true, true, true, true});
        Controls held = heldFor(c.pace, c.course);
        // Held in frames 0 and 1, so frame 1 is the one rowing frame checked.
        holdUntil(held, 2);
        run(c.pace.stroke);
        EXPECT_EQ(effectsOf(1), c.push + wait(0));
    }
}

TEST_F(PaceStrokeTrace, theClosingWaitsUntilTheArmReachesOutPastTheBand) {
    for (const Pace& p : paces) {
        SCOPED_TRACE(p.name);
        SetUp();
        game.onFrame = [&p](harness::ScriptedGame& g, int frame) {
            g.held = frame < 2 ? Controls{p.control} : Controls{};
            // The controls are released in frame 2, but the arm stays in the band through frame 2.
            // The closing waits in frames 2 and 3 and starts in frame 4.
            g.armDistance = frame <= 2 ? armInBand : armInReach;
        };
        int end = run(p.stroke);
        EXPECT_EQ(effectsOf(2), Lines{wait(0)});
        EXPECT_EQ(effectsOf(3), Lines{wait(0)});
        EXPECT_EQ(effectsOf(4), closingStart);
        // Seven frames after the closing starts, as in the first test (3 to 10).
        EXPECT_EQ(end, 11);
    }
}

TEST_F(PaceStrokeTrace, aStrokeFrameMakesTheseCallsAndNoOthers) {
    using namespace full;
    for (const Pace& p : paces) {
        // The gate of a straight stroke reads the handle of its straightGate blade: blade 1 is
        // paddle1Handle, and any other value is paddle2Handle.
        const int gatePaddle = p.straightGate == 1 ? paddle1Handle : paddle2Handle;
        // Every call of rowing frame 2, not only the effects. Straight reads four controls around
        // the speed, and a turn reads the speed and its one turn control. Each then refreshes,
        // tests gate and depth, pushes, and waits.
        const std::pair<Course, Lines> cases[] = {
            {Course::straight, Lines{clipTest(p.straightClip)} + control(p.control) +
                                   control(left) + full::pedSpeed + control(right) + refresh +
                                   gate(gatePaddle) + depthBoth() +
                                   pushes(pushOf(p, Course::straight)) + wait(0)},
            {Course::left, Lines{clipTest(p.leftClip), full::pedSpeed} + control(left) + refresh +
                               gate(paddle2Handle) + depth(paddle2Handle) +
                               pushes(pushOf(p, Course::left)) + wait(0)},
            {Course::right, Lines{clipTest(p.rightClip), full::pedSpeed} + control(right) +
                                refresh + gate(paddle1Handle) + depth(paddle1Handle) +
                                pushes(pushOf(p, Course::right)) + wait(0)},
        };
        for (const auto& [course, calls] : cases) {
            SCOPED_TRACE(std::string(p.name) + " " + nameOf(course));
            SetUp();
            setBlades({true, true, true, true});
            Controls held = heldFor(p, course);
            holdUntil(held, 3);
            run(p.stroke);
            EXPECT_EQ(allCallsOf(2), calls);
        }
    }
}

}  // namespace
