// Tests of the boat control loop on the stand-in hook: whole passes as traces, the gates, the
// seat-settling wait, which controls are suppressed, and which maneuver the held controls pick.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "plugin/plugin.h"
#include "rowingFixture.h"

namespace {

using rowingTest::RowingTest;

class BoatControlLoopTest : public RowingTest {
protected:
    // The base SetUp runs first so that the vehicle number set after it is not reset; the player's
    // boat shows as 22 in the traces and the ped as 11.
    void SetUp() override {
        RowingTest::SetUp();
        // The ped's vehicle and the player's boat differ, so each query shows which was asked.
        game.vehicle = 23;
    }

    // A new case in a loop: a fresh game as well as a fresh hook.
    void freshCase() {
        // The game is reset before SetUp runs, because SetUp writes game.vehicle. Doing it the
        // other way round would drop the vehicle number, while held controls, models and onFrame
        // from the previous case would carry over.
        game = harness::ScriptedGame{};
        SetUp();
    }

    // The script starts with a null handle, and nothing runs until sim::runFrames advances frames.
    void startLoop() { scriptRegister(nullptr, mainScript); }

    // Every call of one frame, formatted.
    static std::vector<std::string> frameCalls(int frame) {
        // Trace entries whose call has a negative script index are left out, so only the calls
        // made by the registered script are compared.
        std::vector<std::string> lines;
        for (const sim::TraceEntry& entry : sim::trace())
            if (entry.frame == frame && entry.call.script >= 0)
                lines.push_back(sim::formatCall(entry.call));
        return lines;
    }

    // The names given to controlHeld and suppressControl in a frame, marked "held?" or "off".
    static std::vector<std::string> controlCalls(int frame) {
        std::vector<std::string> lines;
        for (const sim::TraceEntry& entry : sim::trace()) {
            // Only the three kinds of call that the suppression and selection tests care about are
            // kept; calls of every other kind in the frame are skipped.
            if (entry.frame != frame || entry.call.script < 0) continue;
            std::string name = entry.call.name;
            std::string control = sim::formatCall(entry.call);
            // The offsets cut the fixed text around the control name. "controlHeld(0, " is 15
            // characters and ")" is 1, so "controlHeld(0, INPUT_JUMP)" gives "INPUT_JUMP".
            // "suppressControl(0, " is 19 characters and ", 0)" is 4, so the second branch keeps
            // only the name too. A pedSpeed call becomes "speed" whatever its arguments.
            if (name == "controlHeld")
                lines.push_back("held? " + control.substr(15, control.size() - 16));
            else if (name == "suppressControl")
                lines.push_back("off " + control.substr(19, control.size() - 23));
            else if (name == "pedSpeed")
                lines.push_back("speed");
        }
        return lines;
    }

    // The first ped clip any maneuver started, with its numbers, or "none".
    static std::string firstPedClip() {
        // The search covers the whole trace across every frame, not just one frame. So it finds
        // the first clip started anywhere in the run.
        for (const sim::TraceEntry& entry : sim::trace())
            if (std::string(entry.call.name) == "startPedAnim") {
                // The search finds the quote, comma, space, quote that closes the dictionary and
                // opens the clip. Adding 3 keeps the clip's opening quote, so the result begins
                // "\"scull_right\", 1.79999995, ...".
                std::string line = sim::formatCall(entry.call);
                // Drop the ped and the dictionary: "clip", numbers.
                return line.substr(line.find("\", \"") + 3);
            }
        return "none";
    }
};

// One full pass with the seat settled, both gates false and nothing held. The backing pair is
// tested and then suppressed because neither is held, five controls are always suppressed, and the
// seven selection tests run in order before the frame wait. Each control name is hashed again just
// before its use. The first six entries are the gates and the pass's entry tests.
const std::vector<std::string> settledIdlePass = {
    "localPlayerPed()",
    "pedIsInBoat(11)",
    "vehicleOfPed(11)",
    "vehicleHasModel(23, 0x9fd6ba58)",
    "pedStateGate(11)",
    "pedVehicleGate(11, 23)",
    "pedIsInBoat(11)",
    "nameHash(\"INPUT_VEH_MOVE_DOWN_ONLY\")",
    "controlHeld(0, INPUT_VEH_MOVE_DOWN_ONLY)",
    "nameHash(\"INPUT_VEH_BOAT_BRAKE\")",
    "controlHeld(0, INPUT_VEH_BOAT_BRAKE)",
    "nameHash(\"INPUT_VEH_MOVE_UD\")",
    "suppressControl(0, INPUT_VEH_MOVE_UD, 0)",
    "nameHash(\"INPUT_VEH_BOAT_BRAKE\")",
    "suppressControl(0, INPUT_VEH_BOAT_BRAKE, 0)",
    "nameHash(\"INPUT_VEH_MOVE_UP_ONLY\")",
    "suppressControl(0, INPUT_VEH_MOVE_UP_ONLY, 0)",
    "nameHash(\"INPUT_VEH_BOAT_ACCELERATE\")",
    "suppressControl(0, INPUT_VEH_BOAT_ACCELERATE, 0)",
    "nameHash(\"INPUT_VEH_BOAT_TURN_LR\")",
    "suppressControl(0, INPUT_VEH_BOAT_TURN_LR, 0)",
    "nameHash(\"INPUT_VEH_MOVE_LEFT_ONLY\")",
    "suppressControl(0, INPUT_VEH_MOVE_LEFT_ONLY, 0)",
    "nameHash(\"INPUT_VEH_MOVE_RIGHT_ONLY\")",
    "suppressControl(0, INPUT_VEH_MOVE_RIGHT_ONLY, 0)",
    "nameHash(\"INPUT_JUMP\")",
    "controlHeld(0, INPUT_JUMP)",
    "nameHash(\"INPUT_VEH_BOAT_ACCELERATE\")",
    "controlHeld(0, INPUT_VEH_BOAT_ACCELERATE)",
    "nameHash(\"INPUT_VEH_MOVE_UP_ONLY\")",
    "controlHeld(0, INPUT_VEH_MOVE_UP_ONLY)",
    "nameHash(\"INPUT_VEH_MOVE_DOWN_ONLY\")",
    "controlHeld(0, INPUT_VEH_MOVE_DOWN_ONLY)",
    "nameHash(\"INPUT_VEH_BOAT_BRAKE\")",
    "controlHeld(0, INPUT_VEH_BOAT_BRAKE)",
    "nameHash(\"INPUT_VEH_BOAT_TURN_RIGHT_ONLY\")",
    "controlHeld(0, INPUT_VEH_BOAT_TURN_RIGHT_ONLY)",
    "nameHash(\"INPUT_VEH_BOAT_TURN_LEFT_ONLY\")",
    "controlHeld(0, INPUT_VEH_BOAT_TURN_LEFT_ONLY)",
    "scriptWait(0)",
};

// Comparing two consecutive frames with the same list shows that the second pass repeats the first
// call for call.
TEST_F(BoatControlLoopTest, aSettledPassWithNothingHeldSuppressesAndSelectsNothing) {
    seatSettled = true;
    startLoop();
    sim::runFrames(2);
    EXPECT_EQ(frameCalls(0), settledIdlePass);
    EXPECT_EQ(frameCalls(1), settledIdlePass) << "nothing is kept between passes";
}

// Each field is copied into the scripted game before the loop starts, and pass is the expected
// trace of the third frame. model is the value that vehicleHasModel compares against.
struct GateCase {
    const char* name;
    bool inBoat;
    uint32_t model;
    bool stateGate;
    bool vehicleGate;
    bool wreckedSinkingOff;
    std::vector<std::string> pass;
};

// The three model tests run in the order shown, and the pass stops asking once one model matches.
// The sinking switch-off comes right after the boat test and before the model tests, and only when
// the ped is in a boat. In the "out of any boat" row it is enabled, yet the pass shows no sinking
// calls.
TEST_F(BoatControlLoopTest, aPassEndsAtItsFirstClosedGateWithoutSuppressing) {
    const std::vector<std::string> modelTests = {"vehicleOfPed(11)",
                                                 "vehicleHasModel(23, 0x9fd6ba58)",
                                                 "vehicleHasModel(23, 0xe84e6b74)",
                                                 "vehicleHasModel(23, 0xf097bc6c)"};
    // The lambda joins trace fragments into one expected pass.
    auto pass = [](std::vector<std::vector<std::string>> parts) {
        std::vector<std::string> lines;
        for (auto& part : parts) lines.insert(lines.end(), part.begin(), part.end());
        return lines;
    };
    const std::vector<std::string> start = {"localPlayerPed()", "pedIsInBoat(11)"};
    const std::vector<std::string> sinking = {"localPlayerBoat()", "setWreckedSinking(22, 0)"};
    const std::vector<std::string> wait = {"scriptWait(0)"};
    // In the state-gate row the model matches the second test, so the third model is never asked
    // about. In the vehicle-gate row the model matches only the third test, and the state gate
    // stays open.
    const GateCase cases[] = {
        {"out of any boat", false, 0x9FD6BA58u, false, false, true, pass({start, wait})},
        {"another model", true, 0x12345678u, false, false, false, pass({start, modelTests, wait})},
        {"another model, sinking switched off", true, 0x12345678u, false, false, true,
         pass({start, sinking, modelTests, wait})},
        {"state gate", true, 0xE84E6B74u, true, false, false,
         pass({start,
               {"vehicleOfPed(11)", "vehicleHasModel(23, 0x9fd6ba58)",
                "vehicleHasModel(23, 0xe84e6b74)", "pedStateGate(11)"},
               wait})},
        {"vehicle gate, sinking switched off", true, 0xF097BC6Cu, false, true, true,
         pass({start, sinking, modelTests, {"pedStateGate(11)", "pedVehicleGate(11, 23)"}, wait})},
    };
    for (const GateCase& c : cases) {
        freshCase();
        seatSettled = true;
        game.inBoat = c.inBoat;
        game.model = c.model;
        game.stateGate = c.stateGate;
        game.vehicleGate = c.vehicleGate;
        rowingSettings.disableWreckedSinking = c.wreckedSinkingOff;
        startLoop();
        sim::runFrames(3);
        EXPECT_EQ(frameCalls(2), c.pass) << c.name;
        // Only leaving every boat forgets the seat; then the next boarding settles again.
        game.inBoat = true;
        game.model = 0x9FD6BA58u;
        game.stateGate = game.vehicleGate = false;
        sim::clearTrace();
        sim::runFrames(1);
        bool settles = !sim::traceLines({"entityPosition"}).empty();
        EXPECT_EQ(settles, !c.inBoat) << c.name;
    }
}

TEST_F(BoatControlLoopTest, theSeatSettlesOnceWithPositionsTakenBeforeEachWait) {
    // The ped slides in: 0.3 from the vehicle's origin, then 0.2, then exactly 0.1f (still too
    // far: it widens to more than 0.1), then the next float below it.
    const float distances[] = {0.3f, 0.2f, 0.1f, std::nextafter(0.1f, 0.0f)};
    // The index is clamped at 3, so from frame 3 onward the distance stays one float below 0.1.
    game.onFrame = [&](harness::ScriptedGame& g, int frame) {
        g.seatDistance = distances[std::min(frame, 3)];
    };
    startLoop();
    sim::runFrames(130);

    const std::string measure[] = {"entityPosition(11, 0, 1)", "vehicleOfPed(11)",
                                   "entityPosition(23, 0, 1)"};
    auto measured = [&](const char* d) {
        return "pointDistance(0, 0, 0, " + std::string(d) + ", 0, 0, 0)";
    };
    const std::vector<std::string> gates = {"localPlayerPed()",    "pedIsInBoat(11)",
                                            "vehicleOfPed(11)",    "vehicleHasModel(23, 0x9fd6ba58)",
                                            "pedStateGate(11)",    "pedVehicleGate(11, 23)"};
    // Frame 0 measures twice. The first measurement feeds the distance at once (0.3). The second
    // is taken after the in-boat check and just before the wait, and the next frame computes its
    // distance from it.
    std::vector<std::string> frame0 = gates;
    frame0.insert(frame0.end(), std::begin(measure), std::end(measure));
    frame0.push_back(measured("0.300000012"));
    frame0.push_back("pedIsInBoat(11)");
    frame0.insert(frame0.end(), std::begin(measure), std::end(measure));
    frame0.push_back("scriptWait(0)");
    EXPECT_EQ(frameCalls(0), frame0);

    // Each frame computes the distance of the positions taken in the frame before.
    auto waitFrame = [&](const char* d) {
        std::vector<std::string> lines = {measured(d), "pedIsInBoat(11)"};
        lines.insert(lines.end(), std::begin(measure), std::end(measure));
        lines.push_back("scriptWait(0)");
        return lines;
    };
    EXPECT_EQ(frameCalls(1), waitFrame("0.300000012"));
    EXPECT_EQ(frameCalls(2), waitFrame("0.200000003"));
    EXPECT_EQ(frameCalls(3), waitFrame("0.100000001"));
    // The positions from frame 3 give 0.099999994, which is below the threshold. So frame 4 skips
    // the in-boat check and the new measurement and waits 2000 ms.
    EXPECT_EQ(frameCalls(4), (std::vector<std::string>{measured("0.099999994"), "scriptWait(2000)"}));
    // 2000 ms at 16 ms a frame: frame 4 + 125. The pass then goes on from its step 9.
    for (int frame = 5; frame < 129; ++frame) EXPECT_TRUE(frameCalls(frame).empty()) << frame;
    // The first six entries of the idle pass are the player, boat, vehicle, model and two gate
    // queries. After the settling wait the pass resumes at the second pedIsInBoat.
    std::vector<std::string> resumed(settledIdlePass.begin() + 6, settledIdlePass.end());
    EXPECT_EQ(frameCalls(129), resumed);
}

TEST_F(BoatControlLoopTest, leavingDuringTheSettlingWaitStillPausesAndTheNextPassForgetsTheSeat) {
    game.seatDistance = 0.6f;
    game.onFrame = [](harness::ScriptedGame& g, int frame) {
        // The ped is in the boat for frames 0 to 2 and again from frame 140 onward. The distance
        // of 0.6 keeps the settling wait going until the ped leaves.
        g.inBoat = frame < 3 || frame >= 140;
        if (frame >= 140) g.seatDistance = 0.0f;
    };
    startLoop();
    sim::runFrames(3);
    EXPECT_EQ(frameCalls(2).back(), "scriptWait(0)") << "still waiting to settle";
    sim::runFrames(1);
    // In frame 3 the distance is still too large, but pedIsInBoat now fails. The settling loop
    // ends, and the 2000 ms pause is made anyway.
    EXPECT_EQ(frameCalls(3), (std::vector<std::string>{"pointDistance(0, 0, 0, 0.600000024, 0, 0, 0)",
                                                       "pedIsInBoat(11)", "scriptWait(2000)"}));
    EXPECT_TRUE(seatSettled) << "set however the wait ended";
    sim::runFrames(130);
    // Frame 3 + 125: step 9 finds the ped out and ends the pass; the next pass forgets the seat.
    EXPECT_EQ(frameCalls(128), (std::vector<std::string>{"pedIsInBoat(11)", "scriptWait(0)"}));
    EXPECT_EQ(frameCalls(129), (std::vector<std::string>{"localPlayerPed()", "pedIsInBoat(11)",
                                                         "scriptWait(0)"}));
    EXPECT_FALSE(seatSettled);
    // Together with the earlier 134 frames this makes 145, so frame 140, when the ped boards
    // again, has run.
    sim::runFrames(11);
    // Back in the boat at 140: the settling runs again, and settles at once.
    std::vector<std::string> again = frameCalls(140);
    ASSERT_GE(again.size(), 2u);
    // A distance of zero settles on the first measurement, so the pass goes straight to the 2000
    // ms pause.
    EXPECT_EQ(again[again.size() - 2], "pointDistance(0, 0, 0, 0, 0, 0, 0)");
    EXPECT_EQ(again.back(), "scriptWait(2000)");
}

// held is the set of controls reported as held, and calls is the expected control sequence of
// frame 0 up to its last suppression.
struct SuppressionCase {
    std::set<std::string> held;
    std::vector<std::string> calls;
};

// The five controls in always are suppressed whatever is held. The pair INPUT_VEH_MOVE_UD and
// INPUT_VEH_BOAT_BRAKE is suppressed only when neither the down control nor the brake is held. The
// second row shows that holding the controls being suppressed does not change the result.
TEST_F(BoatControlLoopTest, theBackingPairStaysWithTheGameWhileABackingControlIsHeld) {
    const std::vector<std::string> always = {
        "off INPUT_VEH_MOVE_UP_ONLY", "off INPUT_VEH_BOAT_ACCELERATE", "off INPUT_VEH_BOAT_TURN_LR",
        "off INPUT_VEH_MOVE_LEFT_ONLY", "off INPUT_VEH_MOVE_RIGHT_ONLY"};
    auto with = [&](std::vector<std::string> first) {
        first.insert(first.end(), always.begin(), always.end());
        return first;
    };
    const SuppressionCase cases[] = {
        {{},
         with({"held? INPUT_VEH_MOVE_DOWN_ONLY", "held? INPUT_VEH_BOAT_BRAKE",
               "off INPUT_VEH_MOVE_UD", "off INPUT_VEH_BOAT_BRAKE"})},
        {{"INPUT_VEH_MOVE_UP_ONLY", "INPUT_VEH_BOAT_ACCELERATE", "INPUT_VEH_MOVE_UD",
          "INPUT_VEH_MOVE_LEFT_ONLY"},
         with({"held? INPUT_VEH_MOVE_DOWN_ONLY", "held? INPUT_VEH_BOAT_BRAKE",
               "off INPUT_VEH_MOVE_UD", "off INPUT_VEH_BOAT_BRAKE"})},
        // the brake is not asked when the down control is held
        {{"INPUT_VEH_MOVE_DOWN_ONLY"}, with({"held? INPUT_VEH_MOVE_DOWN_ONLY"})},
        {{"INPUT_VEH_MOVE_DOWN_ONLY", "INPUT_VEH_BOAT_BRAKE"}, with({"held? INPUT_VEH_MOVE_DOWN_ONLY"})},
        {{"INPUT_VEH_BOAT_BRAKE"},
         with({"held? INPUT_VEH_MOVE_DOWN_ONLY", "held? INPUT_VEH_BOAT_BRAKE"})},
    };
    for (const SuppressionCase& c : cases) {
        freshCase();
        seatSettled = true;
        game.held = c.held;
        startLoop();
        sim::runFrames(1);
        std::vector<std::string> calls = controlCalls(0);
        // Up to the last suppression; the selection follows.
        std::size_t last = 0;
        for (std::size_t i = 0; i < calls.size(); ++i)
            if (calls[i].rfind("off ", 0) == 0) last = i + 1;
        calls.resize(last);
        EXPECT_EQ(calls, c.calls) << c.held.size() << " held";
    }
}

// pedSpeed is the value pedSpeed returns. It is asked only after the jump or the accelerate
// control is found held.
struct SelectionCase {
    const char* name;
    std::set<std::string> held;
    float pedSpeed;
    // The selection's own tests, in order, as far as they go.
    std::vector<std::string> tests;
    // The first clip the chosen maneuver starts on the ped.
    std::string clip;
};

const char* const steerRight = "INPUT_VEH_MOVE_RIGHT_ONLY";  // held in every row, see below

TEST_F(BoatControlLoopTest, theFirstRowWhoseConditionHoldsPicksTheManeuver) {
    // "fast" is the next float above 5, so it tests the strict bound. A speed of exactly 5.0 fails
    // the jump and accelerate rows.
    const float fast = std::nextafter(5.0f, 6.0f);
    const std::string fastRight = "\"steer_right_fast\", 1.60000002, -1.79999995, -1, 1,";
    const std::string cruiseRight = "\"steer_right_fast_cruise\", 1.60000002, -1.79999995, -1, 1,";
    const std::string forwardRight = "\"steer_right_cruise\", 1.60000002, -1.79999995, -1, 1,";
    // The forward row and the down and brake rows start the same clip. The backing start differs
    // in its first number and in 1500 in place of -1.
    const std::string backRight = "\"steer_right_cruise\", 1.79999995, -1.79999995, 1500, 1,";
    const std::string scullRight = "\"scull_right\", 1.79999995, -1.79999995, -1, 1,";
    const std::string scullLeft = "\"scull_left\", 1.79999995, -1.79999995, -1, 1,";
    const std::string J = "held? INPUT_JUMP", A = "held? INPUT_VEH_BOAT_ACCELERATE",
                      U = "held? INPUT_VEH_MOVE_UP_ONLY", D = "held? INPUT_VEH_MOVE_DOWN_ONLY",
                      B = "held? INPUT_VEH_BOAT_BRAKE", R = "held? INPUT_VEH_BOAT_TURN_RIGHT_ONLY",
                      L = "held? INPUT_VEH_BOAT_TURN_LEFT_ONLY", S = "speed";
    // "INPUT_VEH_MOVE_RIGHT_ONLY" is held throughout: no row tests it, and it makes every
    // maneuver start a clip of its own, so the clip names the maneuver.
    const SelectionCase cases[] = {
        {"nothing", {}, 9.0f, {J, A, U, D, B, R, L}, "none"},
        {"jump above 5", {"INPUT_JUMP"}, fast, {J, S}, fastRight},
        {"jump at 5 exactly goes down the table", {"INPUT_JUMP", "INPUT_VEH_MOVE_UP_ONLY"}, 5.0f,
         {J, S, A, U}, forwardRight},
        {"jump and accelerate above 5", {"INPUT_JUMP", "INPUT_VEH_BOAT_ACCELERATE"}, fast, {J, S},
         fastRight},
        {"accelerate above 5", {"INPUT_VEH_BOAT_ACCELERATE"}, fast, {J, A, S}, cruiseRight},
        {"accelerate at 5", {"INPUT_VEH_BOAT_ACCELERATE"}, 5.0f, {J, A, S, U, D, B, R, L}, "none"},
        {"forward", {"INPUT_VEH_MOVE_UP_ONLY"}, 0.0f, {J, A, U}, forwardRight},
        {"forward and down", {"INPUT_VEH_MOVE_UP_ONLY", "INPUT_VEH_MOVE_DOWN_ONLY"}, 0.0f,
         {J, A, U}, forwardRight},
        {"down", {"INPUT_VEH_MOVE_DOWN_ONLY"}, 0.0f, {J, A, U, D}, backRight},
        {"brake", {"INPUT_VEH_BOAT_BRAKE"}, 0.0f, {J, A, U, D, B}, backRight},
        {"both turns", {"INPUT_VEH_BOAT_TURN_RIGHT_ONLY", "INPUT_VEH_BOAT_TURN_LEFT_ONLY"}, 0.0f,
         {J, A, U, D, B, R, A}, scullRight},
        {"turn left", {"INPUT_VEH_BOAT_TURN_LEFT_ONLY"}, 0.0f, {J, A, U, D, B, R, L, A}, scullLeft},
        {"turn right with accelerate at 5",
         {"INPUT_VEH_BOAT_TURN_RIGHT_ONLY", "INPUT_VEH_BOAT_ACCELERATE"},
         5.0f,
         {J, A, S, U, D, B, R, A, L},
         "none"},
        {"turn left with accelerate below 5",
         {"INPUT_VEH_BOAT_TURN_LEFT_ONLY", "INPUT_VEH_BOAT_ACCELERATE"},
         1.0f,
         {J, A, S, U, D, B, R, L, A},
         "none"},
    };
    for (const SelectionCase& c : cases) {
        freshCase();
        seatSettled = true;
        game.held = c.held;
        game.held.insert(steerRight);
        game.pedSpeed = c.pedSpeed;
        startLoop();
        // Three frames give a chosen maneuver time to start its clip. When nothing is chosen,
        // frame 1 must begin a new pass.
        sim::runFrames(3);

        std::vector<std::string> calls = controlCalls(0);
        std::size_t firstTest = 0;
        for (std::size_t i = 0; i < calls.size(); ++i)
            if (calls[i].rfind("off ", 0) == 0) firstTest = i + 1;
        // The selection tests are whatever follows the last suppression in frame 0.
        std::vector<std::string> tests(calls.begin() + static_cast<long>(firstTest), calls.end());
        // What the chosen maneuver tests afterwards is its own business.
        if (c.clip != "none" && tests.size() > c.tests.size()) tests.resize(c.tests.size());
        EXPECT_EQ(tests, c.tests) << c.name;
        std::string clip = firstPedClip();
        if (c.clip == "none") {
            EXPECT_EQ(clip, "none") << c.name;
            EXPECT_EQ(frameCalls(1).front(), "localPlayerPed()") << "no maneuver holds the loop";
        } else {
            // Only the start of the clip line is compared, because the trace goes on past the
            // numbers listed.
            EXPECT_EQ(clip.substr(0, c.clip.size()), c.clip) << c.name;
        }
    }
}

}  // namespace
