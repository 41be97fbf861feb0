// Tests of the stroke mechanics: paddle crossing, squareness and depth at their exact floats,
// both push forms, the arm-pose windows and their bound, and the closing clip's timing.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "bridge/scriptHook.h"
#include "rowing/paddleRig.h"
#include "rowingFixture.h"

namespace {

using rowingTest::RowingTest;

// The two animation dictionaries quoted as they appear in formatted calls: one for the boat's
// clips and one for the ped's clips.
const std::string boatDict = "\"veh_boat_paddle@rowboat@centre@in_seat@boat@base\"";
const std::string pedDict = "\"veh_boat_paddle@rowboat@centre@in_seat@male@base\"";

// These return the adjacent float toward -1000 or +1000, the nearest value just under or over a
// bound.
float below(float value) { return std::nextafter(value, -1000.0f); }
float above(float value) { return std::nextafter(value, 1000.0f); }

class StrokeMechanicsTest : public RowingTest {
protected:
    void SetUp() override {
        RowingTest::SetUp();
        // The vehicle of the ped is not the player's boat, so each query shows which was asked.
        game.vehicle = 23;
        // Calls the code makes on the ped then name the game's ped.
        paddleRig.ped = game.ped;
    }

    // A new case in a loop: a fresh game as well as a fresh hook.
    void freshCase() {
        game = harness::ScriptedGame{};
        SetUp();
    }

    // Unlike traceLines, this returns every traced call in order, with no frame or script prefix.
    std::vector<std::string> allCalls() const {
        std::vector<std::string> lines;
        for (const sim::TraceEntry& entry : sim::trace()) lines.push_back(sim::formatCall(entry.call));
        return lines;
    }
};

// refreshPaddles asks for the player's boat (22) and then passes two out-arguments to boatPaddles,
// which the formatter shows as &. The first out-argument goes to paddle2 and the second to
// paddle1. The handles are not cleared before the call.
TEST_F(StrokeMechanicsTest, refreshPaddlesCrossesTheOutArgumentsAndKeepsUnwrittenHandles) {
    game.firstPaddle = 41;
    game.secondPaddle = 42;
    refreshPaddles();
    EXPECT_EQ(allCalls(), (std::vector<std::string>{"localPlayerBoat()", "boatPaddles(22, &, &)"}));
    EXPECT_EQ(paddleRig.paddle2, 41) << "the first out-argument fills paddle2";
    EXPECT_EQ(paddleRig.paddle1, 42);

    // What the game does not write stays as it was.
    game.writePaddles = false;
    game.firstPaddle = 51;
    refreshPaddles();
    EXPECT_EQ(paddleRig.paddle2, 41);
    EXPECT_EQ(paddleRig.paddle1, 42);
}

// The two points are taken at offsets (-2, -0.09, 0) and (-2, 0.09, 0) on the given paddle, and
// 0.0900000036 is float 0.09 printed wide. They are stored as edgePointA and edgePointB and passed
// to pointDistance in that order, and the result is returned unchanged.
TEST_F(StrokeMechanicsTest, bladeEdgeGapMeasuresBothEdgePointsOfThePaddleItIsGiven) {
    game.bladeGap[32] = 0.05f;
    game.bladeHeight[32] = -0.4f;
    EXPECT_EQ(bladeEdgeGap(32), 0.05f);
    EXPECT_EQ(allCalls(),
              (std::vector<std::string>{
                  "worldPointOfOffset(32, -2, -0.0900000036, 0)",
                  "worldPointOfOffset(32, -2, 0.0900000036, 0)",
                  "pointDistance(3200, 0, -0.400000006, 3200, 0.0500000007, -0.400000006, 0)"}));
    EXPECT_EQ(paddleRig.edgePointA.x, 3200.0f);
    EXPECT_EQ(paddleRig.edgePointA.y, 0.0f);
    EXPECT_EQ(paddleRig.edgePointB.y, 0.05f);
    EXPECT_EQ(paddleRig.edgePointB.z, -0.4f);
}

// The gap is compared against 0.1 as a double. Float 0.1 is slightly above it and so is not
// square, while the next float down is square.
TEST_F(StrokeMechanicsTest, aBladeIsSquareOnlyBelowTheDoublePointOne) {
    const struct {
        float gap;
        bool square;
    } cases[] = {
        {0.1f, false},         // 0.10000000149 widened is above 0.1
        {below(0.1f), true},   // 0.099999994
        {above(0.1f), false},
        {0.0f, true},
        {0.18f, false},
    };
    for (const auto& c : cases) {
        game.bladeGap[31] = c.gap;
        EXPECT_EQ(bladeSquare(31), c.square) << "gap " << c.gap;
    }
}

// written says whether the water query fills in its out-height.
struct DepthCase {
    const char* name;
    float blade;
    float water;
    bool written;
    bool below;
};

// A blade is below only when its height is strictly less than the water height. When nothing is
// written, the out-height stays 0, so -0.1 counts as below while 0 and -0 do not. The water is
// asked for at the blade height plus 10, but it is compared with the blade itself. Blade 1 against
// water 5 is still below, even though the query is made at 11.
TEST_F(StrokeMechanicsTest, aBladeIsBelowOnlyStrictlyUnderTheReportedWater) {
    const DepthCase cases[] = {
        {"level with the water", 0.5f, 0.5f, true, false},
        {"just under", below(0.5f), 0.5f, true, true},
        {"under, but not once raised by 10", 1.0f, 5.0f, true, true},
        {"above", -0.4f, -0.5f, true, false},
        {"no height written, blade under 0", -0.1f, 99.0f, false, true},
        {"no height written, blade at 0", 0.0f, 99.0f, false, false},
        {"no height written, blade at -0", -0.0f, 99.0f, false, false},
        {"no height written, blade over 0", 0.1f, -99.0f, false, false},
    };
    paddleRig.paddle1 = 31;
    paddleRig.paddle2 = 32;
    for (const DepthCase& c : cases) {
        game.bladeHeight[31] = c.blade;
        game.waterHeight[31] = c.water;
        game.waterWritten = c.written;
        sim::clearTrace();
        EXPECT_EQ(bladeBelowSurface(Paddles::paddle1), c.below) << c.name;
        ASSERT_EQ(allCalls().size(), 2u) << c.name;
        EXPECT_EQ(allCalls()[0], "worldPointOfOffset(31, -2, 0, 0)") << c.name;
    }
    // The water is asked for 10 above the blade point itself.
    game.bladeHeight[32] = 0.5f;
    sim::clearTrace();
    bladeBelowSurface(Paddles::paddle2);
    EXPECT_EQ(allCalls(), (std::vector<std::string>{"worldPointOfOffset(32, -2, 0, 0)",
                                                     "waterSurfaceAt(3250, 0, 10.5, 1, &)"}));
}

// Both water queries run even when the first blade is already under. The queries are made 10 above
// each blade, so a blade at -0.5 asks at 9.5 and one at 0.5 asks at 10.5. The result is true when
// either blade is under.
TEST_F(StrokeMechanicsTest, bothPaddlesAlwaysMakesBothWaterQueriesAndEitherBladeCounts) {
    paddleRig.paddle1 = 31;
    paddleRig.paddle2 = 32;
    const struct {
        float firstBlade, secondBlade;
        const char *firstQuery, *secondQuery;
        bool below;
    } cases[] = {
        {-0.5f, 0.5f, "9.5", "10.5", true},
        {0.5f, -0.5f, "10.5", "9.5", true},
        {-0.5f, -0.5f, "9.5", "9.5", true},
        {0.5f, 0.5f, "10.5", "10.5", false},
    };
    for (const auto& c : cases) {
        game.bladeHeight[31] = c.firstBlade;
        game.bladeHeight[32] = c.secondBlade;
        sim::clearTrace();
        EXPECT_EQ(bladeBelowSurface(Paddles::bothPaddles), c.below);
        // Both blade points first, then both water queries.
        EXPECT_EQ(allCalls(), (std::vector<std::string>{
                                  "worldPointOfOffset(31, -2, 0, 0)", "worldPointOfOffset(32, -2, 0, 0)",
                                  "waterSurfaceAt(3150, 0, " + std::string(c.firstQuery) + ", 1, &)",
                                  "waterSurfaceAt(3250, 0, " + std::string(c.secondQuery) + ", 1, &)"}));
    }
}

// Each push first looks up the stored ped's vehicle and then pushes it: vehicle 23, not the
// player's boat 22. With two arguments there is one push that carries both values and 100 and 57
// further on. A third argument adds a second push, which carries that value in the first slot and
// 0 where the first push had 100 and 57. -0 is passed on as -0.
TEST_F(StrokeMechanicsTest, strokePushAsksForTheVehicleBeforeEachPush) {
    strokePush(-0.0f, 1.25f);
    EXPECT_EQ(allCalls(),
              (std::vector<std::string>{"vehicleOfPed(11)",
                                        "pushEntity(23, 0, -0, 1.25, 0, 0, 100, 0, 57, 1, 1, 1, 0, 0)"}));
    sim::clearTrace();
    strokePush(-0.5f, 0.0f, 0.75f);
    EXPECT_EQ(allCalls(),
              (std::vector<std::string>{"vehicleOfPed(11)",
                                        "pushEntity(23, 0, -0.5, 0, 0, 0, 100, 0, 57, 1, 1, 1, 0, 0)",
                                        "vehicleOfPed(11)",
                                        "pushEntity(23, 0, 0.75, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0)"}));
}

// 0 becomes -0, which compares equal to 0 but has its sign bit set, and -0 becomes +0.
TEST_F(StrokeMechanicsTest, negatedFlipsOnlyTheSignBit) {
    EXPECT_TRUE(std::signbit(negated(0.0f)) && negated(0.0f) == 0.0f);
    EXPECT_EQ(negated(-0.0f), 0.0f);
    EXPECT_FALSE(std::signbit(negated(-0.0f)));
    EXPECT_EQ(negated(1.5f), -1.5f);
    EXPECT_EQ(negated(-2.25f), 2.25f);
}

struct ArmCase {
    Side side;
    ArmWindow window;
    float distance;
    bool inside;
};

TEST_F(StrokeMechanicsTest, armPoseWaitReturnsAtOnceInsideItsWindowWithBoundsAsDoubles) {
    const ArmCase cases[] = {
        {Side::right, ArmWindow::band, 0.55f, true},  // 0.55000001 >= 0.55
        {Side::right, ArmWindow::band, below(0.55f), false},
        {Side::right, ArmWindow::band, 0.61f, false},  // 0.61000001 > 0.61
        {Side::right, ArmWindow::band, below(0.61f), true},
        {Side::left, ArmWindow::band, 0.58f, true},
        {Side::left, ArmWindow::band, 0.2f, false},
        {Side::right, ArmWindow::reach, 0.7f, false},  // 0.69999999 < 0.7
        {Side::right, ArmWindow::reach, above(0.7f), true},
        {Side::left, ArmWindow::reach, 5.0f, true},
        {Side::left, ArmWindow::reach, 0.58f, false},
    };
    for (const ArmCase& c : cases) {
        freshCase();
        game.armDistance = c.distance;
        std::size_t callsBeforeReturn = 0;
        bool reached = false;
        startOnMainScript([&] {
            reached = armPoseWait(c.side, c.window);
            // The trace size at return lets only the calls made before the return be compared.
            callsBeforeReturn = sim::trace().size();
        });
        sim::clearTrace();
        sim::runFrames(3);
        char distance[32];
        // %.9g prints a float with enough digits to match the formatter, for example 0.61000001.
        std::snprintf(distance, sizeof distance, "%.9g", static_cast<double>(c.distance));
        std::string label = std::string(c.side == Side::right ? "right" : "left") + " distance " + distance;
        // Outside its window, the wait has still not returned after three frames.
        EXPECT_EQ(returned(), c.inside) << label;
        if (!c.inside) continue;
        EXPECT_TRUE(reached) << label;
        // One measurement and no wait: side point, arm bone, their distance.
        const std::string x = c.side == Side::right ? "0.300000012" : "-0.300000012";
        const std::string bone = c.side == Side::right ? "340" : "213";
        std::vector<std::string> lines = allCalls();
        lines.resize(callsBeforeReturn);
        EXPECT_EQ(lines, (std::vector<std::string>{
                             "worldPointOfOffset(11, " + x + ", 0, 0)", "bonePosition(11, " + bone + ")",
                             "pointDistance(0, 0, 0, " + std::string(distance) + ", 0, 0, 0)"}))
            << label;
    }
}

// The loop measures, waits and then tests what it measured. A distance first inside in frame 4 is
// therefore acted on after frame 4's wait, and the return comes in frame 5.
TEST_F(StrokeMechanicsTest, armPoseWaitTestsTheDistanceMeasuredBeforeEachWait) {
    // Outside until frame 4, inside from frame 4 on: measured in 4, returned after its wait.
    game.armDistance = 0.3f;
    game.onFrame = [](harness::ScriptedGame& g, int frame) {
        g.armDistance = frame >= 4 ? 0.58f : 0.3f;
    };
    int returnedIn = -1;
    bool reached = false;
    startOnMainScript([&] {
        reached = armPoseWait(Side::right, ArmWindow::band);
        returnedIn = sim::frame();
    });
    sim::runFrames(8);
    EXPECT_TRUE(reached);
    // This is one frame after the first measurement that was inside the window.
    EXPECT_EQ(returnedIn, 5);
    std::vector<std::string> bones;
    for (const std::string& line : sim::traceLines({"bonePosition", "scriptWait"}))
        bones.push_back(line);
    // Frame 0 measures twice (the first test, then the loop's first measurement).
    EXPECT_EQ(bones, (std::vector<std::string>{
                         "0 0 bonePosition(11, 340)", "0 0 bonePosition(11, 340)",
                         "0 0 scriptWait(0)", "1 0 bonePosition(11, 340)", "1 0 scriptWait(0)",
                         "2 0 bonePosition(11, 340)", "2 0 scriptWait(0)",
                         "3 0 bonePosition(11, 340)", "3 0 scriptWait(0)",
                         "4 0 bonePosition(11, 340)", "4 0 scriptWait(0)",
                         // the body's own idle wait after the return
                         "5 0 scriptWait(0)", "6 0 scriptWait(0)", "7 0 scriptWait(0)"}));
}

// inBoat turns false at frame 6, and the wait returns false in that same frame.
TEST_F(StrokeMechanicsTest, armPoseWaitGivesUpWithinAFrameOfLeavingTheBoat) {
    game.armDistance = 0.3f;
    game.onFrame = [](harness::ScriptedGame& g, int frame) { g.inBoat = frame < 6; };
    int returnedIn = -1;
    bool reached = true;
    startOnMainScript([&] {
        reached = armPoseWait(Side::left, ArmWindow::reach);
        returnedIn = sim::frame();
    });
    sim::runFrames(10);
    EXPECT_FALSE(reached);
    EXPECT_EQ(returnedIn, 6);
}

// Time starts at 50000. At 4999 ms elapsed, in frame 3, the wait goes on; at 5001 ms, in frame 5,
// it returns false within that frame.
TEST_F(StrokeMechanicsTest, armPoseWaitGivesUpAfter5000MsOfGameTime) {
    // Game time jumps, frames do not: the bound is on game time.
    game.overrideTime = true;
    game.timeMs = 50000;
    game.armDistance = 0.3f;
    game.onFrame = [](harness::ScriptedGame& g, int frame) {
        if (frame == 3) g.timeMs = 50000 + 4999;
        if (frame == 5) g.timeMs = 50000 + 5001;
    };
    int returnedIn = -1;
    bool reached = true;
    startOnMainScript([&] {
        reached = armPoseWait(Side::right, ArmWindow::reach);
        returnedIn = sim::frame();
    });
    sim::runFrames(8);
    EXPECT_FALSE(reached);
    EXPECT_EQ(returnedIn, 5);
}

// The boat (22) gets the clip at speed 2, and the ped gets it at 1.8 and -1.8 with 1500;
// 1.79999995 is float 1.8 printed wide. After scriptWait(100), the boat is looked up again and the
// clip is ended on the boat first and then on the ped. Frame 7 is at 112 ms, while frame 6 is at
// only 96 ms.
TEST_F(StrokeMechanicsTest, finishManeuverPlaysTheClosingClipOnBoatAndPedFor100Ms) {
    game.clipFrames = 1;  // the clip's own length does not matter
    startOnMainScript([] { finishManeuver("brake_right", 2.0f); });
    sim::clearTrace();
    sim::runFrames(10);
    const std::vector<std::string> lines =
        sim::traceLines({"localPlayerBoat", "startEntityAnim", "startPedAnim", "endEntityAnim",
                         "scriptWait"});
    // 16 ms frames from 100000: the first frame at or after 100100 is frame 7.
    const std::vector<std::string> expected = {
        "0 0 localPlayerBoat()",
        "0 0 startEntityAnim(22, \"brake_right\", " + boatDict + ", 2, 1, 0, 0, 0, 0)",
        "0 0 startPedAnim(11, " + pedDict +
            ", \"brake_right\", 1.79999995, -1.79999995, 1500, 0, 0, 0, 0, 0, 0, 0)",
        "0 0 scriptWait(100)",
        "7 0 localPlayerBoat()",
        "7 0 endEntityAnim(22, " + boatDict + ", \"brake_right\", 1)",
        "7 0 endEntityAnim(11, " + pedDict + ", \"brake_right\", 1)",
        "7 0 scriptWait(0)",
        "8 0 scriptWait(0)",
        "9 0 scriptWait(0)"};
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(sim::traceLines().size(), expected.size()) << "nothing else is called";
}

}  // namespace
