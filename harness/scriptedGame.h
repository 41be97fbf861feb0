// A game for tests: plain fields that a test sets (per frame, through onFrame) and from
// which every native is answered. Clips started on the ped play from the next frame.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "simhook/simHook.h"

namespace harness {

// Geometry, so that every distance a test sets comes back exactly (the offsets are those of
// paddleQuery in harness/catalogue.h): paddle p's blade-edge points (offsets -2, -0.09 and -2,
// +0.09) are (100p, 0, h) and (100p, gap, h), its blade point (-2, 0) is (100p + 50, 0, h), and
// waterSurfaceAt finds p again from x. The ped stands at (0, 0, 0), as do its side points
// (+-0.3, 0); its arm bones are at (armDistance, 0, 0) and its vehicle at (seatDistance, 0, 0).
// An entity or offset the game does not expect answers a point far from all of these.
// vehicleHasModel accepts the boat's or the vehicle's handle.
struct ScriptedGame : sim::Game {
    int32_t ped = 11;
    int32_t boat = 22;     // localPlayerBoat
    int32_t vehicle = 22;  // vehicleOfPed
    int32_t firstPaddle = 31;   // written through boatPaddles' first out-pointer
    int32_t secondPaddle = 32;  // written through its second
    bool writePaddles = true;
    bool inBoat = true;
    uint32_t model = 0x9FD6BA58;
    bool stateGate = false;
    bool vehicleGate = false;
    std::set<std::string> held;     // controls controlHeld reports held
    std::set<std::string> heldAlt;  // controls controlHeldAlt reports held
    float pedSpeed = 0.0f;
    float boatSpeed = 0.0f;
    float seatDistance = 0.0f;  // between the ped's and its vehicle's positions
    float armDistance = 0.58f;  // between the side point and the arm bone, either side
    // Per paddle handle: horizontal gap between the blade's edge points, the blade's height,
    // and the water height reported there (unwritten when waterWritten is false).
    std::map<int32_t, float> bladeGap;
    std::map<int32_t, float> bladeHeight;
    std::map<int32_t, float> waterHeight;
    bool waterWritten = true;

    // Clips the ped reports playing regardless of starts (a test's direct control).
    std::set<std::string> playing;
    // Clip started on the ped: plays from the frame after its start for clipFrames frames
    // (0 = until stopped or replaced); endEntityAnim on the ped stops it.
    bool startsPlay = true;
    int clipFrames = 0;
    std::string pedClip;
    int pedClipStartFrame = 0;

    bool overrideTime = false;
    int32_t timeMs = 0;  // gameTimeMs when overrideTime

    std::function<void(ScriptedGame&, int frame)> onFrame;

    void beginFrame(int frame, uint32_t gameTimeMs) override;
    void answer(const sim::NativeCall& call, uint64_t result[3]) override;

    int currentFrame = 0;
    uint32_t currentTimeMs = 0;
};

}  // namespace harness
