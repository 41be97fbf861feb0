// The measures of a ride: totals of the whole ride, and per maneuver its totals, means, rates
// and the figures aligned on each stretch's start; and the ride's frames cut into stretches of
// one maneuver or sampled on a time grid.
// Takes the frames of a RideResult; gives its totals, its maneuvers, stretches and samples.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "simworld/portableMath.h"
#include "tools/oarlumeSim/ride/ride.h"

namespace oarlumeSim {

namespace {

using simworld::wrapDegrees;

// A mean over the stretches that have the figure.
struct Mean {
    double sum = 0.0;
    int count = 0;
    void add(std::optional<double> value) {
        if (!value) return;
        sum += *value;
        ++count;
    }
    std::optional<double> value() const {
        return count > 0 ? std::optional(sum / count) : std::nullopt;
    }
};

// The measures being added up for one maneuver, with the sums their means come from.
struct Tally {
    ManeuverMeasures measures;
    double speedTime = 0.0;  // integral of the speed along the bow over the maneuver's time
    double entrySum = 0.0, exitSum = 0.0;
    Mean turnAt[std::size(turnMarks)], peakTurnRate, timeTo90, timeToStop, distanceToStop;
};

// One stretch's frames as seen from its start: time since it, heading change and way along
// the track, up to the frame after its last (its way there is the stretch's), and the speed.
struct Course {
    std::vector<double> time, turn, way, speed;

    void add(const FrameSample& frame, const FrameSample& start) {
        if (time.empty()) {
            time.push_back(0.0);
            turn.push_back(0.0);
            way.push_back(0.0);
        } else {
            const std::size_t last = time.size() - 1;
            time.push_back(frame.seconds - start.seconds);
            turn.push_back(turn[last] + wrapDegrees(frame.headingDegrees - headingBefore));
            way.push_back(way[last] + std::hypot(frame.x - xBefore, frame.y - yBefore));
        }
        speed.push_back(frame.speed);
        headingBefore = frame.headingDegrees;
        xBefore = frame.x;
        yBefore = frame.y;
    }
    double length() const { return time.empty() ? 0.0 : time.back(); }

    // A figure of the course at time since the start, between the frames around it; none
    // past its end. A frame's time is whole milliseconds: one a hair short of a mark is at it.
    std::optional<double> at(const std::vector<double>& figure, double since) const {
        constexpr double slack = 1e-9;
        if (time.empty() || since > length() + slack) return std::nullopt;
        auto after = std::lower_bound(time.begin(), time.end(), since - slack);
        const std::size_t k = static_cast<std::size_t>(after - time.begin());
        if (k == 0) return figure[0];
        const double share = (since - time[k - 1]) / (time[k] - time[k - 1]);
        return figure[k - 1] + (figure[k] - figure[k - 1]) * std::clamp(share, 0.0, 1.0);
    }

    // The time at which a figure first reaches a size of at least bound either way (rising)
    // or falls below it (falling), between the frames around it; none where it never does.
    std::optional<double> firstCrossing(const std::vector<double>& figure, double bound,
                                        bool rising) const {
        auto past = [&](double v) { return rising ? std::fabs(v) >= bound : std::fabs(v) < bound; };
        for (std::size_t k = 0; k < figure.size(); ++k) {
            if (!past(figure[k])) continue;
            if (k == 0) return 0.0;
            const double from = std::fabs(figure[k - 1]), to = std::fabs(figure[k]);
            const double share = to == from ? 1.0 : (bound - from) / (to - from);
            return time[k - 1] + (time[k] - time[k - 1]) * std::clamp(share, 0.0, 1.0);
        }
        return std::nullopt;
    }

    // The turn rate over window seconds ending at each frame, the one farthest from 0.
    std::optional<double> peakRate(double window) const {
        std::optional<double> peak;
        for (std::size_t k = 0; k < time.size(); ++k) {
            if (time[k] < window - 1e-9) continue;
            const double rate = (turn[k] - *at(turn, time[k] - window)) / window;
            if (!peak || std::fabs(rate) > std::fabs(*peak)) peak = rate;
        }
        return peak;
    }

private:
    double headingBefore = 0.0, xBefore = 0.0, yBefore = 0.0;
};

// The stretch's course: its frames and the one after its last, where the ride goes on.
Course courseOf(const std::vector<FrameSample>& frames, std::size_t begin, std::size_t end) {
    Course course;
    const FrameSample& start = frames[begin];
    const std::size_t last = std::min(end, frames.size() - 1);
    for (std::size_t i = begin; i <= last; ++i) course.add(frames[i], start);
    return course;
}

// A brake that gets below 2 m/s while the turn is held goes on as the same side's scull,
// after a frame or two without a clip: for the player it is one turn, which stops there.
constexpr struct {
    Maneuver brake, scull;
} brakeHandOvers[] = {{Maneuver::BrakeLeft, Maneuver::ScullLeft},
                      {Maneuver::BrakeRight, Maneuver::ScullRight}};
constexpr double handOverGap = 0.1;  // s without a clip between the two, at most

// The brake's course on through the scull it hands over to, if it does.
Course brakeCourse(const std::vector<FrameSample>& frames, const std::vector<Stretch>& stretches,
                   std::size_t index, Maneuver scull) {
    const Stretch& brake = stretches[index];
    std::size_t next = index + 1;
    auto gapAt = [&](std::size_t s) {
        const Stretch& gap = stretches[s];
        return (gap.maneuver == Maneuver::Coasting || gap.maneuver == Maneuver::Closing) &&
               frames[gap.end - 1].seconds - frames[gap.begin].seconds < handOverGap;
    };
    if (next < stretches.size() && gapAt(next)) ++next;
    if (next >= stretches.size() || stretches[next].maneuver != scull)
        return courseOf(frames, brake.begin, brake.end);
    return courseOf(frames, brake.begin, stretches[next].end);
}

void alignStretch(Tally& tally, const std::vector<FrameSample>& frames,
                  const std::vector<Stretch>& stretches, std::size_t index) {
    const Stretch& stretch = stretches[index];
    const Course course = courseOf(frames, stretch.begin, stretch.end);
    for (std::size_t m = 0; m < std::size(turnMarks); ++m)
        tally.turnAt[m].add(course.at(course.turn, turnMarks[m]));
    tally.peakTurnRate.add(course.peakRate(peakWindowSeconds));
    tally.timeTo90.add(course.firstCrossing(course.turn, 90.0, true));
    for (const auto& handOver : brakeHandOvers) {
        if (handOver.brake != stretch.maneuver) continue;
        const Course held = brakeCourse(frames, stretches, index, handOver.scull);
        const std::optional<double> stopped = held.firstCrossing(held.speed, stoppedSpeed, false);
        tally.timeToStop.add(stopped);
        tally.distanceToStop.add(stopped ? held.at(held.way, *stopped) : std::nullopt);
    }
}

Tally& tallyOf(std::vector<Tally>& tallies, Maneuver maneuver, double at) {
    for (Tally& tally : tallies)
        if (tally.measures.maneuver == maneuver) return tally;
    Tally& added = tallies.emplace_back();
    added.measures.maneuver = maneuver;
    added.measures.firstAt = at;
    return added;
}

// Stamina spent per minute of seconds; none below the ticks it takes to tell a rate.
std::optional<double> staminaPerMinute(double spent, double seconds) {
    if (seconds < staminaTicksNeeded * staminaTickSeconds) return std::nullopt;
    return spent * 60.0 / seconds;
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
        m.pushesPerSecond = m.pushes / m.seconds;
    }
    m.staminaPerMinute = staminaPerMinute(m.staminaSpent, m.seconds);
    for (std::size_t k = 0; k < std::size(turnMarks); ++k) m.*turnAtMark[k] = tally.turnAt[k].value();
    m.peakTurnRate = tally.peakTurnRate.value();
    m.timeTo90 = tally.timeTo90.value();
    m.timeToStop = tally.timeToStop.value();
    m.distanceToStop = tally.distanceToStop.value();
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
    const std::vector<Stretch> stretches = stretchesOf(frames);
    for (std::size_t s = 0; s < stretches.size(); ++s) {
        const Stretch& stretch = stretches[s];
        Tally& tally = tallyOf(tallies, stretch.maneuver, frames[stretch.begin].seconds);
        alignStretch(tally, frames, stretches, s);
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
            ride.topTurnRate = std::max(ride.topTurnRate, std::fabs(now.yawRateDegrees));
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
    double fastSpent = 0.0, cruiseSpent = 0.0;
    for (const ManeuverMeasures& m : ride.maneuvers) {
        const harness::Family family = harness::maneuverRow(m.maneuver).family;
        if (family == harness::Family::Fast) {
            totals.fastSeconds += m.seconds;
            fastSpent += m.staminaSpent;
        } else if (family == harness::Family::Cruise) {
            totals.cruiseSeconds += m.seconds;
            cruiseSpent += m.staminaSpent;
        }
    }
    totals.fastStaminaPerMinute = staminaPerMinute(fastSpent, totals.fastSeconds);
    totals.cruiseStaminaPerMinute = staminaPerMinute(cruiseSpent, totals.cruiseSeconds);
    return totals;
}

double roundedTo(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    const double shown = std::round(value * scale) / scale;
    return shown == 0.0 ? 0.0 : shown;
}

bool RideResult::offScale() const {
    return std::fabs(topSpeed) > offScaleSpeed || topTurnRate > offScaleTurnRate;
}

const ManeuverMeasures* RideResult::measuresOf(Maneuver maneuver) const {
    for (const ManeuverMeasures& m : maneuvers)
        if (m.maneuver == maneuver) return &m;
    return nullptr;
}

}  // namespace oarlumeSim
