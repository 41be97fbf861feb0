// The chaos soak: both scripts of the real plug-in against a game that answers at random, seed
// after seed, with every call checked against the rules as it is made; and the checker itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <set>
#include <string>

#include "bridge/idioms.h"
#include "bridge/scriptHook.h"
#include "harness/chaosGame.h"
#include "harness/pluginLoad.h"
#include "harness/ruleChecker.h"
#include "harness/scriptedGame.h"
#include "harness/scriptedRide.h"
#include "plugin/plugin.h"
#include "rowing/boatControlLoop.h"
#include "rowing/paddleRig.h"
#include "settings/rowingSettings.h"
#include "stamina/staminaDrain.h"

#if defined(__SANITIZE_ADDRESS__)
// Either the GCC macro or Clang's __has_feature marks an AddressSanitizer build. The one flag then
// picks the frame budget and decides how sayWhichSeed is hooked to the process's death.
#define OARLUME_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OARLUME_SANITIZED 1
#endif
#endif

#ifdef OARLUME_SANITIZED
#include <sanitizer/common_interface_defs.h>
#else
#include <unistd.h>

#include <csignal>
#endif

namespace {

// The sanitizer build soaks a million frames; the plain build a quick slice of the same seeds.
// OARLUME_CHAOS_FRAMES sets the total; OARLUME_CHAOS_SEED replays one seed alone, printing the
// calls that led to its first broken rule.
#ifdef OARLUME_SANITIZED
constexpr long defaultTotalFrames = 1000000;
#else
constexpr long defaultTotalFrames = 250000;
#endif
constexpr int shardCount = 4;  // separate tests, so ctest spreads them over the cores
// Each seed runs at most this many frames, so a shard's budget is spread over several seeds rather
// than one long game.
constexpr long framesPerSeed = 10000;
constexpr uint64_t firstSeed = 1;
// This many lines of call history are kept for a replayed or re-run broken seed; a normal soak
// keeps none.
constexpr int replayCalls = 60;

// Returns fallback when the variable is unset or empty. strtol with base 0 also reads hex or octal
// forms such as "0x10", and text it cannot read gives 0.
long envNumber(const char* name, long fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::strtol(text, nullptr, 0) : fallback;
}

// Advances state by a fixed odd constant and returns an xor-shift-multiply scramble of it. The
// sequence of draws is therefore fully determined by the starting state.
uint64_t mixed(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Settings as an ini could give them: thousandths of any integer, zero now and then.
RowingSettings chaosSettings(uint64_t seed) {
    RowingSettings settings{};
    uint64_t state = seed * 7919;
    for (const SettingRow& row : settingRows) {
        // One draw per row in settingRows order, so a seed always yields the same settings. Flag
        // rows take the draw's lowest bit. A number row keeps the value RowingSettings{} gave it
        // when the draw is a multiple of ten, about one row in ten.
        uint64_t draw = mixed(state);
        if (row.flag != nullptr) {
            settings.*row.flag = (draw & 1) != 0;
        } else if (draw % 10 != 0) {
            // Bits 8 to 28 give 0..2097151, shifted to -1048576..1048575 thousandths, so values
            // run from -1048.576 to 1048.575. For example, bits worth 0x1003E8 give 1000
            // thousandths, which becomes 1.0f.
            long thousandths = static_cast<long>(draw >> 8 & 0x1FFFFF) - 0x100000;
            settings.*row.number = static_cast<float>(thousandths) / 1000.0f;
        }
    }
    return settings;
}

// One seed's outcome: the first broken rule, the checker's counts, the recorded calls, and how
// many seat leaves and time jumps the chaos game itself made.
struct SoakRun {
    harness::RuleBreak broken;
    harness::RuleFigures figures;
    std::deque<std::string> history;
    int leaves = 0;
    int timeJumps = 0;
};

// The seed being soaked, for a crash or a sanitizer report to name before the process dies.
const harness::ChaosGame* soaking = nullptr;

void sayWhichSeed() {
    if (soaking == nullptr) return;
    // The message is built in a stack buffer with no allocation, because this runs from a fatal
    // signal handler or a sanitizer death callback.
    char text[160];
    int length = std::snprintf(text, sizeof text,
                               "chaos seed %llu died in frame %d; replay: OARLUME_CHAOS_SEED=%llu "
                               "oarlume_tests --gtest_filter='*ChaosSoak*'\n",
                               static_cast<unsigned long long>(soaking->seed()), soaking->frame(),
                               static_cast<unsigned long long>(soaking->seed()));
#ifdef OARLUME_SANITIZED
    std::fputs(text, stderr);
    (void)length;
#else
    // The plain build writes straight to descriptor 2, bypassing stdio buffers, since it is
    // reached from onFatalSignal. The (void)! discards write's result without a warning.
    if (length > 0) (void)!write(2, text, static_cast<std::size_t>(length));
#endif
}

#ifndef OARLUME_SANITIZED
// After naming the seed it restores the default action and raises the same signal again. The
// process thus still dies by that signal, and the test runner sees the crash.
extern "C" void onFatalSignal(int signal) {
    sayWhichSeed();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}
#endif

// Names the seed if the process dies while it is soaked.
struct DeathNote {
    // soaking is a single global pointer, so a nested DeathNote would clear it on its own exit and
    // leave the outer soak unnamed.
    explicit DeathNote(const harness::ChaosGame& game) {
        soaking = &game;
#ifdef OARLUME_SANITIZED
        __sanitizer_set_death_callback(sayWhichSeed);
#else
        for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) std::signal(signal, onFatalSignal);
#endif
    }
    // soak declares note after chaos, so this runs before the game is destroyed, and sayWhichSeed
    // never reads a dead ChaosGame.
    ~DeathNote() {
        soaking = nullptr;
#ifdef OARLUME_SANITIZED
        __sanitizer_set_death_callback(nullptr);
#else
        for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) std::signal(signal, SIG_DFL);
#endif
    }
};

// Seat oracle for CheckedGame. The downcast holds only because soak passes it together with a
// ChaosGame.
bool chaosSeated(const sim::Game& game) {
    return static_cast<const harness::ChaosGame&>(game).seated();
}

// Attaches the real plug-in to a chaos game of this seed and runs it, checking every call.
// Where the seed's game never lies, the checker also holds the plug-in to the true seat.
SoakRun soak(uint64_t seed, long frames, int historyLength) {
    harness::ChaosGame chaos(seed);
    DeathNote note(chaos);
    const RowingSettings settings = chaosSettings(seed);
    harness::RuleChecker checker(settings.mediumStaminaDrain, settings.veryFastStaminaDrain);
    checker.label = "chaos seed " + std::to_string(seed);
    checker.historyLength = historyLength;
    // The true-seat oracle is handed over only when the seed's temper has zero noise. Otherwise
    // the checker gets nullptr and holds the plug-in to the call rules alone.
    harness::CheckedGame game(chaos, checker, chaos.temper().noise == 0 ? chaosSeated : nullptr);

    // The simulation is reset onto the checked wrapper rather than chaos itself, so the plug-in's
    // native calls pass through the checker.
    sim::reset(&game, chaos.temper().frameStepMs, 100000);
    sim::setRecording(false);
    harness::attachPlugin(settings);
    // Frames run in chunks of at most 1000, and the loop stops at the first chunk boundary after a
    // break. A seed breaking at frame 2300 of 10000 therefore runs 3000 frames, and a 2501-frame
    // run goes 1000, 1000, 501.
    for (long ran = 0; ran < frames && !checker.firstBreak().broken;) {
        int chunk = static_cast<int>(std::min(1000L, frames - ran));
        sim::runFrames(chunk);
        ran += chunk;
    }
    // Detaching the simulation ends the run. checker and chaos stay alive until soak returns, so
    // their results can still be copied out.
    sim::reset(nullptr);

    SoakRun run;
    run.broken = checker.firstBreak();
    run.figures = checker.figures();
    run.history = checker.history();
    run.leaves = chaos.leaves();
    run.timeJumps = chaos.timeJumps();
    return run;
}

std::string replayReport(uint64_t seed, const SoakRun& run) {
    std::string text = "chaos seed " + std::to_string(seed) + " broke a rule at frame " +
                       std::to_string(run.broken.frame) + " (script " +
                       std::to_string(run.broken.script) + "): " + run.broken.what +
                       "\nreplay: OARLUME_CHAOS_SEED=" + std::to_string(seed) +
                       " oarlume_tests --gtest_filter='*ChaosSoak*'\nthe calls up to it:";
    for (const std::string& line : run.history) text += "\n  " + line;
    return text;
}

// Counts add up across seeds, while the three longest-time figures keep the largest value seen in
// any one seed.
void addFigures(harness::RuleFigures& total, const harness::RuleFigures& more) {
    total.frames += more.frames;
    total.calls += more.calls;
    total.mainPasses += more.mainPasses;
    total.staminaPasses += more.staminaPasses;
    total.openMainPasses += more.openMainPasses;
    total.openStaminaPasses += more.openStaminaPasses;
    total.strokeFrames += more.strokeFrames;
    total.pushes += more.pushes;
    total.brakePushes += more.brakePushes;
    total.leaves += more.leaves;
    total.seatLeaves += more.seatLeaves;
    total.longestLeaveToPassMs = std::max(total.longestLeaveToPassMs, more.longestLeaveToPassMs);
    total.drains += more.drains;
    total.longestMainSilenceMs = std::max(total.longestMainSilenceMs, more.longestMainSilenceMs);
    total.longestWaitingMs = std::max(total.longestWaitingMs, more.longestWaitingMs);
}

class ChaosSoak : public ::testing::TestWithParam<int> {};

TEST_P(ChaosSoak, everySeedKeepsEveryRule) {
    const int shard = GetParam();
    const long replaySeed = envNumber("OARLUME_CHAOS_SEED", -1);
    std::vector<uint64_t> seeds;
    long frames = framesPerSeed;
    // A replay runs only the named seed, in shard 0 with the other shards skipped. It runs for
    // OARLUME_CHAOS_FRAMES frames (default one seed's worth) and keeps the last calls.
    if (replaySeed >= 0) {
        if (shard != 0) GTEST_SKIP() << "replaying seed " << replaySeed << " in shard 0";
        seeds.push_back(static_cast<uint64_t>(replaySeed));
        frames = envNumber("OARLUME_CHAOS_FRAMES", framesPerSeed);
    } else {
        long total = envNumber("OARLUME_CHAOS_FRAMES", defaultTotalFrames);
        // Both the per-shard budget and the seed count round up. The plain default 250000 gives
        // 62500 per shard and 7 seeds of 10000 frames, so shard 1 soaks seeds 2, 6, 10, 14, 18, 22
        // and 26; shards interleave and never share a seed. A budget under 10000 per shard
        // shortens each seed's run instead.
        long perShard = (total + shardCount - 1) / shardCount;
        long seedCount = (perShard + framesPerSeed - 1) / framesPerSeed;
        frames = std::min(framesPerSeed, perShard);
        for (long i = 0; i < seedCount; ++i)
            seeds.push_back(firstSeed + static_cast<uint64_t>(shard + shardCount * i));
    }

    harness::RuleFigures total;
    long leaves = 0, timeJumps = 0;
    int brokenSeeds = 0;
    for (uint64_t seed : seeds) {
        SoakRun run = soak(seed, frames, replaySeed >= 0 ? replayCalls : 0);
        addFigures(total, run.figures);
        leaves += run.leaves;
        timeJumps += run.timeJumps;
        if (!run.broken.broken) continue;
        // Only the first broken seed is reported in detail; later ones only raise brokenSeeds.
        if (brokenSeeds++ == 0) {
            // The same seed again, keeping the calls that led to the break.
            SoakRun replay = replaySeed >= 0 ? run : soak(seed, run.broken.frame + 1, replayCalls);
            ADD_FAILURE() << replayReport(seed, replay);
        }
    }
    // Printed even on success, so the log shows how much of each rule the shard exercised.
    std::printf("chaos shard %d: %zu seeds from %llu, %ld frames, %ld calls, %ld main passes "
                "(%ld with gates open), %ld stamina passes (%ld open), %ld stroke frames, %ld "
                "pushes (%ld braking), %ld drains, %ld seat leaves seen (%ld by the game, %ld "
                "truthful: new pass after at most %u ms), %ld time jumps, longest main silence "
                "%u ms, longest wait %u ms\n",
                shard, seeds.size(), static_cast<unsigned long long>(seeds.front()), total.frames,
                total.calls, total.mainPasses, total.openMainPasses, total.staminaPasses,
                total.openStaminaPasses, total.strokeFrames, total.pushes, total.brakePushes,
                total.drains, total.leaves, leaves, total.seatLeaves, total.longestLeaveToPassMs,
                timeJumps, total.longestMainSilenceMs, total.longestWaitingMs);
    EXPECT_EQ(brokenSeeds, 0) << "of " << seeds.size() << " seeds";
    // Coverage is checked only for a clean full soak. A break ends its seed early, and a replay
    // runs a single seed that need not reach every rule.
    if (replaySeed >= 0 || brokenSeeds > 0) return;
    // The soak must reach every rule: passes with gates open, strokes, pushes with and without
    // a gate, drains, leaves and time jumps.
    EXPECT_EQ(total.frames, frames * static_cast<long>(seeds.size()));
    EXPECT_GT(total.openMainPasses, 0);
    EXPECT_GT(total.openStaminaPasses, 0);
    // More pushes than braking pushes shows that some pushes were made without braking.
    EXPECT_GT(total.pushes, total.brakePushes);
    EXPECT_GT(total.brakePushes, 0);
    EXPECT_GT(total.drains, 0);
    EXPECT_GT(total.leaves, 0);
    EXPECT_GT(total.seatLeaves, 0);
    EXPECT_GT(timeJumps, 0);
}

// Four instances, Shards/ChaosSoak.everySeedKeepsEveryRule/0 through /3, each soaking its own
// seeds.
INSTANTIATE_TEST_SUITE_P(Shards, ChaosSoak, ::testing::Range(0, shardCount));

TEST(ChaosGame, aSeedPlaysTheSameEveryTime) {
    // Two separate soaks of one seed must match in every count compared. More than 3000 calls over
    // 3000 frames shows the plug-in averaged over one call a frame.
    SoakRun first = soak(4242, 3000, 0);
    SoakRun second = soak(4242, 3000, 0);
    EXPECT_EQ(first.figures.calls, second.figures.calls);
    EXPECT_EQ(first.figures.pushes, second.figures.pushes);
    EXPECT_EQ(first.figures.mainPasses, second.figures.mainPasses);
    EXPECT_GT(first.figures.calls, 3000);
    EXPECT_FALSE(first.broken.broken) << first.broken.what;
}

// A script body that never calls scriptWait, so its run can end only through the checker's limit
// on native calls.
void neverYields() {
    for (;;) localPlayerPed();
}

TEST(RuleCheckerDeathTest, aScriptThatNeverYieldsStopsTheRunNamingItsFrame) {
    // The checker gets main script index 0 and no stamina script. The expected message names the
    // label, the frame and the script, and the 5001st call without a yield.
    EXPECT_DEATH(
        {
            harness::ScriptedGame game;
            harness::RuleChecker checker(0.0f, 0.0f, 0, -1);
            checker.label = "checked ride";
            harness::CheckedGame checked(game, checker);
            sim::reset(&checked, 16, 100000);
            sim::setRecording(false);
            scriptRegister(nullptr, neverYields);
            sim::runFrames(1);
        },
        "checked ride: frame 0: script 0 made 5001 native calls without yielding");
}

// ---- The checker itself: the scripted ride keeps every rule, and each kind of fault is caught.

bool scriptedSeated(const sim::Game& game) {
    // Reads the scripted game's inBoat flag as the true seat; this is valid only when the game is
    // a ScriptedGame.
    return static_cast<const harness::ScriptedGame&>(game).inBoat;
}

struct CheckedRide {
    harness::ScriptedGame game;
    RowingSettings settings{};
    // Held by pointer because the checker and wrapper are built only in start, after a test has
    // adjusted settings.
    std::unique_ptr<harness::RuleChecker> checker;
    std::unique_ptr<harness::CheckedGame> checked;

    // The scripts' indices as the hook gives them in order of registration (-1 for none); the
    // plug-in's state as at a fresh load with the ride's settings.
    void start(int mainIndex, int staminaIndex) {
        settings.mediumStaminaDrain = 0.125f;
        settings.veryFastStaminaDrain = 0.375f;
        checker = std::make_unique<harness::RuleChecker>(settings.mediumStaminaDrain,
                                                         settings.veryFastStaminaDrain,
                                                         mainIndex, staminaIndex);
        checker->label = "checked ride";
        checked = std::make_unique<harness::CheckedGame>(game, *checker, scriptedSeated);
        // Frames are 16 ms apart in every checked ride.
        sim::reset(checked.get(), 16, 100000);
        sim::setRecording(false);
        resetPluginState(settings);
    }
    // The simulation is detached before the members are destroyed, so it never keeps a pointer to
    // a freed CheckedGame.
    ~CheckedRide() { sim::reset(nullptr); }
};

TEST(RuleChecker, theScriptedRideKeepsEveryRule) {
    CheckedRide ride;
    ride.settings.disableWreckedSinking = true;
    // The plug-in's two scripts are expected at hook indices 0 and 1, main then stamina.
    ride.start(0, 1);
    harness::setUpScriptedRide(ride.game);
    harness::attachPlugin(ride.settings);
    sim::runFrames(harness::scriptedRideFrames);
    const harness::RuleBreak& broken = ride.checker->firstBreak();
    EXPECT_FALSE(broken.broken) << "frame " << broken.frame << ": " << broken.what;
    const harness::RuleFigures& figures = ride.checker->figures();
    EXPECT_EQ(figures.frames, harness::scriptedRideFrames);
    // The stamina script must make exactly one pass per frame across the whole ride.
    EXPECT_EQ(figures.staminaPasses, harness::scriptedRideFrames);
    EXPECT_GT(figures.openStaminaPasses, 2000);
    EXPECT_GT(figures.pushes, 100);
    EXPECT_GT(figures.brakePushes, 0);
    EXPECT_GT(figures.drains, 0);
    EXPECT_EQ(figures.leaves, 2);  // not yet boarded at frame 0, and the leaving
    EXPECT_EQ(figures.seatLeaves, 2);
}

// Faulty stand-ins for the plug-in's scripts, each breaking one rule.
void faultyLoop(void (*passBody)(Entity ped)) {
    // One pass per frame: read the ped, record it in paddleRig, run the body, then yield with
    // scriptWait(0).
    for (;;) {
        Entity ped = localPlayerPed();
        paddleRig.ped = ped;
        passBody(ped);
        scriptWait(0);
    }
}

// The four gates the checker expects before controls are touched: in a boat, a supported boat, and
// neither ped gate set.
bool gatesOpen(Entity ped) {
    Entity vehicle = vehicleOfPed(ped);
    return pedIsInBoat(ped) && vehicleIsSupportedBoat(vehicle) && !pedStateGate(ped) &&
           !pedVehicleGate(ped, vehicle);
}

void pushOnlyWhenWet() {
    faultyLoop([](Entity ped) {
        // No squareness test is made. The table pairs this with a 0.18 edge gap and blades at -1.0
        // under water at 0.0, so only squareness is wrong.
        if (!gatesOpen(ped)) return;
        suppressBoatControls();
        if (!entityAnimActive(ped, "row")) return;
        refreshPaddles();
        if (bladeBelowSurface(Paddles::bothPaddles)) strokePush(0.0f, 1.0f);
    });
}

void pushOnlyWhenSquare() {
    faultyLoop([](Entity ped) {
        if (!gatesOpen(ped)) return;
        suppressBoatControls();
        if (!entityAnimActive(ped, "row")) return;
        refreshPaddles();
        // Squareness is tested but depth never is. The table pairs this with a 0.05 gap and blades
        // at 1.0, above water at 0.0.
        if (bladeSquare(paddleRig.paddle1)) strokePush(0.0f, 1.0f);
    });
}

// A stroke frame's depth test on paddle1, the water asked for from rise over the blade into a
// height that holds `before` until the game writes it.
void askTheWater(Entity ped, float rise, float before) {
    if (!gatesOpen(ped)) return;
    suppressBoatControls();
    if (!entityAnimActive(ped, "row")) return;
    refreshPaddles();
    NativeVector blade = worldPointOfOffset(paddleRig.paddle1, bladeGeometry::bladeOffset, 0.0f);
    // height keeps `before` unless the game writes it, and the checker inspects that starting
    // value.
    float height = before;
    waterSurfaceAt(blade.x, blade.y, blade.z + rise, 1, &height);
}

void askTheWaterFromTooLow() {
    // A rise of 5.0 where the checker expects 10.0 above the blade point.
    faultyLoop([](Entity ped) { askTheWater(ped, 5.0f, 0.0f); });
}

void askTheWaterIntoAFilledHeight() {
    // The rise is right, but the height starts at 1.0 instead of 0.0.
    faultyLoop([](Entity ped) { askTheWater(ped, bladeGeometry::waterQueryRise, 1.0f); });
}

void pushOutsideAStrokeFrame() {
    faultyLoop([](Entity ped) {
        if (gatesOpen(ped)) suppressBoatControls();
        // Pushes every pass with no clip playing in its table row, so no frame is a stroke frame.
        strokePush(0.0f, 1.0f);
    });
}

void suppressWithoutGates() {
    faultyLoop([](Entity ped) {
        // Only one of the four gates is asked before suppressing.
        pedIsInBoat(ped);
        suppressBoatControls();
    });
}

void suppressEverythingAlways() {
    faultyLoop([](Entity ped) {
        if (!gatesOpen(ped)) return;
        // The backing control is read, yet MOVE_UD and BRAKE are suppressed regardless. The table
        // holds MOVE_DOWN_ONLY down, which makes this a break.
        controlHeldByName("INPUT_VEH_MOVE_DOWN_ONLY");
        for (const char* control :
             {"INPUT_VEH_MOVE_UD", "INPUT_VEH_BOAT_BRAKE", "INPUT_VEH_MOVE_UP_ONLY",
              "INPUT_VEH_BOAT_ACCELERATE", "INPUT_VEH_BOAT_TURN_LR", "INPUT_VEH_MOVE_LEFT_ONLY",
              "INPUT_VEH_MOVE_RIGHT_ONLY"})
            suppressByName(control);
    });
}

void reuseAControlHash() {
    faultyLoop([](Entity ped) {
        if (!gatesOpen(ped)) return;
        // The static hash is computed on the first pass only, so later passes call controlHeld
        // with a hash that no nameHash came just before.
        static const uint32_t down = nameHash("INPUT_VEH_MOVE_DOWN_ONLY");
        if (!controlHeld(0, down) && !controlHeldByName("INPUT_VEH_BOAT_BRAKE")) {
            suppressByName("INPUT_VEH_MOVE_UD");
            suppressByName("INPUT_VEH_BOAT_BRAKE");
        }
        for (const char* control : {"INPUT_VEH_MOVE_UP_ONLY", "INPUT_VEH_BOAT_ACCELERATE",
                                    "INPUT_VEH_BOAT_TURN_LR", "INPUT_VEH_MOVE_LEFT_ONLY",
                                    "INPUT_VEH_MOVE_RIGHT_ONLY"})
            suppressByName(control);
    });
}

void rowOnAfterLeaving() {
    faultyLoop([](Entity ped) {
        // leaveFrame 0 keeps the ped out of the boat from the start, so every pass starts the row
        // clip off the seat.
        if (!pedIsInBoat(ped)) startPedAnim(ped, "row", 1.6f, -1, 1);
    });
}

void twoPassesWithoutAWait() {
    // A second localPlayerPed within the same run, before any wait, which the checker counts as a
    // second pass.
    faultyLoop([](Entity) { paddleRig.ped = localPlayerPed(); });
}

void strokeWithoutItsClip() {
    faultyLoop([](Entity ped) {
        if (!gatesOpen(ped)) return;
        suppressBoatControls();
        // Drives the paddles without first asking whether the row clip plays.
        refreshPaddles();
    });
}

void neverLookAtTheSeatAgain() {
    // The ped is read once, then only its clip is polled. With the ped leaving at frame 10, no new
    // main pass ever begins.
    paddleRig.ped = localPlayerPed();
    for (;;) {
        entityAnimActive(paddleRig.ped, "row");
        scriptWait(0);
    }
}

void waitForAClipForEver() {
    paddleRig.ped = localPlayerPed();
    for (;;) {
        // "steer_left_fast" is never among the playing clips in its row, so this loop never
        // returns.
        if (entityAnimActive(paddleRig.ped, "steer_left_fast")) return;
        scriptWait(0);
        pedIsInBoat(paddleRig.ped);
        gameTimeMs();
    }
}

void sleepTooLong() {
    // At 16 ms a frame, a 3000 ms wait leaves the main script idle for about 187 frames.
    faultyLoop([](Entity) { scriptWait(3000); });
}

void drainEveryPass() {
    int32_t lastDrainCheck = gameTimeMs();
    for (;;) {
        // There is no scriptWait, so every pass lands in the same run. The table pairs this with
        // row_fast playing.
        lastDrainCheck -= 5000;  // as if the timer never moved
        staminaPass(lastDrainCheck);
    }
}

void skipFrames() {
    int32_t lastDrainCheck = gameTimeMs();
    for (;;) {
        staminaPass(lastDrainCheck);
        // A 100 ms wait spans about six 16 ms frames, so the stamina script is absent from frames
        // the checker expects it in.
        scriptWait(100);
    }
}

// One row of the fault table: the scripts to register, the scene the scripted game shows, and the
// text expected in the first rule break.
struct Fault {
    const char* label;
    ScriptEntry main;
    ScriptEntry stamina;  // null: the plug-in's own stamina script
    std::set<std::string> playing;
    float gap;  // every blade's edge gap
    float bladeHeight;
    int leaveFrame;  // the ped sits in the boat before this frame
    bool downHeld;
    const char* caught;
};

// As a leaveFrame, 1 << 30 exceeds the 1500 frames each fault runs, so the ped stays seated
// throughout.
constexpr int seated = 1 << 30;

const Fault faults[] = {
    {"a push on a blade that is not square", pushOnlyWhenWet, nullptr, {"row"}, 0.18f, -1.0f, seated,
     false, "a push in a frame whose blade was not square"},
    {"a push on a dry blade", pushOnlyWhenSquare, nullptr, {"row"}, 0.05f, 1.0f, seated, false,
     "a push in a frame whose blade was not below the water"},
    {"a water query from too low", askTheWaterFromTooLow, nullptr, {"row"}, 0.05f, -1.0f, seated,
     false, "a water query not 10.0 above its blade point"},
    {"a water query into a height already set", askTheWaterIntoAFilledHeight, nullptr, {"row"},
     0.05f, -1.0f, seated, false, "the water height was not 0.0 before its query"},
    {"a push outside a stroke frame", pushOutsideAStrokeFrame, nullptr, {}, 0.05f, -1.0f, seated,
     false, "a push outside a stroke frame"},
    {"suppression without the gates", suppressWithoutGates, nullptr, {}, 0.18f, 1.0f, seated, false,
     "a control was tested in a pass whose gates were closed"},
    {"suppression of the backing controls while backing", suppressEverythingAlways, nullptr, {},
     0.18f, 1.0f, seated, true, "INPUT_VEH_MOVE_UD"},
    {"a control hash kept from an earlier pass", reuseAControlHash, nullptr, {}, 0.18f, 1.0f,
     seated, false, "without a nameHash just before it"},
    {"a stroke started after the ped left", rowOnAfterLeaving, nullptr, {}, 0.18f, 1.0f, 0,
     false, "went on with startPedAnim"},
    {"a stroke that never looks at the seat", neverLookAtTheSeatAgain, nullptr, {}, 0.18f, 1.0f,
     10, false, "no new pass of the main loop within 5000 ms after the ped left the boat"},
    {"a wait without a time bound", waitForAClipForEver, nullptr, {}, 0.18f, 1.0f, seated, false,
     "without a new pass, a stroke frame or a settling step"},
    {"two passes without a wait", twoPassesWithoutAWait, nullptr, {}, 0.18f, 1.0f, seated, false,
     "two passes of the main loop in one run"},
    {"a stroke frame without its clip", strokeWithoutItsClip, nullptr, {}, 0.18f, 1.0f, seated,
     false, "a stroke frame whose clip was not just reported playing"},
    {"a main script that sleeps 3 s", sleepTooLong, nullptr, {}, 0.18f, 1.0f, seated, false,
     "has not run for"},
    {"a drain before its time", mainScript, drainEveryPass, {"row_fast"}, 0.18f, 1.0f, seated, false,
     "a drain outside a due drain check"},
    {"a stamina script that skips frames", mainScript, skipFrames, {}, 0.18f, 1.0f, seated, false,
     "the stamina script did not run in this frame"},
};

TEST(RuleChecker, catchesEachKindOfFault) {
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.label);
        CheckedRide ride;
        // Stamina index 1 only when the fault registers a second script; -1 tells the checker
        // there is none.
        ride.start(0, fault.stamina != nullptr ? 1 : -1);
        harness::ScriptedGame& game = ride.game;
        game.playing = fault.playing;
        const int leaveFrame = fault.leaveFrame;
        // Evaluated every frame: the ped is in the boat only while the frame number is below
        // leaveFrame.
        game.onFrame = [leaveFrame](harness::ScriptedGame& g, int frame) {
            g.inBoat = frame < leaveFrame;
        };
        if (fault.downHeld) game.held.insert("INPUT_VEH_MOVE_DOWN_ONLY");
        for (int32_t paddle : {game.firstPaddle, game.secondPaddle}) {
            game.bladeGap[paddle] = fault.gap;
            game.bladeHeight[paddle] = fault.bladeHeight;
            // Water sits at 0.0 under both paddles, so a bladeHeight of -1.0 is submerged and 1.0
            // is dry.
            game.waterHeight[paddle] = 0.0f;
        }
        scriptRegister(nullptr, fault.main);
        if (fault.stamina != nullptr) scriptRegisterAdditionalThread(nullptr, fault.stamina);
        // 1500 frames at 16 ms span 24000 ms, enough for the 3000 ms sleep and the 5000 ms seat
        // deadline to show.
        sim::runFrames(1500);
        const harness::RuleBreak& broken = ride.checker->firstBreak();
        ASSERT_TRUE(broken.broken);
        // Only the first break is examined, so each fault must trip its own rule before any other.
        EXPECT_NE(broken.what.find(fault.caught), std::string::npos) << broken.what;
    }
}

}  // namespace
