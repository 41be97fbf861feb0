// One simulated ride: the real plug-in registered with the stand-in hook, run frame by frame
// in the simulated world through a scenario. Gives a sample per frame and the ride's totals.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "harness/catalogue.h"
#include "settings/rowingSettings.h"
#include "simworld/world.h"
#include "tools/oarlumeSim/scenario.h"

namespace oarlumeSim {

// What the rider is doing, told from the clip playing on the rider: the catalogue's maneuvers.
using harness::Maneuver;

// Told from the rider's clip; null clip: idle when seated, ashore when not.
Maneuver maneuverOf(const simworld::ClipPlay* riderClip, bool seated);

constexpr uint32_t rideFrameMs = 16;

struct FrameSample {
    int frame = 0;
    double seconds = 0.0;  // game time since the ride began
    double x = 0.0, y = 0.0;
    double headingDegrees = 0.0;
    double speed = 0.0;
    double yawRateDegrees = 0.0;
    std::string riderClip;  // empty: none
    std::string boatClip;
    Maneuver maneuver = Maneuver::Ashore;
    int pushes = 0;
    double pushSide = 0.0;     // the frame's pushes added up, in the boat's frame
    double pushForward = 0.0;
    float stamina = 0.0f;
    bool seated = false;
    int suppressed = 0;
    simworld::BladeProbe rightBlade{};
    simworld::BladeProbe leftBlade{};
    double rightArm = 0.0;
    double leftArm = 0.0;
};

struct ManeuverTotals {
    double seconds = 0.0;
    double distance = 0.0;
    double turnDegrees = 0.0;  // signed: + to the right
    double topSpeed = 0.0;
    double staminaSpent = 0.0;
    int pushes = 0;
};

struct RideResult {
    std::vector<FrameSample> frames;
    std::map<Maneuver, ManeuverTotals> byManeuver;
    double distance = 0.0;  // along the track
    double topSpeed = 0.0;
    double topSpeedAt = 0.0;
    float staminaStart = 0.0f;
    float staminaEnd = 0.0f;
    int pushes = 0;
};

struct RideOptions {
    double seconds = 0.0;  // 0: the scenario's length
    // Called after every frame with the seconds simulated so far and the ride's length.
    std::function<void(double done, double total)> onProgress;
    // When set, the hook's trace of every native and wait goes here, frame by frame.
    std::ostream* trace = nullptr;
};

// The settings the plug-in would load: from iniPath, or, when the scenario rides without a
// settings file, through the same reader from a file that is not there.
RowingSettings settingsForRide(const Scenario& scenario, const std::string& iniPath);

// Runs the scenario with these settings in a fresh world, the plug-in loaded afresh with them
// and unloaded at the end, so rides may follow one another in one process.
RideResult runRide(const Scenario& scenario, const RowingSettings& settings,
                   const RideOptions& options);

}  // namespace oarlumeSim
