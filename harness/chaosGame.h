// A game that answers every native with seeded random values, for soaking the plug-in.
// Takes a seed; gives ChaosGame, the same answers for the same seed and the same calls.
#pragma once
#include <cstdint>

#include "harness/catalogue.h"
#include "simhook/simHook.h"

namespace harness {

// How wild one seed plays. Drawn from the seed, so that a spread of seeds covers calm rides
// (whole strokes, long stays in the boat) as well as storms (every answer random).
struct ChaosTemper {
    double noise = 0;      // chance that an answer ignores the game's state altogether
    double flap = 0;       // chance per frame that a control, gate, model, speed or clip changes
    double leave = 0;      // chance per frame that a seated ped leaves the boat
    double board = 0;      // chance per frame that a ped out of the boat boards again
    double timeJump = 0;   // chance per frame that game time jumps back, far ahead or to the wrap
    double unwritten = 0;  // chance that an out-pointer is left as the caller set it
    int clipFramesMax = 1; // a clip started on the ped plays for 1 to this many frames
    uint32_t frameStepMs = 16;  // the scheduler's frame step to run this seed with
    uint32_t startTimeMs = 0;   // game time at frame 0
};

// Every read is answered from a small game state that flaps from frame to frame, or, by the
// temper's noise, with a value from nowhere: NaN of any payload, infinities, huge and tiny
// floats, denormals, floats one step either side of the plug-in's thresholds, handle 0, stale
// and foreign handles, bools that are any non-zero word, high halves of result words filled
// with junk. A clip started on the ped plays from the next frame, as the game would do it, and
// stops when the ped leaves the boat; the distance between the ped's and its vehicle's
// positions is the seat's, and large once the ped is out.
class ChaosGame : public sim::Game {
public:
    explicit ChaosGame(uint64_t seed);

    const ChaosTemper& temper() const { return temper_; }
    uint64_t seed() const { return seed_; }
    int frame() const { return frame_; }

    void beginFrame(int frame, uint32_t schedulerMs) override;
    void answer(const sim::NativeCall& call, uint64_t result[3]) override;

    // Whether the ped sits in the boat in this frame, whatever the answers say.
    bool seated() const { return inBoat_; }

    // Figures for the report: frames in which the ped left the boat, and game time jumps.
    int leaves() const { return leaves_; }
    int timeJumps() const { return timeJumps_; }

private:
    static constexpr int staleCount = 8;
    static constexpr int clipNameBytes = 48;

    uint64_t next();
    uint32_t below(uint32_t bound);
    bool chance(double p);
    float wildFloat();
    float nearThreshold();
    float speed();
    int32_t wildHandle(int32_t current);
    void retire(int32_t handle);
    uint64_t junkHigh();
    void setWord(uint64_t result[3], int word, uint32_t low);
    void setBool(uint64_t result[3], bool value);
    void setFloat(uint64_t result[3], float value);
    void setWildVector(uint64_t result[3]);
    void maybeWrite(const sim::NativeCall& call, int slot, uint32_t bits);
    void newHandles();
    void reroll();

    uint64_t seed_;
    uint64_t state_;
    ChaosTemper temper_;

    int frame_ = 0;
    uint32_t clock_ = 0;  // the game time gameTimeMs answers when not noisy
    uint32_t lastSchedulerMs_ = 0;

    bool inBoat_ = true;
    bool stateGate_ = false;
    bool vehicleGate_ = false;
    uint32_t model_ = 0;
    ControlSet held_;
    ControlSet heldAlt_;
    uint32_t phantomClips_ = 0;  // bit i: clipAt(i) reports playing whatever was started
    float pedSpeed_ = 0;
    float boatSpeed_ = 0;
    float seatGap_ = 0;  // how far the seated ped is from the vehicle's origin

    // The last ped and other-entity positions answered, to answer their distance truthfully.
    uint32_t pedPosition_[3] = {};
    uint32_t otherPosition_[3] = {};
    bool pedPositionKnown_ = false;
    bool otherPositionKnown_ = false;
    bool otherIsSeat_ = false;

    int32_t ped_ = 0, boat_ = 0, vehicle_ = 0, paddleA_ = 0, paddleB_ = 0;
    int32_t stale_[staleCount] = {};
    int staleNext_ = 0;

    char pedClip_[clipNameBytes] = {};
    int pedClipStart_ = 0;
    int pedClipFrames_ = 0;

    int leaves_ = 0;
    int timeJumps_ = 0;
};

}  // namespace harness
