// Trace tests of the bounded waits in the maneuvers: a ped who leaves the boat, or a clip or arm
// pose that never comes, ends the call without its closing; a wait that succeeds in time does not.
#include <gtest/gtest.h>

#include "maneuverTrace.h"
#include "rowing/maneuvers.h"

namespace {

using namespace maneuverTest;

// One wait inside a maneuver and how a run reaches it.
struct WaitSite {
    const char* label;
    std::function<void()> body;
    // Sets up the game so the run reaches the wait and stays in it for ever.
    std::function<void(harness::ScriptedGame&, int frame)> reach;
    int leaveFrame;       // a frame inside the wait
    int leftAt;           // the frame in which the call returns after leaving there
    int givenUpAt;        // the frame in which it returns when nothing ever comes
};

// Controls held before `until`, none from then on.
std::function<void(harness::ScriptedGame&, int)> holding(Controls held, int until, float arm,
                                                     bool clipsStart = true) {
    return [=](harness::ScriptedGame& g, int frame) {
        g.held = frame < until ? held : Controls{};
        g.armDistance = arm;
        g.startsPlay = clipsStart;
    };
}

constexpr int never = 1 << 30;

// Game time runs 16 ms a frame; a wait begun in frame b is given up at the first check at or
// after 5000 ms, b + 313 for a wait that checks every frame.
const WaitSite sites[] = {
    {"forward: straight start", ForwardStroke, holding({up}, never, armInBand, false), 5, 5, 313},
    // A lead-in pass waits 100 ms, then a frame; either wait may be the one given up.
    {"forward: steering lead-in", ForwardStroke, holding({up, left}, never, armInBand, false), 3,
     7, 319},
    {"forward: straight arm wait", ForwardStroke, holding({up}, 2, armInReach), 6, 6, 315},
    {"forward: steering arm wait", ForwardStroke, holding({up, left}, 9, armInReach), 12, 12,
     322},
    {"fast: start", FastStroke, holding({jump}, never, armInReach, false), 5, 5, 313},
    {"fast: arm wait", FastStroke, holding({jump}, 2, armInBand), 6, 6, 315},
    {"cruise: start", CruiseStroke, holding({accel}, never, armInReach, false), 5, 5, 313},
    {"cruise: arm wait", CruiseStroke, holding({accel, left}, 2, armInBand), 6, 6, 315},
    {"backward turn: ped start", BackwardTurn, holding({down, right}, never, 0, false), 5, 5,
     313},
    {"brake and scull: start", [] { BrakeScullTurn(Side::right); },
     holding({turnRight}, never, 0, false), 5, 5, 313},
};

class BoundedWaitTrace : public ManeuverTest {
protected:
    void SetUp() override {
        ManeuverTest::SetUp();
        setDistinctSettings();
        setBlades({true, true, true, true});
        game.pedSpeed = 6.0f;
    }

    // Nothing that closes a maneuver: no closing clip started, nothing stopped.
    void expectNoClosing() const {
        for (const std::string& line : calls({"startPedAnim", "startEntityAnim"}))
            EXPECT_EQ(line.find("\"brake_"), std::string::npos) << line;
        EXPECT_EQ(calls({"endEntityAnim"}), Lines{});
    }
};

TEST_F(BoundedWaitTrace, leavingTheBoatInAWaitEndsTheCallAtOnceWithoutItsClosing) {
    for (const WaitSite& site : sites) {
        SCOPED_TRACE(site.label);
        SetUp();
        auto reach = site.reach;
        int leave = site.leaveFrame;
        game.onFrame = [reach, leave](harness::ScriptedGame& g, int frame) {
            reach(g, frame);
            g.inBoat = frame < leave;
        };
        int end = run(site.body);
        EXPECT_EQ(end, site.leftAt);
        EXPECT_EQ(effectsOf(end), Lines{}) << "nothing more after the wait";
        expectNoClosing();
    }
}

TEST_F(BoundedWaitTrace, aWaitThatNeverEndsIsGivenUpOnceFiveSecondsOfGameTimeHavePassed) {
    for (const WaitSite& site : sites) {
        SCOPED_TRACE(site.label);
        SetUp();
        game.onFrame = site.reach;
        int end = run(site.body);
        EXPECT_EQ(end, site.givenUpAt);
        EXPECT_EQ(effectsOf(end), Lines{});
        auto frames = effectsByFrame();
        ASSERT_FALSE(frames.empty());
        EXPECT_EQ(frames.rbegin()->second.back().rfind("scriptWait(", 0), 0u)
            << "it kept waiting until then";
        expectNoClosing();
    }
}

TEST_F(BoundedWaitTrace, aWaitIsGivenUpInTheFrameWhereGameTimeLandsExactlyOnFiveSeconds) {
    // At 16 ms a frame game time never lands on the limit itself, so here it stands still at
    // 50000 while every site reaches its wait, is 4999 ms on in frame 47 and exactly 5000 ms on
    // from frame 48. Frames 47 and 48 are checks of every site, the lead-in's too (its passes
    // begun in frame 0 check in frames 8k - 1 and 8k). A bound tested with `>` waits for ever.
    for (const WaitSite& site : sites) {
        SCOPED_TRACE(site.label);
        SetUp();
        game.overrideTime = true;
        game.timeMs = 50000;
        auto reach = site.reach;
        game.onFrame = [reach](harness::ScriptedGame& g, int frame) {
            reach(g, frame);
            if (frame == 47) g.timeMs = 50000 + 4999;
            if (frame >= 48) g.timeMs = 50000 + 5000;
        };
        int end = run(site.body);
        EXPECT_EQ(end, 48);
        Lines at4999 = effectsOf(47);
        ASSERT_FALSE(at4999.empty());
        EXPECT_EQ(at4999.back().rfind("scriptWait(", 0), 0u) << "still waiting at 4999 ms";
        EXPECT_EQ(effectsOf(end), Lines{});
        expectNoClosing();
    }
}

TEST_F(BoundedWaitTrace, aClipThatStartsInTheLastFrameBeforeTheBoundStillRows) {
    // Begun in frame 0, the start wait's check in frame 312 is at 4992 ms and in 313 at 5008.
    for (int playsFrom : {312, 313}) {
        SCOPED_TRACE(playsFrom);
        SetUp();
        game.armDistance = armInReach;
        game.startsPlay = false;
        game.onFrame = [playsFrom](harness::ScriptedGame& g, int frame) {
            g.held = frame <= playsFrom ? Controls{jump} : Controls{};
            if (frame == playsFrom) g.playing = {"row_fast"};
        };
        int end = run(FastStroke);
        if (playsFrom == 312) {
            EXPECT_EQ(effectsOf(312), (Lines{lever(0.0f, 3.125f), wait(0)}));
            EXPECT_EQ(effectsOf(313), (Lines{boatStart("brake_right", 2.0f, 0, 0),
                                             pedStart("brake_right", 1.8f, 1500, 0), wait(100)}));
            EXPECT_EQ(end, 320);
        } else {
            EXPECT_EQ(end, 313);
            EXPECT_EQ(calls({"pushEntity"}), Lines{});
        }
    }
}

TEST_F(BoundedWaitTrace, anArmThatComesBackBeforeTheBoundClosesAsUsual) {
    // The straight stroke ends in frame 2; the arm enters the band 100 frames later.
    game.onFrame = [](harness::ScriptedGame& g, int frame) {
        g.held = frame < 2 ? Controls{up} : Controls{};
        g.armDistance = frame < 102 ? armInReach : armInBand;
    };
    int end = run(ForwardStroke);
    EXPECT_EQ(effectsOf(103), (Lines{boatStart("brake_left", 1.0f, 0, 0),
                                     pedStart("brake_left", 1.8f, 1500, 0), wait(100)}));
    EXPECT_EQ(effectsOf(110), (Lines{boatStop("brake_left"), pedStop("brake_left")}));
    EXPECT_EQ(end, 110);
}

}  // namespace
