// Loads the plug-in as the game does, runs the frames, samples the world after each
// and adds up the ride per maneuver. Takes the core, the stand-in hook and the world.
#include "tools/oarlumeSim/ride/ride.h"

#include <cmath>

#include "harness/pluginLoad.h"
#include "simhook/simHook.h"
#include "simworld/portableMath.h"

namespace oarlumeSim {

namespace {

constexpr uint32_t startGameTimeMs = 100000;

FrameSample sample(const simworld::World& world, int frame) {
    FrameSample s;
    s.frame = frame;
    s.seconds = world.secondsSinceStart();
    s.x = world.boat().x;
    s.y = world.boat().y;
    s.headingDegrees = world.headingDegrees();
    // The boat's own axes: ahead is (sin h, cos h), to the right (cos h, -sin h).
    const simworld::Boat& boat = world.boat();
    const double sinH = simworld::sine(boat.heading), cosH = simworld::cosine(boat.heading);
    s.speed = boat.vx * sinH + boat.vy * cosH;
    s.drift = boat.vx * cosH - boat.vy * sinH;
    s.yawRateDegrees = world.boat().yawRate * 180.0 / 3.14159265358979323846;
    const simworld::ClipPlay* rider = world.riderClip();
    const simworld::ClipPlay* boatClip = world.boatClip();
    if (rider != nullptr) s.riderClip = rider->clip->name();
    if (boatClip != nullptr) s.boatClip = boatClip->clip->name();
    s.seated = world.riderSeated();
    s.maneuver = maneuverOf(rider, s.seated, world.speed());
    for (const simworld::Push& push : world.framePushes()) {
        ++s.pushes;
        s.pushSide += push.side;
        s.pushForward += push.forward;
    }
    s.stamina = world.stamina();
    s.suppressed = world.suppressedThisFrame();
    s.rightBlade = world.blade(simworld::rightPaddleHandle);
    s.leftBlade = world.blade(simworld::leftPaddleHandle);
    s.rightArm = world.armDistance(1);
    s.leftArm = world.armDistance(-1);
    return s;
}

}  // namespace

Maneuver maneuverOf(const simworld::ClipPlay* riderClip, bool seated, double speedOverWater) {
    if (riderClip == nullptr || riderClip->clip == nullptr) {
        if (!seated) return Maneuver::Ashore;
        return speedOverWater < coastingSpeed ? Maneuver::Still : Maneuver::Coasting;
    }
    // A clip started for a set time may be another maneuver than the same clip at its own
    // length: a backward turn, or a closing clip.
    const harness::ClipRow& row = harness::clipRow(riderClip->clip->clip);
    return riderClip->durationParam <= 0 ? row.maneuver : row.timed;
}

double rideLength(const Scenario& scenario, double seconds) {
    return seconds > 0.0 ? seconds : scenarioLength(scenario);
}

RideResult runRide(const Scenario& scenario, const RowingSettings& settings,
                   const RideOptions& options) {
    double seconds = rideLength(scenario, options.seconds);
    int frameCount = static_cast<int>(std::ceil(seconds * 1000.0 / rideFrameMs)) + 1;

    simworld::World world(scenario.events);
    sim::reset(&world, rideFrameMs, startGameTimeMs);
    sim::setRecording(options.trace != nullptr);
    harness::attachPlugin(settings);
    // The registrations carry addresses that differ from build to build; leave them out.
    sim::clearTrace();

    RideResult result;
    result.frames.reserve(static_cast<std::size_t>(frameCount));
    for (int frame = 0; frame < frameCount; ++frame) {
        sim::runFrames(1);
        result.frames.push_back(sample(world, frame));
        if (options.trace != nullptr) {
            for (const std::string& line : sim::traceLines()) *options.trace << line << '\n';
            sim::clearTrace();
        }
        if (options.onProgress) options.onProgress(result.frames.back().seconds, seconds);
    }
    harness::detachPlugin();
    sim::setRecording(false);
    sim::clearTrace();
    // The world dies with this call; the hook must not keep it.
    sim::reset(nullptr);

    measureRide(result);
    return result;
}

}  // namespace oarlumeSim
