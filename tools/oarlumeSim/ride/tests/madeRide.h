// A ride made up for a test, frame by frame, without the simulation. Takes each frame's time,
// maneuver and what it measured; gives FrameSamples and the ride measured from them.
#pragma once
#include <vector>

#include "tools/oarlumeSim/ride/ride.h"

namespace madeRide {

using harness::Maneuver;

struct Frame {
    double seconds;
    Maneuver maneuver;
    double speed = 0.0;
    double heading = 0.0;
    float stamina = 100.0f;
    int pushes = 0;
    double x = 0.0, y = 0.0;
};

inline std::vector<oarlumeSim::FrameSample> framesOf(const std::vector<Frame>& made) {
    std::vector<oarlumeSim::FrameSample> frames;
    for (const Frame& f : made) {
        oarlumeSim::FrameSample& s = frames.emplace_back();
        s.frame = static_cast<int>(frames.size()) - 1;
        s.seconds = f.seconds;
        s.maneuver = f.maneuver;
        s.speed = f.speed;
        s.headingDegrees = f.heading;
        s.stamina = f.stamina;
        s.pushes = f.pushes;
        s.x = f.x;
        s.y = f.y;
    }
    return frames;
}

inline oarlumeSim::RideResult measured(const std::vector<Frame>& made) {
    oarlumeSim::RideResult ride;
    ride.frames = framesOf(made);
    oarlumeSim::measureRide(ride);
    return ride;
}

// Frames every 16 ms from 0 as the world times them (whole milliseconds), all of one maneuver.
inline std::vector<oarlumeSim::FrameSample> framesEvery16Ms(int count) {
    std::vector<Frame> made;
    for (int i = 0; i < count; ++i) made.push_back({(i * 16) / 1000.0, Maneuver::Forward});
    return framesOf(made);
}

}  // namespace madeRide
