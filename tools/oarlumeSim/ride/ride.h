// One simulated ride: the real plug-in registered with the stand-in hook, run frame by frame
// in the simulated world through a scenario. Gives a sample per frame and the ride's totals,
// and the ways the reports walk the frames: stretches, samples on a time grid, maneuvers seen.
#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <type_traits>
#include <vector>

#include "harness/catalogue.h"
#include "settings/rowingSettings.h"
#include "simworld/world.h"
#include "tools/oarlumeSim/ride/measures.h"
#include "tools/oarlumeSim/ride/scenario.h"

namespace oarlumeSim {

// What the rider is doing, told from the clip playing on the rider: the catalogue's maneuvers.
using harness::Maneuver;

// Below this speed over the water a seated rider without a clip sits still; above, coasts.
constexpr double coastingSpeed = 0.1;  // m/s

// Told from the rider's clip; with none, still or coasting when seated, ashore when not.
Maneuver maneuverOf(const simworld::ClipPlay* riderClip, bool seated, double speedOverWater);

constexpr uint32_t rideFrameMs = 16;

struct FrameSample {
    int frame = 0;
    double seconds = 0.0;  // game time since the ride began
    double x = 0.0, y = 0.0;
    double headingDegrees = 0.0;
    double speed = 0.0;  // m/s along the bow: negative when the boat goes backwards
    double drift = 0.0;  // m/s across the bow, + to the right
    double yawRateDegrees = 0.0;
    const char* riderClip = nullptr;  // the catalogue's name; null: none
    const char* boatClip = nullptr;
    Maneuver maneuver = Maneuver::Ashore;
    int pushes = 0;
    double pushSide = 0.0;  // the frame's pushes added up, in the boat's frame
    double pushForward = 0.0;
    float stamina = 0.0f;
    bool seated = false;
    int suppressed = 0;
    simworld::BladeProbe rightBlade{};
    simworld::BladeProbe leftBlade{};
    double rightArm = 0.0;
    double leftArm = 0.0;
};

struct RideResult {
    std::vector<FrameSample> frames;
    std::vector<ManeuverMeasures> maneuvers;  // in the order they first happen
    double distance = 0.0;                    // along the track
    double topSpeed = 0.0;                    // along the bow, farthest from 0, signed
    double topSpeedAt = 0.0;
    float staminaStart = 0.0f;
    float staminaEnd = 0.0f;
    int pushes = 0;

    // The measures of a maneuver, or null when the ride never had it.
    const ManeuverMeasures* measuresOf(Maneuver maneuver) const;
};

struct RideOptions {
    double seconds = 0.0;  // 0: the scenario's length
    // Called after every frame with the seconds simulated so far and the ride's length.
    std::function<void(double done, double total)> onProgress;
    // When set, the hook's trace of every native and wait goes here, frame by frame.
    std::ostream* trace = nullptr;
};

// Fills the ride's totals and its maneuvers' measures from its frames.
void measureRide(RideResult& ride);

// Every maneuver of the runs: in the order the first run's ride first met them, then the
// others'. rideOf gives a run's ride, or a pointer to it (a member pointer will do).
template <class Runs, class RideOf>
std::vector<Maneuver> maneuversFirstSeen(const Runs& runs, RideOf rideOf) {
    std::vector<Maneuver> order;
    for (const auto& run : runs) {
        const auto& given = std::invoke(rideOf, run);
        const RideResult* ride;
        if constexpr (std::is_pointer_v<std::remove_cvref_t<decltype(given)>>)
            ride = given;
        else
            ride = &given;
        for (const ManeuverMeasures& m : ride->maneuvers)
            if (std::find(order.begin(), order.end(), m.maneuver) == order.end())
                order.push_back(m.maneuver);
    }
    return order;
}

// Frames [begin, end) of one maneuver.
struct Stretch {
    Maneuver maneuver;
    std::size_t begin, end;
};

// The ride's stretches in time order, each as long as its maneuver lasts.
std::vector<Stretch> stretchesOf(const std::vector<FrameSample>& frames);

// Indices of the first frame at or after each multiple of step seconds, each frame once however
// many multiples it is the first for. withLast adds the last frame where it is not one of them,
// for a line that has to reach the ride's end.
std::vector<std::size_t> samplesEvery(const std::vector<FrameSample>& frames, double step,
                                      bool withLast = false);

// The ride's length: seconds when given, else the scenario's own.
double rideLength(const Scenario& scenario, double seconds);

// The totals the reports show; the ride must have frames.
RideTotals totalsOf(const RideResult& ride);

// Runs the scenario with these settings in a fresh world, the plug-in loaded afresh with them
// and unloaded at the end, so rides may follow one another in one process.
RideResult runRide(const Scenario& scenario, const RowingSettings& settings,
                   const RideOptions& options);

}  // namespace oarlumeSim
