// The null back end of the frame benchmarks: the hook's nine functions answering from a few
// fixed fields, recording nothing. Takes the fields a state sets; gives counts of what ran.
#pragma once
#include <cstdint>

#include "harness/catalogue.h"

namespace nullHook {

// What the game answers. A state sets these once; only the ped's clip changes by itself.
struct World {
    bool inBoat = true;
    uint32_t model = 0x9FD6BA58u;   // vehicleHasModel is true for this hash only
    harness::ControlSet heldControls;
    float pedSpeed = 0.0f;
    float boatSpeed = 0.0f;
    float bladeGap = 0.05f;         // pointDistance while a clip plays: square
    float armDistance = 0.58f;      // pointDistance when none plays: inside the band
    float bladeHeight = -0.4f;      // z of every world point: under the water
    float waterHeight = 0.0f;       // written through waterSurfaceAt's out-pointer
    int clipFrames = 1000;          // a clip started on the ped plays this many waits
    uint32_t stepMs = 16;           // game time added at each wait
};

// Starts afresh with this world; counters zero, no clip playing, unless clip names one that
// then plays on the ped for world.clipFrames waits.
void reset(const World& world, const char* clip = nullptr);

struct Counts {
    uint64_t natives = 0;
    uint64_t slots = 0;
    uint64_t waits = 0;
};
const Counts& counts();

// The number of natives most frames made between two waits, and in how many frames.
int commonFrameNatives(uint64_t* frames = nullptr);

}  // namespace nullHook
