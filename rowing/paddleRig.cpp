// The rig itself and the stroke procedures that stay out of line: the arm pose wait and the
// closing clip. Takes the typed natives; the per-frame ones are in the header.
#include "rowing/paddleRig.h"

#include "bridge/idioms.h"
#include "bridge/scriptHook.h"
#include "rowing/waitBound.h"

PaddleRig paddleRig;

namespace {

constexpr float armSideOffset = 0.3f;
constexpr int32_t rightArmBone = 340;
constexpr int32_t leftArmBone = 213;
constexpr double bandLow = 0.55, bandHigh = 0.61, reachLow = 0.7;
constexpr uint32_t closingClipMs = 100;

float armDistance(Side side) {
    const bool right = side == Side::right;
    float x = right ? armSideOffset : -armSideOffset;
    NativeVector sidePoint = worldPointOfOffset(paddleRig.ped, x, 0.0f);
    NativeVector bone = bonePosition(paddleRig.ped, right ? rightArmBone : leftArmBone);
    return pointDistance(sidePoint.x, sidePoint.y, sidePoint.z, bone.x, bone.y, bone.z);
}

bool armInside(float distance, ArmWindow window) {
    double d = distance;
    if (window == ArmWindow::band) return d >= bandLow && d <= bandHigh;
    return d >= reachLow;
}

}  // namespace

bool armPoseWait(Side side, ArmWindow window) {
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
