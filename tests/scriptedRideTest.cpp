// The long ride: the real plug-in, loaded as the game loads it, rides the scripted ride, and every
// frame's suppression, every maneuver's stroke and every drain is checked against the game.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "harness/pluginLoad.h"
#include "harness/scriptedRide.h"
#include "rowingFixture.h"

namespace {

using rowingTest::RowingTest;

// What the game was in a frame, as the ride set it before any script ran.
struct FrameState {
    // True only when the ped is in the boat, the model is one of the three values in ride(), and
    // both gates are clear. Only then does either script suppress controls.
    bool seatedWithGatesOpen = false;
    bool backingHeld = false;  // "INPUT_VEH_MOVE_DOWN_ONLY" or "INPUT_VEH_BOAT_BRAKE"
};

// The clip on the ped as the stand-in game keeps it: the last one started on the ped plays
// from the frame after its start for clipFramesOfRide frames, unless stopped.
struct PedClip {
    std::string signature;  // "clip", then the start's three numbers
    std::string name;
    // The frame of the start. The clip plays from the next frame on, not in this one.
    int startFrame = 0;
    // For example, a clip started in frame 10 with clipFrames 5 plays in frames 11 to 15. An empty
    // name means no clip or a stopped one.
    bool playsIn(int frame, int clipFrames) const {
        return !name.empty() && frame > startFrame && frame <= startFrame + clipFrames;
    }
};

// Formats names as "{a, b}". text.size() > 1 tells whether anything follows the brace yet, so only
// later names get a separator.
std::string joined(const std::vector<std::string>& names) {
    std::string text = "{";
    for (const std::string& name : names) text += (text.size() > 1 ? ", " : "") + name;
    return text + "}";
}

// At most the first five lines, each on its own indented line, to keep a failure message short.
std::string firstOf(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size() && i < 5; ++i) text += "\n  " + lines[i];
    return text;
}

// The slot holds the address of a C string passed to the native, such as a clip name.
const char* stringAt(uint64_t slot) { return reinterpret_cast<const char*>(slot); }

class ScriptedRideTest : public RowingTest {
protected:
    // One entry per frame, in frame order, pushed by the onFrame wrapper installed in ride().
    std::vector<FrameState> states;

    void ride() {
        sim::reset(&game, harness::scriptedRideStepMs, 100000);
        harness::setUpScriptedRide(game);
        // The ride's own onFrame runs first, so the recorded state is the one the ride set for
        // that frame.
        auto rideFrame = game.onFrame;
        game.onFrame = [this, rideFrame](harness::ScriptedGame& g, int frame) {
            rideFrame(g, frame);
            // A frame counts as seated only for these three model values.
            bool supported = g.model == 0x9FD6BA58u || g.model == 0xE84E6B74u ||
                             g.model == 0xF097BC6Cu;
            FrameState state;
            state.seatedWithGatesOpen = g.inBoat && supported && !g.stateGate && !g.vehicleGate;
            state.backingHeld =
                g.held.count("INPUT_VEH_MOVE_DOWN_ONLY") > 0 || g.held.count("INPUT_VEH_BOAT_BRAKE") > 0;
            states.push_back(state);
        };
        // Forces and drains all different, so each push and drain shows where it came from.
        RowingSettings s{};
        // Twenty-two forces step by 0.25 from 0.75 to 6.0. Each is exact as a float, and no two
        // are equal.
        float value = 0.5f;
        for (float* force : {&s.forwardStraightForce, &s.forwardTurnForwardForce,
                             &s.forwardTurnSideForce, &s.forwardTurnSideMiddleForce,
                             &s.veryFastStraightForce, &s.veryFastTurnForwardForce,
                             &s.veryFastTurnSideForce, &s.veryFastTurnSideMiddleForce,
                             &s.cruiseStraightForce, &s.cruiseTurnForwardForce,
                             &s.cruiseTurnSideForce, &s.cruiseTurnSideMiddleForce,
                             &s.backTurnForceLeft, &s.backTurnForceLeftMiddle,
                             &s.backTurnForceRight, &s.backTurnForceRightMiddle,
                             &s.slowSpeedBackwardsForce, &s.slowSpeedTurnSideForce,
                             &s.slowSpeedTurnSideMiddleForce, &s.fastSpeedBackwardsForce,
                             &s.fastSpeedTurnSideForce, &s.fastSpeedTurnSideMiddleForce})
            *force = (value += 0.25f);
        // These two drains show in the trace as adjustPedStamina(11, -0.375) and (11, -0.125), and
        // the second test matches them exactly.
        s.veryFastStaminaDrain = 0.375f;
        s.mediumStaminaDrain = 0.125f;
        s.disableWreckedSinking = true;

        harness::attachPlugin(s);
        sim::runFrames(harness::scriptedRideFrames);
        // One state per ride frame, so states[frame] is in range for every frame below.
        ASSERT_EQ(states.size(), static_cast<std::size_t>(harness::scriptedRideFrames));
    }

    // The suppressed controls expected in one frame, in the order the scripts issue them. With
    // backing held, the move-down and brake pair is left free and the other five stay suppressed.
    static std::vector<std::string> suppressionFor(const FrameState& state) {
        if (!state.seatedWithGatesOpen) return {};
        std::vector<std::string> names;
        if (!state.backingHeld) names = {"INPUT_VEH_MOVE_UD", "INPUT_VEH_BOAT_BRAKE"};
        for (const char* name : {"INPUT_VEH_MOVE_UP_ONLY", "INPUT_VEH_BOAT_ACCELERATE",
                                 "INPUT_VEH_BOAT_TURN_LR", "INPUT_VEH_MOVE_LEFT_ONLY",
                                 "INPUT_VEH_MOVE_RIGHT_ONLY"})
            names.push_back(name);
        return names;
    }
};

TEST_F(ScriptedRideTest,
       bothScriptsKeepTheControlsSuppressedInEverySeatedFrameWhateverHoldsTheMainScript) {
    ride();
    // A failed ASSERT in ride() stops only ride(), so the test returns here.
    if (HasFatalFailure()) return;
    const int frames = harness::scriptedRideFrames;
    // Per frame and script: suppressed names, and whether the main loop began a pass.
    std::vector<std::vector<std::string>> mainOff(frames), staminaOff(frames);
    std::vector<bool> passBegins(frames, false);
    // The first frame in which the main script makes any call after its first scriptWait(2000).
    // The flag defers the mark past the wait's own call.
    int settledFrom = -1;
    bool afterSettlingWait = false;
    for (const sim::TraceEntry& entry : sim::trace()) {
        std::string name = entry.call.name;
        if (entry.call.script == 0 && afterSettlingWait) {
            settledFrom = entry.frame;
            afterSettlingWait = false;
        }
        if (entry.call.script == 0 && name == "scriptWait" && entry.call.slots[0] == 2000 &&
            settledFrom < 0)
            afterSettlingWait = true;
        // A pass of the main loop begins with its localPlayerPed() call.
        if (entry.call.script == 0 && name == "localPlayerPed") passBegins[entry.frame] = true;
        if (name != "suppressControl") continue;
        std::string line = sim::formatCall(entry.call);
        // Cuts the fixed text around the control's name in formatCall()'s layout for
        // suppressControl.
        std::string control = line.substr(19, line.size() - 23);
        (entry.call.script == 0 ? mainOff : staminaOff)[entry.frame].push_back(control);
    }
    ASSERT_GT(settledFrom, 0) << "the seat never settled";

    std::vector<std::string> wrong;
    int seatedFrames = 0, seatedWithoutPass = 0, backingFrames = 0;
    for (int frame = 0; frame < frames; ++frame) {
        const FrameState& state = states[frame];
        const std::vector<std::string> expected = suppressionFor(state);
        // The main script must suppress exactly in the frames where a pass begins, or in the
        // settling frame. Before it settles, it must suppress nothing.
        bool mainRuns = passBegins[frame] || frame == settledFrom;
        std::vector<std::string> mainExpected =
            mainRuns && frame >= settledFrom ? expected : std::vector<std::string>{};
        // The stamina script runs every frame, so it must match the expected list in every frame.
        if (staminaOff[frame] != expected)
            wrong.push_back("frame " + std::to_string(frame) + ": stamina script suppressed " +
                            joined(staminaOff[frame]) + ", not " + joined(expected));
        if (mainOff[frame] != mainExpected)
            wrong.push_back("frame " + std::to_string(frame) + ": main script suppressed " +
                            joined(mainOff[frame]) + ", not " + joined(mainExpected));
        if (state.seatedWithGatesOpen) {
            ++seatedFrames;
            if (!mainRuns) ++seatedWithoutPass;
            if (state.backingHeld) ++backingFrames;
        }
    }
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " wrong frames, first: " << firstOf(wrong);
    // The ride must give the check something to bite on.
    EXPECT_GT(seatedFrames, 2000);
    EXPECT_GT(seatedWithoutPass, 1000);  // a maneuver or the seat pause holds the main script
    EXPECT_GT(backingFrames, 100);
}

TEST_F(ScriptedRideTest, theRideRowsEveryStrokeOfEveryManeuverAndDrainsOnlyForFastAndCruiseClips) {
    ride();
    if (HasFatalFailure()) return;
    // Every stroke clip of the maneuvers with the numbers its maneuver starts it with.
    const std::map<std::string, const char*> strokes = {
        {"\"row\", 1.60000002, -1.79999995, -1, 1", "ForwardStroke straight"},
        {"\"steer_left\", 1.60000002, -1.79999995, -1, 1", "ForwardStroke left"},
        {"\"steer_right\", 1.60000002, -1.79999995, -1, 1", "ForwardStroke right"},
        {"\"row_fast\", 1.60000002, -1.79999995, -1, 1", "FastStroke straight"},
        {"\"steer_right_fast\", 1.60000002, -1.79999995, -1, 1", "FastStroke right"},
        {"\"row_fast_cruise\", 1.60000002, -1.79999995, -1, 1", "CruiseStroke straight"},
        {"\"steer_left_fast_cruise\", 1.60000002, -1.79999995, -1, 1", "CruiseStroke left"},
        {"\"steer_left_cruise\", 1.79999995, -1.79999995, 1500, 1", "BackwardTurn left"},
        {"\"steer_right_cruise\", 1.79999995, -1.79999995, 1500, 1", "BackwardTurn right"},
        {"\"brake_right\", 1.79999995, -1.79999995, -1, 1", "BrakeScullTurn brake right"},
        {"\"brake_left\", 1.79999995, -1.79999995, -1, 1", "BrakeScullTurn brake left"},
        {"\"scull_right\", 1.79999995, -1.79999995, -1, 1", "BrakeScullTurn scull right"},
        {"\"scull_left\", 1.79999995, -1.79999995, -1, 1", "BrakeScullTurn scull left"},
    };
    const std::set<std::string> fastClips = {"row_fast", "steer_left_fast", "steer_right_fast"};
    const std::set<std::string> cruiseClips = {"row_fast_cruise", "steer_left_fast_cruise",
                                               "steer_right_fast_cruise"};

    // Replays the game's clip on the ped from the starts and stops in the trace.
    PedClip clip;
    std::map<std::string, int> pushesWhilePlaying;
    int fastDrains = 0, cruiseDrains = 0;
    std::vector<std::string> wrong;
    int lastDrainTime = -1;
    for (const sim::TraceEntry& entry : sim::trace()) {
        const std::string name = entry.call.name;
        const uint64_t* slots = entry.call.slots;
        // Slot 0 holds the ped handle. It is compared as a 32-bit signed value against game.ped.
        bool onPed = static_cast<int32_t>(slots[0]) == game.ped;
        if (name == "startPedAnim" && onPed) {
            std::string line = sim::formatCall(entry.call);
            // The tail begins at the clip name's opening quote, and the cut at ", 0, 0, 0" keeps
            // just the clip and the three numbers.
            std::string tail = line.substr(line.find("\", \"") + 3);
            clip.signature = tail.substr(0, tail.find(", 0, 0, 0"));
            clip.name = stringAt(slots[2]);
            clip.startFrame = entry.frame;
        } else if (name == "endEntityAnim" && onPed && clip.name == stringAt(slots[2])) {
            clip.name.clear();
            clip.signature.clear();
        }
        // Worked out after the start or stop is applied. A clip started in this frame does not yet
        // count, because playsIn needs a later frame.
        bool playing = clip.playsIn(entry.frame, game.clipFrames);
        if (name == "pushEntity" && playing) ++pushesWhilePlaying[clip.signature];
        if (name == "adjustPedStamina") {
            std::string drain = sim::formatCall(entry.call);
            bool fast = playing && fastClips.count(clip.name) > 0;
            bool cruise = playing && cruiseClips.count(clip.name) > 0;
            fastDrains += fast;
            cruiseDrains += cruise;
            // A drain is right only with the drain of its pace while a clip of that pace plays.
            // Any other drain is listed as wrong.
            if (!(fast && drain == "adjustPedStamina(11, -0.375)") &&
                !(cruise && drain == "adjustPedStamina(11, -0.125)"))
                wrong.push_back("frame " + std::to_string(entry.frame) + ": " + drain + " while '" +
                                (playing ? clip.name : "") + "' plays");
            // The ride clock starts at 100000 ms and steps by scriptedRideStepMs per frame. Two
            // drains 1888 ms or less apart are listed as wrong.
            int time = 100000 + entry.frame * static_cast<int>(harness::scriptedRideStepMs);
            if (lastDrainTime >= 0 && time - lastDrainTime <= 1888)
                wrong.push_back("frame " + std::to_string(entry.frame) + ": drained again after " +
                                std::to_string(time - lastDrainTime) + " ms");
            lastDrainTime = time;
        }
        bool rowingFast = playing && (fastClips.count(clip.name) > 0 || cruiseClips.count(clip.name) > 0);
        // Flag 139 may be raised only while a fast or cruise clip plays.
        if (name == "raisePedFlag" && slots[1] == 139 && !rowingFast)
            wrong.push_back("frame " + std::to_string(entry.frame) + ": flag 139 while '" +
                            (playing ? clip.name : "") + "' plays");
    }
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " wrong calls, first: " << firstOf(wrong);
    for (const auto& [signature, maneuver] : strokes)
        EXPECT_GT(pushesWhilePlaying[signature], 0) << maneuver << " never pushed with " << signature;
    EXPECT_GT(fastDrains, 0);
    EXPECT_GT(cruiseDrains, 0);

    // After the ride the main loop is back to a pass per frame, with the ped out of the boat.
    EXPECT_EQ(sim::traceLines({"localPlayerPed"}).back(),
              std::to_string(harness::scriptedRideFrames - 1) + " 0 localPlayerPed()");
}

}  // namespace
