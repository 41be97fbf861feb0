// The measures of a ride: totals of the whole ride, and per maneuver its totals, means and
// rates; and the ride's frames cut into stretches of one maneuver or sampled on a time grid.
// Takes the frames of a RideResult; gives its totals, its maneuvers, stretches and samples.
#include <cmath>

#include "simworld/portableMath.h"
#include "tools/oarlumeSim/ride/ride.h"

namespace oarlumeSim {

namespace {

using simworld::wrapDegrees;

// The measures being added up for one maneuver, with the sums their means come from.
struct Tally {
    ManeuverMeasures measures;
    double speedTime = 0.0;  // integral of the speed along the bow over the maneuver's time
    double entrySum = 0.0, exitSum = 0.0;
};

Tally& tallyOf(std::vector<Tally>& tallies, Maneuver maneuver, double at) {
    for (Tally& tally : tallies)
        if (tally.measures.maneuver == maneuver) return tally;
    Tally& added = tallies.emplace_back();
    added.measures.maneuver = maneuver;
    added.measures.firstAt = at;
    return added;
}

bool fartherFromZero(double candidate, double than) {
    return std::fabs(candidate) > std::fabs(than);
}

ManeuverMeasures finished(const Tally& tally) {
    ManeuverMeasures m = tally.measures;
    if (m.stretches > 0) {
        m.entrySpeed = tally.entrySum / m.stretches;
        m.exitSpeed = tally.exitSum / m.stretches;
    }
    if (m.seconds > 0.0) {
        m.meanSpeed = tally.speedTime / m.seconds;
        m.turnRate = m.turnDegrees / m.seconds;
        m.staminaPerMinute = m.staminaSpent * 60.0 / m.seconds;
        m.pushesPerSecond = m.pushes / m.seconds;
    }
    return m;
}

}  // namespace

// A frame's sample is taken after it ran: its pushes and the stamina it took belong to its
// maneuver. The boat moves at the next frame's start, so the way from one sample to the next
// (time, distance, turn) belongs to the earlier sample's maneuver. A stretch's entry and exit
// speeds are those of its first and its last sample.
void measureRide(RideResult& ride) {
    const std::vector<FrameSample>& frames = ride.frames;
    ride.maneuvers.clear();
    if (frames.empty()) return;
    ride.staminaStart = frames.front().stamina;
    ride.staminaEnd = frames.back().stamina;
    std::vector<Tally> tallies;
    for (const Stretch& stretch : stretchesOf(frames)) {
        Tally& tally = tallyOf(tallies, stretch.maneuver, frames[stretch.begin].seconds);
        ManeuverMeasures& m = tally.measures;
        ++m.stretches;
        tally.entrySum += frames[stretch.begin].speed;
        tally.exitSum += frames[stretch.end - 1].speed;
        for (std::size_t i = stretch.begin; i < stretch.end; ++i) {
            const FrameSample& now = frames[i];
            m.pushes += now.pushes;
            ride.pushes += now.pushes;
            if (fartherFromZero(now.speed, m.topSpeed)) m.topSpeed = now.speed;
            if (fartherFromZero(now.speed, ride.topSpeed)) {
                ride.topSpeed = now.speed;
                ride.topSpeedAt = now.seconds;
            }
            if (i > 0) m.staminaSpent += static_cast<double>(frames[i - 1].stamina - now.stamina);
            if (i + 1 == frames.size()) continue;

            const FrameSample& next = frames[i + 1];
            double dt = next.seconds - now.seconds;
            double step = std::hypot(next.x - now.x, next.y - now.y);
            m.seconds += dt;
            m.distance += step;
            m.turnDegrees += wrapDegrees(next.headingDegrees - now.headingDegrees);
            tally.speedTime += 0.5 * (now.speed + next.speed) * dt;
            ride.distance += step;
        }
    }
    for (const Tally& tally : tallies) ride.maneuvers.push_back(finished(tally));
}

std::vector<Stretch> stretchesOf(const std::vector<FrameSample>& frames) {
    std::vector<Stretch> stretches;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (stretches.empty() || stretches.back().maneuver != frames[i].maneuver)
            stretches.push_back({frames[i].maneuver, i, i});
        stretches.back().end = i + 1;
    }
    return stretches;
}

std::vector<std::size_t> samplesEvery(const std::vector<FrameSample>& frames, double step,
                                      bool withLast) {
    std::vector<std::size_t> picked;
    double next = 0.0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        // A frame's time is whole milliseconds in a double: one on a multiple is at it.
        const double at = frames[i].seconds + 1e-9;
        if (at < next) continue;
        picked.push_back(i);
        next = (std::floor(at / step) + 1.0) * step;
    }
    if (withLast && !picked.empty() && picked.back() + 1 != frames.size())
        picked.push_back(frames.size() - 1);
    return picked;
}

RideTotals totalsOf(const RideResult& ride) {
    const FrameSample& first = ride.frames.front();
    const FrameSample& last = ride.frames.back();
    RideTotals totals;
    totals.seconds = last.seconds;
    totals.distance = ride.distance;
    totals.startToEnd = std::hypot(last.x - first.x, last.y - first.y);
    totals.topSpeed = ride.topSpeed;
    totals.topSpeedAt = ride.topSpeedAt;
    totals.staminaStart = ride.staminaStart;
    totals.staminaEnd = ride.staminaEnd;
    totals.staminaSpent = ride.staminaStart - ride.staminaEnd;  // in float, as the ride keeps it
    totals.pushes = ride.pushes;
    totals.headingEnd = last.headingDegrees;
    return totals;
}

double roundedTo(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    const double shown = std::round(value * scale) / scale;
    return shown == 0.0 ? 0.0 : shown;
}

const ManeuverMeasures* RideResult::measuresOf(Maneuver maneuver) const {
    for (const ManeuverMeasures& m : maneuvers)
        if (m.maneuver == maneuver) return &m;
    return nullptr;
}

}  // namespace oarlumeSim
