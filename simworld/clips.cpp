// The clip table and the stroke poses: smooth ramps between a few key phases of each cycle.
// Takes phases in [0, 1); gives blade dip, feather and sweep, and the arm's reach.
#include "simworld/clips.h"

#include <cmath>
#include <iterator>

#include "simworld/portableMath.h"

namespace simworld {

namespace {

using harness::Clip;

// Lengths set the pace: the fast stroke is the shortest cycle, the turns the longest.
// steer_left* work the right blade and steer_right* the left one, as on a real row boat
// (pulling the right oar swings the bow left); the brake drags the blade of its own side.
// In the order of harness::Clip, so a clip's physics is found by its index.
constexpr ClipInfo clipTable[] = {
    {Clip::Row, 1400, Working::Both, StrokeKind::Drive, 0.15, 0.60},
    {Clip::SteerLeft, 1400, Working::Right, StrokeKind::Drive, 0.15, 0.60},
    {Clip::SteerRight, 1400, Working::Left, StrokeKind::Drive, 0.15, 0.60},
    {Clip::SteerLeftCruise, 1500, Working::Right, StrokeKind::Back, 0.20, 0.70},
    {Clip::SteerRightCruise, 1500, Working::Left, StrokeKind::Back, 0.20, 0.70},
    {Clip::RowFast, 900, Working::Both, StrokeKind::Drive, 0.12, 0.62},
    {Clip::SteerLeftFast, 900, Working::Right, StrokeKind::Drive, 0.12, 0.62},
    {Clip::SteerRightFast, 900, Working::Left, StrokeKind::Drive, 0.12, 0.62},
    {Clip::RowFastCruise, 1100, Working::Both, StrokeKind::Drive, 0.14, 0.62},
    {Clip::SteerLeftFastCruise, 1100, Working::Right, StrokeKind::Drive, 0.14, 0.62},
    {Clip::SteerRightFastCruise, 1100, Working::Left, StrokeKind::Drive, 0.14, 0.62},
    {Clip::BrakeLeft, 1200, Working::Left, StrokeKind::Brake, 0.15, 0.85},
    {Clip::BrakeRight, 1200, Working::Right, StrokeKind::Brake, 0.15, 0.85},
    {Clip::ScullLeft, 1300, Working::Both, StrokeKind::Scull, 0.10, 0.40},
    {Clip::ScullRight, 1300, Working::Both, StrokeKind::Scull, 0.10, 0.40},
    {Clip::RowCruise, 1200, Working::Both, StrokeKind::Drive, 0.15, 0.60},
};

constexpr bool everyClipInOrder() {
    if (std::size(clipTable) != static_cast<std::size_t>(harness::clipCount)) return false;
    for (int i = 0; i < harness::clipCount; ++i)
        if (clipTable[i].clip != harness::clipAt(i)) return false;
    return true;
}
static_assert(everyClipInOrder(), "one row per catalogue clip, in its order");

constexpr double restDip = radians(3.0);
constexpr double workDip = radians(25.0);  // deep enough to put the blade 0.35 under
constexpr double sculDip = radians(22.0);
constexpr double square = radians(90.0);
constexpr double sweepAmplitude = radians(35.0);
constexpr double squaringLead = 0.08;  // phase the feather takes to turn
constexpr double dipLead = 0.04;       // phase the blade takes to go in or come out

// Rises from 0 at `from` to 1 at `to`.
double ramp(double phase, double from, double to) { return smoothStep((phase - from) / (to - from)); }

// 1 between rise and fall, ramping over `lead` on either side.
double plateau(double phase, double rise, double fall, double lead) {
    return ramp(phase, rise - lead, rise) * (1.0 - ramp(phase, fall, fall + lead));
}

PaddlePose drivePose(const ClipInfo& clip, double phase, double direction) {
    PaddlePose pose{};
    pose.feather = square * plateau(phase, clip.catchAt, clip.releaseAt, squaringLead);
    double in = plateau(phase, clip.catchAt + dipLead, clip.releaseAt - dipLead, 2 * dipLead);
    pose.dip = restDip + (workDip - restDip) * in;
    // The blade goes from the front of its sweep at the catch to the back at the release,
    // and swings forward again through the rest of the cycle.
    double pull = clip.releaseAt - clip.catchAt;
    double sweepShare;
    if (phase >= clip.catchAt && phase <= clip.releaseAt) {
        sweepShare = 1.0 - 2.0 * smoothStep((phase - clip.catchAt) / pull);
    } else {
        double back = phase > clip.releaseAt ? phase - clip.releaseAt : phase + 1.0 - clip.releaseAt;
        sweepShare = -1.0 + 2.0 * smoothStep(back / (1.0 - pull));
    }
    pose.sweep = direction * sweepAmplitude * sweepShare;
    return pose;
}

PaddlePose brakePose(const ClipInfo& clip, double phase) {
    PaddlePose pose{};
    double in = plateau(phase, clip.catchAt, clip.releaseAt, 0.1);
    pose.dip = restDip + (workDip - restDip) * in;
    pose.feather = square * plateau(phase, clip.catchAt, clip.releaseAt, 0.1);
    pose.sweep = -radians(20.0);
    return pose;
}

PaddlePose scullPose(const ClipInfo& clip, double phase) {
    PaddlePose pose{};
    pose.dip = sculDip;
    // Square on each of the two sweeps, turning flat at each end of them.
    double span = clip.releaseAt - clip.catchAt;
    double squared = plateau(phase, clip.catchAt, clip.releaseAt, squaringLead) +
                     plateau(phase, clip.catchAt + 0.5, clip.releaseAt + 0.5, squaringLead);
    pose.feather = square * (squared > 1.0 ? 1.0 : squared);
    pose.sweep = radians(25.0) * sine(2.0 * pi * (phase - clip.catchAt - span / 2));
    return pose;
}

}  // namespace

const ClipInfo* clipByName(std::string_view name) {
    const harness::ClipRow* row = harness::clipNamed(name);
    return row != nullptr ? &clipTable[static_cast<int>(row->clip)] : nullptr;
}

PaddlePose restingPose() { return {restDip, 0.0, 0.0}; }

PaddlePose paddlePose(const ClipInfo& clip, double phase, bool working) {
    if (!working) return restingPose();
    switch (clip.kind) {
        case StrokeKind::Drive:
            return drivePose(clip, phase, 1.0);
        case StrokeKind::Back:
            return drivePose(clip, phase, -1.0);
        case StrokeKind::Brake:
            return brakePose(clip, phase);
        case StrokeKind::Scull:
            return scullPose(clip, phase);
    }
    return restingPose();
}

double armReach(const ClipInfo& clip, double phase) {
    // Furthest out at the catch, closest in half a cycle later: 0.45 to 0.75.
    return 0.60 + 0.15 * cosine(2.0 * pi * (phase - clip.catchAt));
}

double restingArmReach() { return 0.45; }

}  // namespace simworld
