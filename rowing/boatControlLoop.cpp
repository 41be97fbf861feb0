// The main script's loop: stores the ped, checks boat and gates, settles the rider once per
// boarding, takes the boat controls away and picks at most one maneuver per frame.
#include "rowing/boatControlLoop.h"

#include "bridge/idioms.h"
#include "bridge/scriptHook.h"
#include "rowing/maneuvers.h"
#include "rowing/paddleRig.h"
#include "settings/rowingSettings.h"

bool seatSettled = false;

namespace {

constexpr double settledDistance = 0.1;
constexpr uint32_t settlePauseMs = 2000;

float seatDistance(Entity ped) {
    NativeVector p = entityPosition(ped);
    NativeVector v = entityPosition(vehicleOfPed(ped));
    return pointDistance(p.x, p.y, p.z, v.x, v.y, v.z);
}

// Waits until the ped sits close to its vehicle's origin, or has left the boat.
void settleIntoSeat(Entity ped) {
    float distance = seatDistance(ped);
    while (static_cast<double>(distance) > settledDistance) {
        if (!pedIsInBoat(ped)) break;
        // Positions taken before the wait, the distance measured after it: keep that order.
        NativeVector p = entityPosition(ped);
        NativeVector v = entityPosition(vehicleOfPed(ped));
        scriptWait(0);
        distance = pointDistance(p.x, p.y, p.z, v.x, v.y, v.z);
    }
    seatSettled = true;
    scriptWait(settlePauseMs);
}

bool heldAtPace(const char* paceControl, Entity ped) {
    return controlHeldByName(paceControl) && pedSpeed(ped) > paceSpeed;
}

bool turnHeldAlone(const char* turnControl) {
    return controlHeldByName(turnControl) && !controlHeldByName("INPUT_VEH_BOAT_ACCELERATE");
}

// The first row whose condition holds is called; each condition stops at its first false part.
void selectManeuver(Entity ped) {
    if (heldAtPace("INPUT_JUMP", ped))
        FastStroke();
    else if (heldAtPace("INPUT_VEH_BOAT_ACCELERATE", ped))
        CruiseStroke();
    else if (controlHeldByName("INPUT_VEH_MOVE_UP_ONLY"))
        ForwardStroke();
    else if (controlHeldByName("INPUT_VEH_MOVE_DOWN_ONLY"))
        BackwardTurn();
    else if (controlHeldByName("INPUT_VEH_BOAT_BRAKE"))
        BackwardTurn();
    else if (turnHeldAlone("INPUT_VEH_BOAT_TURN_RIGHT_ONLY"))
        BrakeScullTurn(Side::right);
    else if (turnHeldAlone("INPUT_VEH_BOAT_TURN_LEFT_ONLY"))
        BrakeScullTurn(Side::left);
}

// Everything of a pass after the ped was found in a boat; returns where the pass ends.
void passInBoat(Entity ped) {
    if (rowingSettings.disableWreckedSinking) setWreckedSinking(localPlayerBoat(), 0);
    Entity vehicle = vehicleOfPed(ped);
    if (!vehicleIsSupportedBoat(vehicle)) return;
    if (pedStateGate(ped)) return;
    if (pedVehicleGate(ped, vehicle)) return;
    if (!seatSettled) settleIntoSeat(ped);
    if (!pedIsInBoat(ped)) return;
    suppressBoatControls();
    selectManeuver(ped);
}

}  // namespace

void boatControlPass() {
    Entity ped = localPlayerPed();
    paddleRig.ped = ped;
    if (!pedIsInBoat(ped)) {
        seatSettled = false;
    } else {
        passInBoat(ped);
    }
    scriptWait(0);
}

void BoatControlLoop() {
    for (;;) boatControlPass();
}
