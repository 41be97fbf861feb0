// Expected-trace helpers for the maneuver tests: the effect lines a maneuver should make, and a
// fixture that reads the recorded trace frame by frame (effects, exit-test queries, pushes).
#pragma once
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "bridge/scriptHook.h"
#include "harness/catalogue.h"
#include "rowingFixture.h"

namespace maneuverTest {

using Lines = std::vector<std::string>;
using Controls = std::set<std::string>;

using harness::Control;
inline const std::string up = harness::nameOf(Control::MoveUpOnly);
inline const std::string down = harness::nameOf(Control::MoveDownOnly);
inline const std::string left = harness::nameOf(Control::MoveLeftOnly);
inline const std::string right = harness::nameOf(Control::MoveRightOnly);
inline const std::string jump = harness::nameOf(Control::Jump);
inline const std::string accel = harness::nameOf(Control::BoatAccelerate);
inline const std::string brake = harness::nameOf(Control::BoatBrake);
inline const std::string turnLeft = harness::nameOf(Control::BoatTurnLeftOnly);
inline const std::string turnRight = harness::nameOf(Control::BoatTurnRightOnly);

inline const std::string boatDict = harness::boatDictionary;
inline const std::string pedDict = harness::riderDictionary;

// The handles the fixture's game answers; boat and vehicle differ so a push on the wrong one
// shows. boatPaddles writes firstPaddle into paddle2 and secondPaddle into paddle1.
constexpr int pedHandle = 11;
constexpr int boatHandle = 22;
constexpr int vehicleHandle = 23;
constexpr int paddle1Handle = 32;
constexpr int paddle2Handle = 31;

// Blade states at the bounds: the float nearest 0.1 is not square, the next one down is; a
// blade level with the reported water is not below it.
inline const float squareGap = std::nextafter(0.1f, 0.0f);
constexpr float flatGap = 0.1f;
constexpr float wetHeight = -0.25f;
constexpr float dryHeight = 0.0f;  // the game's water height in these tests

// Arm distances inside only the band window, and inside only the reach window.
constexpr float armInBand = 0.58f;
constexpr float armInReach = 0.75f;

inline std::string fl(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}
inline std::string q(const std::string& text) { return "\"" + text + "\""; }

inline std::string wait(int ms) { return "scriptWait(" + std::to_string(ms) + ")"; }

inline std::vector<std::string> loads() {
    return {"loadAnimDict(" + q(boatDict) + ")", "loadAnimDict(" + q(pedDict) + ")"};
}

inline std::string pedStart(const std::string& clip, float f, int first, int second) {
    return "startPedAnim(11, " + q(pedDict) + ", " + q(clip) + ", " + fl(f) + ", -1.79999995, " +
           std::to_string(first) + ", " + std::to_string(second) + ", 0, 0, 0, 0, 0, 0)";
}

inline std::string boatStart(const std::string& clip, float f, int first, int second) {
    return "startEntityAnim(22, " + q(clip) + ", " + q(boatDict) + ", " + fl(f) + ", 1, " +
           std::to_string(first) + ", " + std::to_string(second) + ", 0, 0)";
}

inline std::string boatStop(const std::string& clip) {
    return "endEntityAnim(22, " + q(boatDict) + ", " + q(clip) + ", 1)";
}

inline std::string pedStop(const std::string& clip) {
    return "endEntityAnim(11, " + q(pedDict) + ", " + q(clip) + ", 1)";
}

// The lever push (offsetY 100, part 57) and the centre push, on the ped's vehicle.
inline std::string lever(float side, float forward) {
    return "pushEntity(23, 0, " + fl(side) + ", " + fl(forward) +
           ", 0, 0, 100, 0, 57, 1, 1, 1, 0, 0)";
}
inline std::string centre(float side) {
    return "pushEntity(23, 0, " + fl(side) + ", 0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0)";
}

// The closing clip on boat and ped, 100 ms, then stopped on both.
inline std::vector<std::string> closing(const std::string& clip, float boatFloat) {
    return {boatStart(clip, boatFloat, 0, 0), pedStart(clip, 1.8f, 1500, 0), wait(100),
            boatStop(clip), pedStop(clip)};
}

inline std::vector<std::string> operator+(std::vector<std::string> a,
                                          const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
inline std::vector<std::string> operator+(std::vector<std::string> a, const std::string& b) {
    a.push_back(b);
    return a;
}

// Repeats lines n times.
inline std::vector<std::string> times(int n, const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) out = out + lines;
    return out;
}

// Whole native calls of a stroke frame, for the call-for-call checks; blades square and wet.
namespace full {
inline std::vector<std::string> control(const std::string& name) {
    return {"nameHash(" + q(name) + ")", "controlHeld(0, " + name + ")"};
}
inline std::vector<std::string> controlAlt(const std::string& name) {
    return {"nameHash(" + q(name) + ")", "controlHeldAlt(0, " + name + ")"};
}
inline std::string clipTest(const std::string& clip) {
    return "entityAnimActive(11, " + q(pedDict) + ", " + q(clip) + ", 1)";
}
inline const std::string pedSpeed = "pedSpeed(11)";
inline const std::vector<std::string> boatSpeed = {"localPlayerBoat()", "boatSpeed(22)"};
inline const std::vector<std::string> refresh = {"localPlayerBoat()", "boatPaddles(22, &, &)"};
inline std::string lane(int paddle, float plus = 0.0f) {
    return fl(100.0f * static_cast<float>(paddle) + plus);
}
inline std::vector<std::string> gate(int paddle) {
    return {"worldPointOfOffset(" + std::to_string(paddle) + ", -2, -0.0900000036, 0)",
            "worldPointOfOffset(" + std::to_string(paddle) + ", -2, 0.0900000036, 0)",
            "pointDistance(" + lane(paddle) + ", 0, -0.25, " + lane(paddle) + ", " +
                fl(std::nextafter(0.1f, 0.0f)) + ", -0.25, 0)"};
}
inline std::string bladePoint(int paddle) {
    return "worldPointOfOffset(" + std::to_string(paddle) + ", -2, 0, 0)";
}
inline std::string water(int paddle) {
    return "waterSurfaceAt(" + lane(paddle, 50.0f) + ", 0, 9.75, 1, &)";
}
inline std::vector<std::string> depth(int paddle) { return {bladePoint(paddle), water(paddle)}; }
inline std::vector<std::string> depthBoth() {
    return {bladePoint(32), bladePoint(31), water(32), water(31)};
}
// Each push asks for the ped's vehicle anew.
inline std::vector<std::string> pushes(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        out.push_back("vehicleOfPed(11)");
        out.push_back(line);
    }
    return out;
}
}  // namespace full

// Every force its own exactly printable value, so a push shows which setting it carries.
inline void setDistinctSettings() {
    RowingSettings& s = rowingSettings;
    s.backTurnForceLeft = 1.125f;
    s.backTurnForceLeftMiddle = 1.25f;
    s.backTurnForceRight = 1.375f;
    s.backTurnForceRightMiddle = 1.5f;
    s.veryFastStraightForce = 3.125f;
    s.veryFastTurnForwardForce = 3.25f;
    s.veryFastTurnSideForce = 3.375f;
    s.veryFastTurnSideMiddleForce = 3.5f;
    s.cruiseStraightForce = 4.125f;
    s.cruiseTurnForwardForce = 4.25f;
    s.cruiseTurnSideForce = 4.375f;
    s.cruiseTurnSideMiddleForce = 4.5f;
    s.slowSpeedBackwardsForce = 5.125f;
    s.slowSpeedTurnSideForce = 5.25f;
    s.slowSpeedTurnSideMiddleForce = 5.375f;
    s.fastSpeedBackwardsForce = 6.125f;
    s.fastSpeedTurnSideForce = 6.25f;
    s.fastSpeedTurnSideMiddleForce = 6.375f;
    s.forwardStraightForce = 7.125f;
    s.forwardTurnForwardForce = 7.25f;
    s.forwardTurnSideForce = 7.375f;
    s.forwardTurnSideMiddleForce = 7.5f;
}

// Which blades are square and below the water in one frame.
struct Blades {
    bool square1, square2, wet1, wet2;
};

// Where a stroke's blade tests look: the gate paddle (0 for none) and the depth paddles.
enum class Depth { paddle1, paddle2, both };
struct BladeRule {
    int gate;
    Depth depth;
    bool pushes(const Blades& b) const {
        bool square = gate == 0 || (gate == 1 ? b.square1 : b.square2);
        bool wet = depth == Depth::paddle1   ? b.wet1
                   : depth == Depth::paddle2 ? b.wet2
                                             : b.wet1 || b.wet2;
        return square && wet;
    }
};

// All sixteen blade states, one per frame from firstFrame on.
inline Blades bladeCombination(int index) {
    return {(index & 1) != 0, (index & 2) != 0, (index & 4) != 0, (index & 8) != 0};
}

inline std::string describe(const Blades& b) {
    auto bit = [](bool on) { return on ? "1" : "0"; };
    return std::string("square1=") + bit(b.square1) + " square2=" + bit(b.square2) +
           " wet1=" + bit(b.wet1) + " wet2=" + bit(b.wet2);
}

class ManeuverTest : public rowingTest::RowingTest {
protected:
    // Also called again by table tests, for a fresh game per case.
    void SetUp() override {
        game = harness::ScriptedGame{};
        RowingTest::SetUp();
        game.vehicle = vehicleHandle;
        game.firstPaddle = paddle2Handle;
        game.secondPaddle = paddle1Handle;
        paddleRig.ped = game.ped;
    }

    // The controls are held in every frame before `frame`, and none from then on.
    void holdUntil(Controls held, int frame) {
        game.onFrame = [held, frame](harness::ScriptedGame& g, int now) {
            g.held = now < frame ? held : Controls{};
        };
    }

    void setBlades(const Blades& blades) {
        game.bladeGap[paddle1Handle] = blades.square1 ? squareGap : flatGap;
        game.bladeGap[paddle2Handle] = blades.square2 ? squareGap : flatGap;
        game.bladeHeight[paddle1Handle] = blades.wet1 ? wetHeight : dryHeight;
        game.bladeHeight[paddle2Handle] = blades.wet2 ? wetHeight : dryHeight;
        game.waterHeight[paddle1Handle] = dryHeight;
        game.waterHeight[paddle2Handle] = dryHeight;
    }

    // Runs body on the main script until it returns; the frame in which it returned.
    int run(std::function<void()> body, int limit = 2000) {
        startOnMainScript(std::move(body));
        int frames = runUntilReturned(limit);
        EXPECT_TRUE(returned()) << "still running after " << limit << " frames";
        return frames - 1;
    }

    static bool isEffect(const char* name) {
        for (const std::string& effect : rowingTest::effectNames())
            if (effect == name) return true;
        return false;
    }

    // The main script's effects, frame by frame, up to the body's return: the idle loop's
    // wait after it is left out.
    std::map<int, std::vector<std::string>> effectsByFrame() const {
        const std::vector<sim::TraceEntry>& trace = sim::trace();
        std::size_t end = trace.size();
        if (returned())
            for (std::size_t i = trace.size(); i-- > 0;)
                if (trace[i].call.script == 0 && std::string(trace[i].call.name) == "scriptWait") {
                    end = i;
                    break;
                }
        std::map<int, std::vector<std::string>> frames;
        for (std::size_t i = 0; i < end; ++i)
            if (trace[i].call.script == 0 && isEffect(trace[i].call.name))
                frames[trace[i].frame].push_back(sim::formatCall(trace[i].call));
        return frames;
    }

    std::vector<std::string> effectsOf(int frame) const {
        auto frames = effectsByFrame();
        auto found = frames.find(frame);
        return found != frames.end() ? found->second : std::vector<std::string>{};
    }

    // Frames in which the main script pushed the boat.
    std::vector<int> pushFrames() const {
        std::set<int> frames;
        for (const sim::TraceEntry& entry : sim::trace())
            if (std::string(entry.call.name) == "pushEntity") frames.insert(entry.frame);
        return {frames.begin(), frames.end()};
    }

    // The control and speed queries of a frame, in order: a control's name for controlHeld,
    // "alt " and the name for controlHeldAlt, "pedSpeed", "boatSpeed".
    std::vector<std::string> queriesOf(int frame) const {
        std::vector<std::string> out;
        for (const sim::TraceEntry& entry : sim::trace()) {
            if (entry.frame != frame || entry.call.script != 0) continue;
            std::string name = entry.call.name;
            std::string text = sim::formatCall(entry.call);
            if (name == "controlHeld")
                out.push_back(text.substr(15, text.size() - 16));
            else if (name == "controlHeldAlt")
                out.push_back("alt " + text.substr(18, text.size() - 19));
            else if (name == "pedSpeed" || name == "boatSpeed")
                out.push_back(name);
        }
        return out;
    }

    // Runs body with hold applied every frame and, from firstFrame on, the sixteen blade
    // states one per frame; then the ped's clip stops. Each of those frames must hold the
    // stroke's push lines exactly when the rule lets it push, and otherwise only its wait.
    void expectBladeSweep(const std::function<void()>& body,
                          const std::function<void(harness::ScriptedGame&)>& hold, int firstFrame,
                          BladeRule rule, const std::vector<std::string>& push) {
        game.onFrame = [this, hold, firstFrame](harness::ScriptedGame& g, int frame) {
            hold(g);
            int index = frame - firstFrame;
            if (index >= 0 && index < 16) setBlades(bladeCombination(index));
            if (index == 16) g.pedClip.clear();
        };
        run(body);
        for (int i = 0; i < 16; ++i) {
            Blades b = bladeCombination(i);
            std::vector<std::string> expected = rule.pushes(b) ? push : std::vector<std::string>{};
            expected.push_back(wait(0));
            EXPECT_EQ(effectsOf(firstFrame + i), expected) << describe(b);
        }
    }

    // The clips that entityAnimActive was asked about in a frame, in order.
    std::vector<std::string> clipTestsOf(int frame) const {
        std::vector<std::string> out;
        for (const sim::TraceEntry& entry : sim::trace()) {
            if (entry.frame != frame || entry.call.script != 0) continue;
            if (std::string(entry.call.name) != "entityAnimActive") continue;
            std::string text = sim::formatCall(entry.call);
            std::size_t clipAt = text.find("\", \"") + 4;
            out.push_back(text.substr(clipAt, text.find('"', clipAt) - clipAt));
        }
        return out;
    }

    // Every call the main script made in a frame, formatted.
    std::vector<std::string> allCallsOf(int frame) const {
        std::vector<std::string> out;
        for (const sim::TraceEntry& entry : sim::trace())
            if (entry.frame == frame && entry.call.script == 0)
                out.push_back(sim::formatCall(entry.call));
        return out;
    }

    // The calls of the named natives in a frame, formatted.
    std::vector<std::string> callsOf(int frame, const std::vector<std::string>& names) const {
        std::vector<std::string> out;
        for (const sim::TraceEntry& entry : sim::trace()) {
            if (entry.frame != frame || entry.call.script != 0) continue;
            for (const std::string& name : names)
                if (name == entry.call.name) out.push_back(sim::formatCall(entry.call));
        }
        return out;
    }
};

}  // namespace maneuverTest
