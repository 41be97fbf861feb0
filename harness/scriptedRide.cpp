// The scripted ride: a timeline of held controls and seat events, with blades and arm moving in
// the rhythm of the clip that plays on the rider. Portable, so wine replays it exactly.
#include "harness/scriptedRide.h"

#include "harness/catalogue.h"

namespace harness {

using namespace sim;

namespace {

struct Leg {
    int fromFrame;
    ControlSet controls;
    float pedSpeed;
    float boatSpeed;
};

constexpr Control up = Control::MoveUpOnly, down = Control::MoveDownOnly;
constexpr Control left = Control::MoveLeftOnly, right = Control::MoveRightOnly;
constexpr Control jump = Control::Jump, accelerate = Control::BoatAccelerate;
constexpr Control brake = Control::BoatBrake;
constexpr Control turnLeft = Control::BoatTurnLeftOnly, turnRight = Control::BoatTurnRightOnly;

// Each leg holds its controls until the next leg begins.
const Leg rideLegs[] = {
    {0, {}, 0.0f, 0.0f},
    {220, {up}, 3.0f, 1.5f},
    {520, {up, left}, 3.0f, 1.5f},
    {680, {up, right}, 3.0f, 1.5f},
    {840, {jump}, 6.0f, 3.0f},
    {940, {jump, right}, 6.0f, 3.0f},
    {1030, {jump, left}, 6.0f, 3.0f},
    {1120, {accelerate}, 6.0f, 2.5f},
    {1220, {accelerate, left}, 6.0f, 2.5f},
    {1310, {accelerate, right}, 6.0f, 2.5f},
    {1400, {down, left}, 1.0f, 0.5f},
    {1560, {brake, right}, 1.0f, 0.5f},
    {1720, {turnRight, right}, 3.0f, 2.5f},
    {1880, {turnLeft}, 3.0f, 2.5f},
    {2000, {turnLeft}, 1.0f, 1.0f},
    {2140, {turnRight}, 1.0f, 1.0f},
    {2280, {up}, 3.0f, 1.5f},
    {2900, {}, 0.0f, 0.0f},
};

const Leg& legAt(int frame) {
    const Leg* current = &rideLegs[0];
    for (const Leg& leg : rideLegs)
        if (leg.fromFrame <= frame) current = &leg;
    return *current;
}

constexpr int boardFrame = 20;
constexpr int leaveFrame = 2860;
constexpr int strokeCycleFrames = 36;

void rideFrame(ScriptedGame& game, int frame) {
    game.inBoat = frame >= boardFrame && frame < leaveFrame;
    // The rider slides into the seat over the first frames after boarding.
    int seated = frame - boardFrame;
    game.seatDistance = seated < 24 ? 0.6f - 0.025f * static_cast<float>(seated) : 0.0f;
    // Each gate closed for a moment, then a boat of another model for a moment.
    game.stateGate = frame >= 2400 && frame < 2440;
    game.vehicleGate = frame >= 2460 && frame < 2490;
    game.model = frame >= 2500 && frame < 2540 ? 0x12345678u : 0x9FD6BA58u;

    const Leg& leg = legAt(frame);
    game.held.clear();
    leg.controls.forEach([&game](Control control) { game.held.insert(nameOf(control)); });
    game.pedSpeed = leg.pedSpeed;
    game.boatSpeed = leg.boatSpeed;

    // Blades and arm move with the phase of the clip on the rider.
    int phase = (frame - game.pedClipStartFrame) % strokeCycleFrames;
    float gap = phase >= 8 && phase < 20 ? 0.05f : 0.18f;
    float blade = phase >= 10 && phase < 22 ? -0.4f : 0.6f;
    for (int32_t paddle : {game.firstPaddle, game.secondPaddle}) {
        game.bladeGap[paddle] = gap;
        game.bladeHeight[paddle] = blade;
        game.waterHeight[paddle] = 0.0f;
    }
    game.armDistance = 0.45f + 0.01f * static_cast<float>(phase);
}

}  // namespace

void setUpScriptedRide(ScriptedGame& game) {
    game.clipFrames = 72;
    game.onFrame = rideFrame;
}

}  // namespace harness
