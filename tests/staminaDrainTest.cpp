// Tests of the stamina script on the stand-in hook: its gates, its suppression, flag 139 for
// the six fast and cruise clips, and when and how much stamina the drain takes.
#include <climits>
#include <set>
#include <string>
#include <vector>

#include "plugin/plugin.h"
#include "rowingFixture.h"

namespace {

using rowingTest::RowingTest;

class StaminaDrainTest : public RowingTest {
protected:
    // The two drain settings differ, so the trace shows which one a drain used: a fast clip gives
    // adjustPedStamina(11, -0.25) and a cruise clip gives -0.125.
    void SetUp() override {
        RowingTest::SetUp();
        // The ped's vehicle is not the player's boat: the stamina loop asks for the boat.
        game.vehicle = 23;
        // The rig's ped is taken from the game, so the script's calls name the same ped the game
        // answers for.
        paddleRig.ped = game.ped;
        rowingSettings.veryFastStaminaDrain = 0.25f;
        rowingSettings.mediumStaminaDrain = 0.125f;
    }

    // A new case in a loop: a fresh game as well as a fresh hook.
    void freshCase() {
        // The game must be reset before SetUp runs, because SetUp writes its overrides into the
        // game. Without the reset, held controls, a time override or an onFrame hook from one case
        // would still be there in the next.
        game = harness::ScriptedGame{};
        SetUp();
    }

    // The script does nothing until sim::runFrames drives frames, so a case can change the game
    // between this call and the run.
    void startStamina() { scriptRegisterAdditionalThread(nullptr, staminaScript); }

    // Trace entries with a negative script index are dropped, so only calls made from a script are
    // kept. With an empty filter every call of the frame is kept; otherwise a call is kept when
    // its name matches any listed name. The trace order is kept.
    static std::vector<std::string> frameCalls(int frame, const std::vector<std::string>& only = {}) {
        std::vector<std::string> lines;
        for (const sim::TraceEntry& entry : sim::trace()) {
            if (entry.frame != frame || entry.call.script < 0) continue;
            bool wanted = only.empty();
            for (const std::string& name : only) wanted = wanted || name == entry.call.name;
            if (wanted) lines.push_back(sim::formatCall(entry.call));
        }
        return lines;
    }
};

// Concatenates the parts in order, so an expected trace can be built from the reusable pieces
// below.
std::vector<std::string> join(std::vector<std::vector<std::string>> parts) {
    std::vector<std::string> lines;
    for (auto& part : parts) lines.insert(lines.end(), part.begin(), part.end());
    return lines;
}

// The expected pair for one control test: the name is hashed first, then controlHeld is asked on
// pad 0.
std::vector<std::string> testHeld(const char* name) {
    return {"nameHash(\"" + std::string(name) + "\")", "controlHeld(0, " + std::string(name) + ")"};
}

// The expected pair for suppressing one control on pad 0.
std::vector<std::string> suppress(const char* name) {
    return {"nameHash(\"" + std::string(name) + "\")",
            "suppressControl(0, " + std::string(name) + ", 0)"};
}

// The five controls suppressed on every open pass, in this order. MOVE_UD and BOAT_BRAKE are
// suppressed before these only when neither down nor brake is held.
const std::vector<std::string> alwaysSuppressed =
    join({suppress("INPUT_VEH_MOVE_UP_ONLY"), suppress("INPUT_VEH_BOAT_ACCELERATE"),
          suppress("INPUT_VEH_BOAT_TURN_LR"), suppress("INPUT_VEH_MOVE_LEFT_ONLY"),
          suppress("INPUT_VEH_MOVE_RIGHT_ONLY")});

// The order in which the script tests the clips. clipTests(n) expects the first n of them, because
// the search stops at the first clip that is playing.
const char* const sixClips[] = {"row_fast_cruise", "steer_left_fast_cruise",
                                "steer_right_fast_cruise", "row_fast",
                                "steer_left_fast", "steer_right_fast"};

// count must be 0 to 6, since it indexes sixClips. Each test asks whether ped 11 plays the clip
// from the male base dictionary.
std::vector<std::string> clipTests(int count) {
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i)
        lines.push_back("entityAnimActive(11, \"veh_boat_paddle@rowboat@centre@in_seat@male@base\", \"" +
                        std::string(sixClips[i]) + "\", 1)");
    return lines;
}

// A gate case gives the ped stored in the rig, what the game reports for the boat, the two gates
// and the held controls, and then the exact calls expected in frame 1.
struct GateCase {
    const char* name;
    int32_t ped;
    bool inBoat;
    uint32_t model;
    bool stateGate;
    bool vehicleGate;
    std::set<std::string> held;
    std::vector<std::string> pass;
};

// Every pass first raises flag 364 on the stored ped, even on ped 0, and then asks whether the ped
// is in a boat. The three model hashes are tried in order and the search stops at the first match.
// A true state gate or a true vehicle gate ends the pass at once. The vehicle gate is asked with
// the player's boat 22, not the ped's vehicle 23.
TEST_F(StaminaDrainTest, everyPassRaisesFlag364AndOnlyAnOpenSupportedBoatGetsSuppression) {
    const std::vector<std::string> boat1 = {"localPlayerBoat()", "vehicleHasModel(22, 0x9fd6ba58)"};
    const std::vector<std::string> boat2 = {"localPlayerBoat()", "vehicleHasModel(22, 0xe84e6b74)"};
    const std::vector<std::string> boat3 = {"localPlayerBoat()", "vehicleHasModel(22, 0xf097bc6c)"};
    const std::vector<std::string> gates = {"pedStateGate(11)", "localPlayerBoat()",
                                            "pedVehicleGate(11, 22)"};
    const std::vector<std::string> end = {"scriptWait(0)"};
    // When no clip is playing, all six clip tests run, and then game time is read for the timer
    // check before the pass waits.
    const std::vector<std::string> checkClipsAndTime = join({clipTests(6), {"gameTimeMs()"}, end});
    const GateCase cases[] = {
        {"out of any boat", 11, false, 0x9FD6BA58u, false, false, {},
         {"raisePedFlag(11, 364, 1)", "pedIsInBoat(11)", "scriptWait(0)"}},
        {"no ped stored yet", 0, false, 0x9FD6BA58u, false, false, {},
         {"raisePedFlag(0, 364, 1)", "pedIsInBoat(0)", "scriptWait(0)"}},
        {"another model", 11, true, 0x12345678u, false, false, {},
         join({{"raisePedFlag(11, 364, 1)", "pedIsInBoat(11)"}, boat1, boat2, boat3, end})},
        {"state gate", 11, true, 0xE84E6B74u, true, false, {},
         join({{"raisePedFlag(11, 364, 1)", "pedIsInBoat(11)"}, boat1, boat2, {"pedStateGate(11)"},
               end})},
        {"vehicle gate", 11, true, 0xF097BC6Cu, false, true, {},
         join({{"raisePedFlag(11, 364, 1)", "pedIsInBoat(11)"}, boat1, boat2, boat3, gates, end})},
        {"open, nothing held", 11, true, 0x9FD6BA58u, false, false, {},
         join({{"raisePedFlag(11, 364, 1)", "pedIsInBoat(11)"}, boat1, gates,
               testHeld("INPUT_VEH_MOVE_DOWN_ONLY"), testHeld("INPUT_VEH_BOAT_BRAKE"),
               suppress("INPUT_VEH_MOVE_UD"), suppress("INPUT_VEH_BOAT_BRAKE"), alwaysSuppressed,
               checkClipsAndTime})},
        {"open, down held", 11, true, 0x9FD6BA58u, false, false, {"INPUT_VEH_MOVE_DOWN_ONLY"},
         join({{"raisePedFlag(11, 364, 1)", "pedIsInBoat(11)"}, boat1, gates,
               testHeld("INPUT_VEH_MOVE_DOWN_ONLY"), alwaysSuppressed, checkClipsAndTime})},
        {"open, brake held", 11, true, 0x9FD6BA58u, false, false, {"INPUT_VEH_BOAT_BRAKE"},
         join({{"raisePedFlag(11, 364, 1)", "pedIsInBoat(11)"}, boat1, gates,
               testHeld("INPUT_VEH_MOVE_DOWN_ONLY"), testHeld("INPUT_VEH_BOAT_BRAKE"),
               alwaysSuppressed, checkClipsAndTime})},
    };
    // Frame 1 is checked because frame 0 also holds the timer's start.
    for (const GateCase& c : cases) {
        freshCase();
        paddleRig.ped = c.ped;
        game.inBoat = c.inBoat;
        game.model = c.model;
        game.stateGate = c.stateGate;
        game.vehicleGate = c.vehicleGate;
        game.held = c.held;
        startStamina();
        sim::runFrames(2);
        EXPECT_EQ(frameCalls(1), c.pass) << c.name;
        EXPECT_EQ(frameCalls(0).front(), "gameTimeMs()") << "the timer starts with the script";
    }
}

// testsUntilFound is the clip's position in sixClips. For example, row_fast is fourth, so four
// entityAnimActive tests come before raisePedFlag(11, 139, 1). Plain and cruise-only clips, such
// as row_cruise, get all six tests and no flag.
TEST_F(StaminaDrainTest, flag139IsRaisedOnlyForTheSixFastAndCruiseClips) {
    const struct {
        const char* clip;
        int testsUntilFound;  // 0: not one of the six
    } cases[] = {
        {"row_fast_cruise", 1}, {"steer_left_fast_cruise", 2}, {"steer_right_fast_cruise", 3},
        {"row_fast", 4},        {"steer_left_fast", 5},        {"steer_right_fast", 6},
        {"row", 0},             {"steer_left", 0},             {"steer_right", 0},
        {"steer_left_cruise", 0}, {"steer_right_cruise", 0},   {"row_cruise", 0},
        {"brake_left", 0},      {"brake_right", 0},            {"scull_left", 0},
        {"scull_right", 0},
    };
    for (const auto& c : cases) {
        freshCase();
        game.playing = {c.clip};
        startStamina();
        sim::runFrames(2);
        // The filter drops every other call, so only the order of the flags and the clip tests is
        // compared.
        std::vector<std::string> expected =
            clipTests(c.testsUntilFound == 0 ? 6 : c.testsUntilFound);
        expected.insert(expected.begin(), "raisePedFlag(11, 364, 1)");
        if (c.testsUntilFound != 0) expected.push_back("raisePedFlag(11, 139, 1)");
        EXPECT_EQ(frameCalls(1, {"raisePedFlag", "entityAnimActive"}), expected) << c.clip;
    }
}

// Time reads 70000 in frame 0 and 71889 from frame 1 on, 1889 ms later, which is enough for a
// drain. In frame 1, row_fast is found after four tests and flag 139 is raised. Then time is read,
// and the drain searches the four clips again before it takes 0.25. Time is read once more to
// restart the timer, so the restart does not reuse the time it compared.
TEST_F(StaminaDrainTest, aDrainTestsTheClipsAfreshAndRestartsTheTimerWithAFreshTime) {
    game.overrideTime = true;
    game.timeMs = 70000;
    game.playing = {"row_fast"};
    game.onFrame = [](harness::ScriptedGame& g, int frame) {
        if (frame == 1) g.timeMs = 70000 + 1889;
    };
    startStamina();
    sim::runFrames(2);
    std::vector<std::string> flagSearch = clipTests(4);
    EXPECT_EQ(frameCalls(1, {"raisePedFlag", "entityAnimActive", "gameTimeMs", "adjustPedStamina"}),
              join({{"raisePedFlag(11, 364, 1)"}, flagSearch, {"raisePedFlag(11, 139, 1)"},
                    {"gameTimeMs()"}, flagSearch,
                    {"adjustPedStamina(11, -0.25)", "gameTimeMs()"}}));
}

// The game state that the onFrame hook puts in place for one frame.
struct Moment {
    int32_t time;  // game time of the frame
    bool inBoat;
    std::set<std::string> playing;
    std::string drain;  // the frame's adjustPedStamina call, or ""
};

// frames is indexed by frame number, and its size sets how many frames run.
struct TimerCase {
    const char* name;
    std::vector<Moment> frames;
};

// A drain needs a difference above 1888 from the timer, and the timer restarts at each check that
// passes time. Drains at t+1889 and then t+3778 show the restart. A slow clip at t+1889 restarts
// the timer without draining, so a cruise clip drains only at t+3778. row_fast_cruise is tested
// before steer_right_fast, so both together drain the medium amount once. A negative difference or
// a closed gate leaves the timer alone. Near INT_MAX, t+1889 is INT_MAX+890 and wraps negative,
// but the 32-bit difference is still 1889.
TEST_F(StaminaDrainTest, theDrainWaitsMoreThan1888MsOfGameTimeBetweenChecks) {
    const int32_t t = 100000;
    const std::set<std::string> fast = {"row_fast"}, cruise = {"steer_left_fast_cruise"},
                                both = {"steer_right_fast", "row_fast_cruise"},
                                slow = {"row", "scull_left", "steer_left_cruise"};
    const std::string fastDrain = "adjustPedStamina(11, -0.25)",
                      mediumDrain = "adjustPedStamina(11, -0.125)";
    const TimerCase cases[] = {
        {"1888 ms is not enough, 1889 is",
         {{t, true, fast, ""}, {t + 1000, true, fast, ""}, {t + 1888, true, fast, ""},
          {t + 1889, true, fast, fastDrain}, {t + 1890, true, fast, ""},
          {t + 3777, true, fast, ""}, {t + 3778, true, fast, fastDrain}}},
        {"a check without a clip restarts the timer",
         {{t, true, {}, ""}, {t + 1889, true, slow, ""}, {t + 1900, true, cruise, ""},
          {t + 3777, true, cruise, ""}, {t + 3778, true, cruise, mediumDrain}}},
        {"cruise before fast, taken once",
         {{t, true, {}, ""}, {t + 2000, true, both, mediumDrain}, {t + 2001, true, both, ""}}},
        {"time going back waits until it passes the timer by more than 1888",
         {{t, true, fast, ""}, {t - 50000, true, fast, ""}, {t + 1888, true, fast, ""},
          {t + 1889, true, fast, fastDrain}}},
        {"out of the boat the timer ages, and the first pass back drains at once",
         {{t, false, fast, ""}, {t + 20000, false, fast, ""}, {t + 40000, true, fast, fastDrain},
          {t + 40100, true, fast, ""}}},
        {"a closed gate does not touch the timer either",
         {{t, true, {}, ""}, {t + 1000, true, {}, ""}, {t + 1889, false, fast, ""},
          {t + 1890, true, fast, fastDrain}}},
        {"the difference is taken in 32 bits",
         {{INT_MAX - 999, true, fast, ""},
          {static_cast<int32_t>(static_cast<uint32_t>(INT_MAX - 999) + 1888u), true, fast, ""},
          {static_cast<int32_t>(static_cast<uint32_t>(INT_MAX - 999) + 1889u), true, fast,
           fastDrain}}},
    };
    for (const TimerCase& c : cases) {
        freshCase();
        game.overrideTime = true;
        // The case is captured by reference and indexed by the frame number. This stays in range
        // because exactly frames.size() frames run.
        game.onFrame = [&c](harness::ScriptedGame& g, int frame) {
            const Moment& now = c.frames[static_cast<std::size_t>(frame)];
            g.timeMs = now.time;
            g.inBoat = now.inBoat;
            g.playing = now.playing;
        };
        startStamina();
        sim::runFrames(static_cast<int>(c.frames.size()));
        for (std::size_t frame = 0; frame < c.frames.size(); ++frame) {
            std::vector<std::string> drains = frameCalls(static_cast<int>(frame), {"adjustPedStamina"});
            std::vector<std::string> expected;
            if (!c.frames[frame].drain.empty()) expected.push_back(c.frames[frame].drain);
            EXPECT_EQ(drains, expected) << c.name << ", frame " << frame;
        }
        // Clearing the hook leaves the game without a callback tied to this loop's case.
        game.onFrame = nullptr;
    }
}

// The drain passes the setting with its sign bit flipped: 0 becomes -0 and -0.5 becomes 0.5.
TEST_F(StaminaDrainTest, theAmountGoesWithItsSignBitFlipped) {
    const struct {
        float setting;
        const char* clip;
        std::string drain;
    } cases[] = {
        {0.0f, "row_fast", "adjustPedStamina(11, -0)"},
        {1.5f, "steer_left_fast", "adjustPedStamina(11, -1.5)"},
        {-0.5f, "steer_right_fast", "adjustPedStamina(11, 0.5)"},
        {0.0f, "row_fast_cruise", "adjustPedStamina(11, -0)"},
        {2.75f, "steer_right_fast_cruise", "adjustPedStamina(11, -2.75)"},
    };
    for (const auto& c : cases) {
        freshCase();
        // A clip whose name contains "cruise" uses the medium setting, and any other clip uses the
        // very fast one.
        bool cruise = std::string(c.clip).find("cruise") != std::string::npos;
        (cruise ? rowingSettings.mediumStaminaDrain : rowingSettings.veryFastStaminaDrain) = c.setting;
        game.playing = {c.clip};
        startStamina();
        // The timer starts at frame 0. Frame 118 is 1888 ms later and does not drain, while frame
        // 119, at 1904 ms, does. The next drain would need more than 3792 ms, but frame 199 is at
        // 3184 ms.
        sim::runFrames(200);  // 3.2 s at 16 ms a frame: one drain
        EXPECT_EQ(calls({"adjustPedStamina"}), std::vector<std::string>{c.drain}) << c.clip;
    }
}

}  // namespace
