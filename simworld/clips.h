// The paddle clips the world knows: each catalogue clip's length, which blades work in it and how
// a blade and the rider's arm move through one stroke cycle. Gives clip lookup and the poses.
#pragma once
#include <string_view>

#include "harness/catalogue.h"

namespace simworld {

// How the working blade moves in a cycle.
enum class StrokeKind {
    Drive,  // squares, dips, pulls towards the stern, lifts flat and swings back
    Back,   // the same with the pull towards the bow
    Brake,  // dips and stays in, held square against the water
    Scull,  // stays in; squares twice per cycle while sweeping to and fro
};

// Which blades work; the other one rests flat above the water.
enum class Working { Both, Right, Left };

// A clip's physics in the world, keyed to the catalogue's row of the same clip.
struct ClipInfo {
    harness::Clip clip;
    int lengthMs;  // one stroke cycle; a clip played once lasts this long
    Working paddles;
    StrokeKind kind;
    double catchAt;    // phase at which the blade is fully in and square
    double releaseAt;  // phase at which it starts to come out

    const char* name() const { return harness::nameOf(clip); }
};

// The clip of this name (the same names in the boat and rider dictionaries), or null.
const ClipInfo* clipByName(std::string_view name);

// A paddle's pose relative to its oarlock, in radians: dip below the horizontal, feather
// (0 flat, pi/2 square) and sweep (positive towards the bow).
struct PaddlePose {
    double dip;
    double feather;
    double sweep;
};

// The pose of a resting paddle: flat and clear of the water.
PaddlePose restingPose();

// The pose of a paddle at phase [0, 1) of clip; working says whether this blade works in it.
PaddlePose paddlePose(const ClipInfo& clip, double phase, bool working);

// Horizontal distance from the rider's side point to the hand on that side, at phase of clip.
double armReach(const ClipInfo& clip, double phase);
// The same with no clip playing: hands in the lap.
double restingArmReach();

}  // namespace simworld
