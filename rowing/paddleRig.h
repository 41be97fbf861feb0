// PaddleRig and the stroke procedures every maneuver shares: finding the paddles, telling a
// square, wet blade, pushing the boat, waiting for the arm, and the short closing clip.
#pragma once
#include <cstdint>

#include "bridge/natives.h"

struct PaddleRig {
    Entity ped;
    Entity paddle1;
    Entity paddle2;
    NativeVector edgePointA;
    NativeVector edgePointB;
};

// Shared with the stamina script, which reads only ped.
extern PaddleRig paddleRig;

enum class Paddles { paddle1, paddle2, bothPaddles };
enum class ArmWindow { band, reach };

// Asks the boat for its paddles; the first out-argument fills paddle2, the second paddle1.
void refreshPaddles();

// Horizontal distance between the blade's two edge points; also stores them in the rig.
float bladeEdgeGap(Entity paddle);

// A blade is square when its edge gap, widened to double, is below 0.1.
bool bladeSquare(Entity paddle);

// True when the blade (for bothPaddles, either blade) lies strictly below the water.
bool bladeBelowSurface(Paddles which);

// One lever push on the ped's vehicle; the three-value form adds a centre push.
void strokePush(float side, float forward);
void strokePush(float side, float forward, float centreSide);

// Waits until the ped's arm lies inside the window: side +1 measures bone 340 from 0.3 to
// the right, side -1 bone 213 from 0.3 to the left. False when the wait was given up.
bool armPoseWait(int side, ArmWindow window);

// Plays the closing clip on boat and ped for 100 ms, then stops it on both.
void finishManeuver(const char* clip, float boatFloat);

// The sign bit flipped, as the settings are passed when negated (0.0 goes as -0.0).
float negated(float value);
