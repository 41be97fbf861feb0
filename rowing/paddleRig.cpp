// The stroke mechanics: paddles, squareness, depth, pushes, the arm pose and the closing clip.
// Takes the typed natives and the rig's ped; gives the procedures every maneuver's frame uses.
#include "rowing/paddleRig.h"

#include <cstring>

#include "bridge/idioms.h"
#include "bridge/scriptHook.h"
#include "rowing/waitBound.h"

PaddleRig paddleRig;

namespace {

constexpr float bladeReach = -2.0f;        // blade points lie 2.0 along the paddle's -x
constexpr float bladeHalfWidth = 0.09f;    // edge points 0.18 apart across the blade
constexpr double squareGap = 0.1;          // widened gap below this: the blade stands square
constexpr float waterQueryRise = 10.0f;    // ask for the water from above the blade
constexpr float leverOffset = 100.0f;
constexpr int32_t leverPart = 57;
constexpr float armSideOffset = 0.3f;
constexpr int32_t rightArmBone = 340;
constexpr int32_t leftArmBone = 213;
constexpr double bandLow = 0.55, bandHigh = 0.61, reachLow = 0.7;
constexpr uint32_t closingClipMs = 100;

// The edge points are stored whole, then measured from where they are stored. Inline in
// both bladeEdgeGap and bladeSquare, so a gate costs one call, not two.
inline float edgeGap(Entity paddle) {
    paddleRig.edgePointA = worldPointOfOffset(paddle, bladeReach, -bladeHalfWidth);
    paddleRig.edgePointB = worldPointOfOffset(paddle, bladeReach, bladeHalfWidth);
    const NativeVector& a = paddleRig.edgePointA;
    const NativeVector& b = paddleRig.edgePointB;
    return pointDistance(a.x, a.y, a.z, b.x, b.y, b.z);
}

inline bool bladeWet(Entity paddle) {
    NativeVector blade = worldPointOfOffset(paddle, bladeReach, 0.0f);
    float height = 0.0f;
    waterSurfaceAt(blade.x, blade.y, blade.z + waterQueryRise, 1, &height);
    return blade.z < height;
}

float armDistance(int side) {
    float x = side > 0 ? armSideOffset : -armSideOffset;
    NativeVector sidePoint = worldPointOfOffset(paddleRig.ped, x, 0.0f);
    NativeVector bone = bonePosition(paddleRig.ped, side > 0 ? rightArmBone : leftArmBone);
    return pointDistance(sidePoint.x, sidePoint.y, sidePoint.z, bone.x, bone.y, bone.z);
}

bool armInside(float distance, ArmWindow window) {
    double d = distance;
    if (window == ArmWindow::band) return d >= bandLow && d <= bandHigh;
    return d >= reachLow;
}

}  // namespace

void refreshPaddles() {
    Entity boat = localPlayerBoat();
    boatPaddles(boat, &paddleRig.paddle2, &paddleRig.paddle1);
}

float bladeEdgeGap(Entity paddle) { return edgeGap(paddle); }

bool bladeSquare(Entity paddle) { return static_cast<double>(edgeGap(paddle)) < squareGap; }

bool bladeBelowSurface(Paddles which) {
    if (which == Paddles::paddle1) return bladeWet(paddleRig.paddle1);
    if (which == Paddles::paddle2) return bladeWet(paddleRig.paddle2);
    // Both water queries are made before either comparison.
    NativeVector first = worldPointOfOffset(paddleRig.paddle1, bladeReach, 0.0f);
    NativeVector second = worldPointOfOffset(paddleRig.paddle2, bladeReach, 0.0f);
    float firstHeight = 0.0f, secondHeight = 0.0f;
    waterSurfaceAt(first.x, first.y, first.z + waterQueryRise, 1, &firstHeight);
    waterSurfaceAt(second.x, second.y, second.z + waterQueryRise, 1, &secondHeight);
    return first.z < firstHeight || second.z < secondHeight;
}

void strokePush(float side, float forward) {
    pushEntity(vehicleOfPed(paddleRig.ped), side, forward, leverOffset, leverPart);
}

void strokePush(float side, float forward, float centreSide) {
    strokePush(side, forward);
    pushEntity(vehicleOfPed(paddleRig.ped), centreSide, 0.0f, 0.0f, 0);
}

bool armPoseWait(int side, ArmWindow window) {
    if (armInside(armDistance(side), window)) return true;
    int32_t begun = waitBegin();
    for (;;) {
        float distance = armDistance(side);
        scriptWait(0);
        if (waitGivenUp(begun)) return false;
        if (armInside(distance, window)) return true;
    }
}

void finishManeuver(const char* clip, float boatFloat) {
    startEntityAnim(localPlayerBoat(), clip, boatFloat, 0, 0);
    startPedAnim(paddleRig.ped, clip, 1.8f, 1500, 0);
    scriptWait(closingClipMs);
    endEntityAnim(localPlayerBoat(), boatDictionary, clip);
    endEntityAnim(paddleRig.ped, pedDictionary, clip);
}

float negated(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    bits ^= 0x80000000u;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}
