// The frame states the benchmarks measure, each with the native count the rowing rules ask
// for. Takes the plug-in's loop passes and maneuvers; gives a driver that runs N frames.
#pragma once
#include <cstdint>

enum class FrameState {
    outOfBoat,
    otherModel,
    idleInBoat,
    forwardStroke,
    fastRightTurn,
    staminaPass,
    staminaDrain,
};

struct FrameStateInfo {
    FrameState state;
    const char* name;          // for --count and the benchmark's name
    const char* description;
    const char* entry;         // the plug-in function a drive enters, for callgrind's toggle
    int expectedNatives;       // per frame, counted from the rules
    const char* expectedSum;   // how that count is made up
};

extern const FrameStateInfo frameStates[7];

// The state's info by name, or null.
const FrameStateInfo* frameStateByName(const char* name);

// Sets the null back end and the plug-in's module state for this state; frames is how many
// frames one drive runs (for a maneuver: how long its clip plays).
void prepareFrames(FrameState state, int frames);

// Runs the frames prepared: loop passes one by one, or one whole maneuver call. Kept out of
// line so callgrind can switch its counting on at this function.
void benchDriveFrames(FrameState state, int frames);
