// PaddleRig and the stroke procedures every maneuver shares: finding the paddles, telling a
// square, wet blade, pushing the boat, waiting for the arm, and the short closing clip.
#pragma once
#include <bit>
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

// The one way of naming a paddle: the rig's paddle1 or paddle2, both of them for a depth test,
// or none for the gate of a stroke that has none (the brake strokes).
enum class Paddles { none, paddle1, paddle2, bothPaddles };

enum class ArmWindow { band, reach };

// The side a stroke works on; its value indexes the tables of sides. A left stroke passes its
// side forces negated.
enum class Side { right, left };

// The sign bit flipped, as the settings are passed when negated (0.0 goes as -0.0).
inline float negated(float value) {
    return std::bit_cast<float>(std::bit_cast<uint32_t>(value) ^ 0x80000000u);
}

// A side force as the side passes it: as it is on the right, negated on the left.
inline float sided(Side side, float value) { return side == Side::left ? negated(value) : value; }

// Where on the paddle the blade is measured, and the lever every stroke pushes on.
namespace bladeGeometry {
constexpr float bladeOffset = -2.0f;     // blade points lie 2.0 along the paddle's -x
constexpr float halfWidth = 0.09f;       // edge points 0.18 apart across the blade
constexpr float waterQueryRise = 10.0f;  // ask for the water from above the blade
constexpr float leverOffset = 100.0f;
constexpr int32_t leverPart = 57;
constexpr float leadForward = 2.0f;  // the fixed push that leads the fast right turn's pair

// A gap that, widened to double, is below this stands square.
constexpr double squareGap = 0.1;
}  // namespace bladeGeometry

// What one stroke does in each frame it pushes: the paddle whose blade must stand square
// (none: no gate), the blade or blades that must lie under the water, and the pushes.
struct StrokeRule {
    Paddles gate;
    Paddles depth;
    bool centrePush;  // a centre push follows the lever push
    bool leadPush;    // a lever push of leadForward comes first (the fast right turn)
};

// The steering strokes' rule: a stroke that turns right gates and dips on paddle1, one that
// turns left on paddle2; both add a centre push.
constexpr StrokeRule steeringRule(Side side) {
    const Paddles paddle = side == Side::right ? Paddles::paddle1 : Paddles::paddle2;
    return {paddle, paddle, true, false};
}

// A rule with the fixed forward push before its own (the fast right turn's).
constexpr StrokeRule leadingPush(StrokeRule rule) {
    rule.leadPush = true;
    return rule;
}

// The forces of one stroke, read from the settings as it begins, left side forces negated.
struct StrokeForces {
    float side;
    float forward;
    float centreSide;
};

// The procedures a stroke frame calls (paddles, gate, depth, pushes) are inline, like the
// natives under them: a stroke frame makes a dozen native calls, and as out-of-line
// functions each would add a call, saved registers and a spill of its float arguments.

// Asks the boat for its paddles. Crossed on purpose: the first out-argument fills paddle2.
inline void refreshPaddles() {
    boatPaddles(localPlayerBoat(), &paddleRig.paddle2, &paddleRig.paddle1);
}

// Horizontal distance between the blade's two edge points. The points are stored whole in
// the rig, then measured from where they are stored.
inline float bladeEdgeGap(const Entity& paddle) {
    using namespace bladeGeometry;
    paddleRig.edgePointA = worldPointOfOffset(paddle, bladeOffset, -halfWidth);
    paddleRig.edgePointB = worldPointOfOffset(paddle, bladeOffset, halfWidth);
    const NativeVector& a = paddleRig.edgePointA;
    const NativeVector& b = paddleRig.edgePointB;
    return pointDistance(a.x, a.y, a.z, b.x, b.y, b.z);
}

// A blade is square when its edge gap, widened to double, is below 0.1.
inline bool bladeSquare(const Entity& paddle) {
    return static_cast<double>(bladeEdgeGap(paddle)) < bladeGeometry::squareGap;
}

// One blade's depth test, bladeBelowSurface of that paddle: the water is asked for from
// above the blade's middle point.
inline bool bladeWet(const Entity& paddle) {
    using namespace bladeGeometry;
    NativeVector blade = worldPointOfOffset(paddle, bladeOffset, 0.0f);
    float height = 0.0f;
    waterSurfaceAt(blade.x, blade.y, blade.z + waterQueryRise, 1, &height);
    return blade.z < height;
}

// The rig's handle of paddle1 or paddle2.
inline const Entity& paddleEntity(Paddles which) {
    return which == Paddles::paddle1 ? paddleRig.paddle1 : paddleRig.paddle2;
}

// True when the blade (for bothPaddles, either blade) lies strictly below the water. Always
// inline: a stroke's rule is mostly a constant, and then only its own test remains.
[[gnu::always_inline]] inline bool bladeBelowSurface(Paddles which) {
    using namespace bladeGeometry;
    if (which != Paddles::bothPaddles) return bladeWet(paddleEntity(which));
    // Both water queries are made before either comparison.
    NativeVector first = worldPointOfOffset(paddleRig.paddle1, bladeOffset, 0.0f);
    NativeVector second = worldPointOfOffset(paddleRig.paddle2, bladeOffset, 0.0f);
    float firstHeight = 0.0f, secondHeight = 0.0f;
    waterSurfaceAt(first.x, first.y, first.z + waterQueryRise, 1, &firstHeight);
    waterSurfaceAt(second.x, second.y, second.z + waterQueryRise, 1, &secondHeight);
    return first.z < firstHeight || second.z < secondHeight;
}

// One lever push on the ped's vehicle; the three-value form adds a centre push. The forces
// are taken by reference for the reason pushFloat is: a setting is read as it is pushed.
inline void strokePush(const float& side, const float& forward) {
    using namespace bladeGeometry;
    pushEntity(vehicleOfPed(paddleRig.ped), side, forward, leverOffset, leverPart);
}

// Too long for the compiler to inline by itself, and out of line it cost about 20 instructions
// in every frame that pushes: saved registers and the forces spilled and reloaded.
[[gnu::always_inline]] inline void strokePush(const float& side, const float& forward,
                                            const float& centreSide) {
    strokePush(side, forward);
    pushEntity(vehicleOfPed(paddleRig.ped), centreSide, 0.0f, 0.0f, 0);
}

// One stroke frame after the maneuver's own exit tests: the paddles, the gate, the depth test
// and the pushes. Inlined into every stroke loop, where its rule is mostly a constant.
[[gnu::always_inline]] inline void strokeFrame(const StrokeRule& rule, const StrokeForces& forces) {
    refreshPaddles();
    if (rule.gate != Paddles::none && !bladeSquare(paddleEntity(rule.gate))) return;
    if (!bladeBelowSurface(rule.depth)) return;
    if (rule.leadPush) strokePush(0.0f, bladeGeometry::leadForward);
    if (rule.centrePush)
        strokePush(forces.side, forces.forward, forces.centreSide);
    else
        strokePush(forces.side, forces.forward);
}

// Waits until the ped's arm lies inside the window: the right arm (bone 340) measured from
// 0.3 to the right, the left (bone 213) from 0.3 to the left. False when the wait was given up.
bool armPoseWait(Side side, ArmWindow window);

// Plays the closing clip on boat and ped for 100 ms, then stops it on both.
void finishManeuver(const char* clip, float boatFloat);
