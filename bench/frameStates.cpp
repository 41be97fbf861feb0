// The seven frame states on the null back end: what each holds, how many natives the rules
// ask for in one of its frames, and the driver the benchmarks and the counting mode share.
#include "bench/frameStates.h"

#include <climits>
#include <cstring>

#include "bench/nullHook.h"
#include "harness/catalogue.h"
#include "plugin/plugin.h"
#include "rowing/boatControlLoop.h"
#include "rowing/maneuvers.h"
#include "rowing/paddleRig.h"
#include "settings/rowingSettings.h"
#include "stamina/staminaDrain.h"

using harness::Control;

const FrameStateInfo frameStates[7] = {
    {FrameState::outOfBoat, "outOfBoat", "ped out of a boat", "boatControlPass", 2,
     "ped 1 + in-boat test 1"},
    {FrameState::otherModel, "otherModel", "seated in an unsupported model", "boatControlPass",
     6, "ped 1 + in-boat 1 + vehicle 1 + 3 model tests"},
    {FrameState::idleInBoat, "idleInBoat", "seated, idle, supported boat", "boatControlPass", 39,
     "ped 1 + in-boat 1 + vehicle 1 + model 1 + gates 2 + in-boat 1 + suppression 18 "
     "(2 tests, 7 suppressions, 2 each) + selection 14 (7 tests)"},
    {FrameState::forwardStroke, "forwardStroke", "forward stroke, blade square and wet",
     "ForwardStroke", 18,
     "clip test 1 + end tests 6 + paddles 2 + gate 3 + both depths 4 + push 2"},
    {FrameState::fastRightTurn, "fastRightTurn", "fast right turn, blade square and wet",
     "FastStroke", 17,
     "clip test 1 + end tests 3 (speed 1, control 2) + paddles 2 + gate 3 + depth 2 + "
     "lead push 2 + push pair 4"},
    {FrameState::staminaPass, "staminaPass", "stamina pass, fast clip playing", "staminaPass", 33,
     "flag 1 + in-boat 1 + boat and model 2 + gates 3 + suppression 18 + 6 clip tests + "
     "flag 1 + time 1"},
    {FrameState::staminaDrain, "staminaDrain", "stamina pass, drain due", "staminaPass", 41,
     "the stamina pass 33 + 6 clip tests + stamina 1 + time 1"},
};

const FrameStateInfo* frameStateByName(const char* name) {
    for (const FrameStateInfo& info : frameStates)
        if (std::strcmp(info.name, name) == 0) return &info;
    return nullptr;
}

namespace {

int32_t lastDrainCheck = 0;
constexpr uint32_t benchStartMs = 100000;  // the null back end's game time after a reset

}  // namespace

void prepareFrames(FrameState state, int frames) {
    nullHook::World world;
    const char* clip = nullptr;
    // The plug-in as loaded with the shipped settings, then past its first pass: seated.
    static const RowingSettings shipped = readRowingSettings(OARLUME_SOURCE_DIR "/Oarlume.ini");
    resetPluginState(shipped);
    paddleRig.ped = 11;
    seatSettled = true;
    world.clipFrames = INT_MAX;
    switch (state) {
        case FrameState::outOfBoat:
            world.inBoat = false;
            break;
        case FrameState::otherModel:
            world.model = 0x12345678u;
            break;
        case FrameState::idleInBoat:
            break;
        case FrameState::forwardStroke:
            world.heldControls = {Control::MoveUpOnly};
            world.pedSpeed = 3.0f;
            world.clipFrames = frames;
            break;
        case FrameState::fastRightTurn:
            world.heldControls = {Control::Jump, Control::MoveRightOnly};
            world.pedSpeed = 6.0f;
            world.armDistance = 0.8f;  // out at reach when the clip ends
            world.clipFrames = frames;
            break;
        case FrameState::staminaPass:
        case FrameState::staminaDrain:
            // The last fast clip, so all six clip tests run; time stands still unless a drain
            // is to be due in every pass.
            clip = harness::nameOf(harness::Clip::SteerRightFast);
            world.stepMs = state == FrameState::staminaDrain ? 2000 : 0;
            break;
    }
    nullHook::reset(world, clip);
    lastDrainCheck = static_cast<int32_t>(benchStartMs);
}

__attribute__((noinline)) void benchDriveFrames(FrameState state, int frames) {
    switch (state) {
        case FrameState::outOfBoat:
        case FrameState::otherModel:
        case FrameState::idleInBoat:
            for (int i = 0; i < frames; ++i) boatControlPass();
            return;
        case FrameState::forwardStroke:
            ForwardStroke();
            return;
        case FrameState::fastRightTurn:
            FastStroke();
            return;
        case FrameState::staminaPass:
        case FrameState::staminaDrain:
            for (int i = 0; i < frames; ++i) staminaPass(lastDrainCheck);
            return;
    }
}
