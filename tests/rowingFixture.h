// A fixture for rowing tests: a fresh stand-in hook and scripted game per test, the plug-in's
// module state reset, and a way to run one procedure on the main script and read its trace.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "bridge/scriptHook.h"
#include "harness/scriptedGame.h"
#include "plugin/plugin.h"
#include "rowing/boatControlLoop.h"
#include "rowing/paddleRig.h"
#include "settings/rowingSettings.h"
#include "simhook/simHook.h"

namespace rowingTest {

inline std::function<void()>& pendingBody() {
    static std::function<void()> body;
    return body;
}
inline bool& bodyReturned() {
    static bool returned = false;
    return returned;
}

// Runs the pending body once, then yields every frame for ever.
inline void bodyThenIdle() {
    pendingBody()();
    bodyReturned() = true;
    for (;;) scriptWait(0);
}

// The natives with an effect in the game, and the hook's wait.
inline const std::vector<std::string>& effectNames() {
    static const std::vector<std::string> names = {
        "scriptWait",      "loadAnimDict",  "startEntityAnim", "startPedAnim",
        "endEntityAnim",   "pushEntity",    "suppressControl", "setWreckedSinking",
        "raisePedFlag",    "adjustPedStamina"};
    return names;
}

class RowingTest : public ::testing::Test {
protected:
    harness::ScriptedGame game;

    void SetUp() override {
        sim::reset(&game, 16, 100000);
        resetPluginState(RowingSettings{});
        bodyReturned() = false;
    }

    // Registers body as the main script; it runs from the next frame on.
    void startOnMainScript(std::function<void()> body) {
        pendingBody() = std::move(body);
        scriptRegister(nullptr, bodyThenIdle);
    }

    bool returned() const { return bodyReturned(); }

    // Frames until the body has returned, at most limit; the number of frames run.
    int runUntilReturned(int limit) {
        int frames = 0;
        while (!returned() && frames < limit) {
            sim::runFrames(1);
            ++frames;
        }
        return frames;
    }

    // Trace lines of the effect natives only, without frame and script columns.
    std::vector<std::string> effects() const {
        std::vector<std::string> calls;
        for (const sim::TraceEntry& entry : sim::trace())
            for (const std::string& name : effectNames())
                if (name == entry.call.name) calls.push_back(sim::formatCall(entry.call));
        return calls;
    }

    // Every call of the named natives, formatted, with no frame column.
    std::vector<std::string> calls(const std::vector<std::string>& only) const {
        std::vector<std::string> out;
        for (const sim::TraceEntry& entry : sim::trace())
            for (const std::string& name : only)
                if (name == entry.call.name) out.push_back(sim::formatCall(entry.call));
        return out;
    }
};

}  // namespace rowingTest
