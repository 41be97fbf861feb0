// Answers every native from the world's state at that moment and moves the boat once per frame
// with the pushes of the frame before. Takes the stand-in's native table; gives World.
#include "simworld/world.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "simhook/gameAnswers.h"
#include "simhook/nativeTable.h"
#include "simworld/portableMath.h"

namespace simworld {

using sim::bitsOf;
using sim::floatOf;
using sim::floatSlot;
using sim::hashSlot;
using sim::intSlot;
using sim::setBool;
using sim::setFloat;
using sim::setInt;
using sim::setLow;
using sim::setVector;
using sim::stringSlot;
using sim::writeOut;

namespace {

using harness::boatDictionary;
using harness::paddleQuery;
using harness::riderDictionary;

// Drag, per second: forward through the water the hull slips easily; sideways its keel holds
// it; a turn dies out within a second or two once the paddles stop.
constexpr double forwardDragLinear = 0.03;
constexpr double forwardDragQuadratic = 0.014;
constexpr double sideDragLinear = 2.0;
constexpr double sideDragQuadratic = 1.0;
constexpr double yawDragLinear = 1.2;
constexpr double yawDragQuadratic = 0.8;
// The share of a turn by which the keel carries the boat's way round with its heading; the
// rest becomes sideways slip, which drag takes away.
constexpr double keelTracking = 0.8;

// The rider boards at the stern and slides onto the seat at the boat's centre.
constexpr double boardingGap = 0.8;      // m
constexpr double settlingSpeed = 0.6;    // m/s
constexpr double seatHeight = 0.4;
constexpr double oarlockSide = 0.7;      // m either side of the centre line
constexpr double oarlockHeight = 0.5;    // above the water
constexpr double handHeight = 0.3;       // above the seat
// The hand moves ahead of the side point, slightly outwards: sin and cos of 15 degrees.
constexpr double handOut = 0.25881904510252074;
constexpr double handAhead = 0.96592582628906831;

constexpr float staminaFull = 100.0f;

constexpr int rightArmBone = 340;
constexpr int leftArmBone = 213;

// A point of the world's, in doubles, as the float vector a native returns.
template <typename P>
void setPoint(uint64_t result[3], const P& p) {
    setVector(result, static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z));
}

// One drag step that cannot overshoot zero whatever dt is.
double dragged(double value, double push, double linear, double quadratic, double dt) {
    return (value + push * dt) / (1.0 + (linear + quadratic * std::fabs(value)) * dt);
}

}  // namespace

std::string modelName(uint32_t model) {
    char text[48];
    bool supported = std::find(std::begin(supportedModels), std::end(supportedModels), model) !=
                     std::end(supportedModels);
    std::snprintf(text, sizeof text, "0x%08X%s", static_cast<unsigned>(model),
                  supported ? "" : " (unsupported)");
    return text;
}

World::World(std::vector<Event> timeline) : timeline_(std::move(timeline)) {
    std::stable_sort(timeline_.begin(), timeline_.end(),
                     [](const Event& a, const Event& b) { return a.atSeconds < b.atSeconds; });
}

void World::beginFrame(int /*frame*/, uint32_t gameTimeMs) {
    if (!started_) {
        started_ = true;
        startMs_ = gameTimeMs;
        nowMs_ = gameTimeMs;
    }
    double dt = static_cast<double>(gameTimeMs - nowMs_) / 1000.0;
    nowMs_ = gameTimeMs;
    if (dt > 0.0) integrate(dt);
    pushes_.clear();
    suppressed_ = 0;
    while (nextEvent_ < timeline_.size() &&
           timeline_[nextEvent_].atSeconds <= secondsSinceStart() + 1e-9)
        applyEvent(timeline_[nextEvent_++]);
}

double World::secondsSinceStart() const { return static_cast<double>(nowMs_ - startMs_) / 1000.0; }

void World::applyEvent(const Event& event) {
    switch (event.kind) {
        case Event::Kind::Hold:
            hold(event.control);
            break;
        case Event::Kind::Release:
            release(event.control);
            break;
        case Event::Kind::ReleaseAll:
            releaseAll();
            break;
        case Event::Kind::Board:
            board(event.model);
            break;
        case Event::Kind::Leave:
            leave();
            break;
        case Event::Kind::StateGate:
            setStateGate(event.on);
            break;
        case Event::Kind::VehicleGate:
            setVehicleGate(event.on);
            break;
        case Event::Kind::Speed:
            setSpeed(event.speed);
            break;
    }
}

void World::setSpeed(double speed) {
    boat_.vx = speed * sine(boat_.heading);
    boat_.vy = speed * cosine(boat_.heading);
    boat_.yawRate = 0.0;
}

void World::hold(const std::string& control) { held_.insert(sim::hashOfName(control.c_str())); }
void World::release(const std::string& control) { held_.erase(sim::hashOfName(control.c_str())); }
void World::releaseAll() { held_.clear(); }

void World::board(uint32_t model) {
    boatExists_ = true;
    boatModel_ = model;
    seated_ = true;
    boardedMs_ = nowMs_;
}

void World::leave() {
    if (!seated_) return;
    seated_ = false;
    // Stepped out to the boat's left.
    double h = boat_.heading;
    shore_ = {boat_.x - 1.5 * cosine(h), boat_.y + 1.5 * sine(h), 0.0};
    riderClip_ = {};
}

void World::integrate(double dt) {
    double forceSide = 0.0, forceForward = 0.0, torque = 0.0;
    for (const Push& push : pushes_) {
        double lever = std::clamp(static_cast<double>(push.offsetY), -leverArmLimit, leverArmLimit);
        forceSide += push.side * newtonsPerForceUnit;
        forceForward += push.forward * newtonsPerForceUnit;
        // A push to the right ahead of the centre swings the bow right: clockwise.
        torque += lever * push.side * newtonsPerForceUnit;
    }
    double s = sine(boat_.heading), c = cosine(boat_.heading);
    // Velocity in the boat's own frame: ahead along (s, c), right along (c, -s).
    double ahead = boat_.vx * s + boat_.vy * c;
    double right = boat_.vx * c - boat_.vy * s;
    ahead = dragged(ahead, forceForward / boatMass, forwardDragLinear, forwardDragQuadratic, dt);
    right = dragged(right, forceSide / boatMass, sideDragLinear, sideDragQuadratic, dt);
    boat_.yawRate =
        dragged(boat_.yawRate, torque / boatYawInertia, yawDragLinear, yawDragQuadratic, dt);
    boat_.vx = ahead * s + right * c;
    boat_.vy = ahead * c - right * s;
    boat_.x += boat_.vx * dt;
    boat_.y += boat_.vy * dt;
    double turned = boat_.yawRate * dt;
    boat_.heading += turned;
    double carried = keelTracking * turned;
    double sc = sine(carried), cc = cosine(carried);
    double vx = boat_.vx * cc + boat_.vy * sc;
    boat_.vy = -boat_.vx * sc + boat_.vy * cc;
    boat_.vx = vx;
    // Kept within one turn so sine's range reduction stays exact over long rides.
    boat_.heading = radians(compassDegrees(degrees(boat_.heading)));
}

double World::speed() const { return std::sqrt(boat_.vx * boat_.vx + boat_.vy * boat_.vy); }

double World::headingDegrees() const { return compassDegrees(degrees(boat_.heading)); }

bool World::clipActive(const ClipPlay& play) const {
    if (play.clip == nullptr) return false;
    // A clip started during a frame plays from the next one.
    if (nowMs_ <= play.startMs) return false;
    return play.durationMs <= 0 || nowMs_ - play.startMs < static_cast<uint32_t>(play.durationMs);
}

double World::clipPhase(const ClipPlay& play) const {
    uint32_t elapsed = nowMs_ - play.startMs;
    return static_cast<double>(elapsed % static_cast<uint32_t>(play.clip->lengthMs)) /
           play.clip->lengthMs;
}

const ClipPlay* World::riderClip() const { return clipActive(riderClip_) ? &riderClip_ : nullptr; }
const ClipPlay* World::boatClip() const { return clipActive(boatClip_) ? &boatClip_ : nullptr; }

void World::startClip(ClipPlay& play, std::string_view name, int32_t duration, bool looping) {
    const ClipInfo* clip = clipByName(name);
    if (clip == nullptr) return;  // not in the dictionary: the game plays nothing
    play.clip = clip;
    play.startMs = nowMs_;
    play.durationParam = duration;
    play.looping = looping;
    // A duration passed wins; -1 means the clip's own length, or for ever when it loops.
    if (duration > 0)
        play.durationMs = duration;
    else
        play.durationMs = looping ? 0 : clip->lengthMs;
}

World::Point World::riderPosition() const {
    if (!seated_) return shore_;
    // The seat is at the boat's centre; the rider comes onto it from behind.
    double gap = seatGap();
    return {boat_.x - gap * sine(boat_.heading), boat_.y - gap * cosine(boat_.heading),
            seatHeight};
}

double World::seatGap() const {
    if (!seated_) return 0.0;
    double slid = settlingSpeed * static_cast<double>(nowMs_ - boardedMs_) / 1000.0;
    return slid >= boardingGap ? 0.0 : boardingGap - slid;
}

World::Point World::pointOnRider(double offsetX, double offsetY, double up) const {
    Point p = riderPosition();
    // The rider faces the bow (or, ashore, the boat's heading as it was).
    double s = sine(boat_.heading), c = cosine(boat_.heading);
    return {p.x + offsetX * c + offsetY * s, p.y - offsetX * s + offsetY * c, p.z + up};
}

double World::armDistance(int /*side*/) const {
    // Both arms move alike: the clips are symmetric enough for the plug-in's two windows.
    const ClipPlay* play = riderClip();
    return play != nullptr ? armReach(*play->clip, clipPhase(*play)) : restingArmReach();
}

World::Point World::handPosition(int side) const {
    double reach = armDistance(side);
    double sign = side > 0 ? 1.0 : -1.0;
    // From the side point the plug-in asks for, so the arm's reach is the distance it measures.
    double out = paddleQuery.sideX + reach * handOut;
    return pointOnRider(sign * out, reach * handAhead, handHeight);
}

World::Point World::paddlePoint(int32_t paddle, double offsetX, double offsetY) const {
    double side = paddle == rightPaddleHandle ? 1.0 : -1.0;
    PaddlePose pose = restingPose();
    if (const ClipPlay* play = riderClip()) {
        bool working = play->clip->paddles == Working::Both ||
                       (play->clip->paddles == Working::Right) == (side > 0);
        pose = paddlePose(*play->clip, clipPhase(*play), working);
    }
    const double angles[4] = {pose.dip, pose.feather, pose.sweep, boat_.heading};
    PaddleTrig& trig = paddleTrig_[side > 0 ? 0 : 1];
    if (!trig.valid || std::memcmp(trig.angles, angles, sizeof angles) != 0) {
        std::memcpy(trig.angles, angles, sizeof angles);
        for (int i = 0; i < 4; ++i) {
            trig.sines[i] = sine(angles[i]);
            trig.cosines[i] = cosine(angles[i]);
        }
        trig.valid = true;
    }
    double sd = trig.sines[0], cd = trig.cosines[0];
    double sf = trig.sines[1], cf = trig.cosines[1];
    double sw = trig.sines[2], cw = trig.cosines[2];
    // In the boat's frame (x right, y ahead, z up): h points out along the shaft's horizontal
    // line, b from the oarlock to the blade, w0 across a flat blade, n across a square one.
    double hx = side * cw, hy = sw;
    double bx = hx * cd, by = hy * cd, bz = -sd;
    double w0x = -hy, w0y = hx;
    double nx = hx * sd, ny = hy * sd, nz = cd;
    double yx = w0x * cf + nx * sf, yy = w0y * cf + ny * sf, yz = nz * sf;
    // The paddle's own x axis runs from the blade towards the handle: -b.
    double px = side * oarlockSide - offsetX * bx + offsetY * yx;
    double py = -offsetX * by + offsetY * yy;
    double pz = oarlockHeight - offsetX * bz + offsetY * yz;
    double s = trig.sines[3], c = trig.cosines[3];
    return {boat_.x + px * c + py * s, boat_.y - px * s + py * c, pz};
}

BladeProbe World::blade(int32_t paddle) const {
    Point a = paddlePoint(paddle, paddleQuery.bladeX, -paddleQuery.edgeY);
    Point b = paddlePoint(paddle, paddleQuery.bladeX, paddleQuery.edgeY);
    double dx = b.x - a.x, dy = b.y - a.y;
    Point tip = paddlePoint(paddle, paddleQuery.bladeX, paddleQuery.tipY);
    return {static_cast<float>(std::sqrt(dx * dx + dy * dy)), static_cast<float>(tip.z)};
}

void World::answer(const sim::NativeCall& call, uint64_t result[3]) {
    const sim::NativeInfo* info = sim::nativeByHash(call.hash);
    if (info == nullptr) return;
    bool boatThere = boatExists_ && intSlot(call, 0) == boatHandle;
    switch (info->id) {
        case sim::Native::gameTimeMs:
            setInt(result, static_cast<int32_t>(nowMs_));
            break;
        case sim::Native::localPlayerPed:
            setInt(result, riderHandle);
            break;
        case sim::Native::localPlayerBoat:
            // The player's boat stays theirs after they step out of it.
            setInt(result, boatExists_ ? boatHandle : 0);
            break;
        case sim::Native::vehicleOfPed:
            setInt(result, intSlot(call, 0) == riderHandle && seated_ ? boatHandle : 0);
            break;
        case sim::Native::vehicleHasModel:
            setBool(result, boatThere && hashSlot(call, 1) == boatModel_);
            break;
        case sim::Native::pedIsInBoat:
            setBool(result, intSlot(call, 0) == riderHandle && seated_);
            break;
        case sim::Native::pedStateGate:
            setBool(result, intSlot(call, 0) == riderHandle && stateGate_);
            break;
        case sim::Native::pedVehicleGate:
            setBool(result, intSlot(call, 0) == riderHandle && vehicleGate_);
            break;
        case sim::Native::nameHash:
            setInt(result, static_cast<int32_t>(sim::hashOfName(stringSlot(call, 0).data())));
            break;
        case sim::Native::controlHeld:
        case sim::Native::controlHeldAlt:
            setBool(result, held_.count(hashSlot(call, 1)) > 0);
            break;
        case sim::Native::suppressControl:
            ++suppressed_;
            break;
        case sim::Native::loadAnimDict:
            loadedDictionaries_.insert(std::string(stringSlot(call, 0)));
            break;
        case sim::Native::startEntityAnim:
            // entity, clip, dictionary, blend, 1, loop, hold: (2.0, 1, 1) loops.
            if (boatThere && stringSlot(call, 2) == boatDictionary &&
                loadedDictionaries_.count(boatDictionary) > 0)
                startClip(boatClip_, stringSlot(call, 1), -1, intSlot(call, 5) == 1);
            break;
        case sim::Native::startPedAnim:
            // ped, dictionary, clip, blend in, blend out, duration, flags: flag 1 loops.
            if (intSlot(call, 0) == riderHandle && stringSlot(call, 1) == riderDictionary &&
                loadedDictionaries_.count(riderDictionary) > 0)
                startClip(riderClip_, stringSlot(call, 2), intSlot(call, 5),
                          (intSlot(call, 6) & 1) != 0);
            break;
        case sim::Native::endEntityAnim: {
            ClipPlay* play = intSlot(call, 0) == riderHandle ? &riderClip_
                             : boatThere                    ? &boatClip_
                                                            : nullptr;
            if (play != nullptr && play->clip != nullptr &&
                stringSlot(call, 2) == play->clip->name())
                *play = {};
            break;
        }
        case sim::Native::entityAnimActive: {
            const ClipPlay* play = intSlot(call, 0) == riderHandle ? riderClip()
                                   : boatThere                    ? boatClip()
                                                                  : nullptr;
            setBool(result, play != nullptr && stringSlot(call, 2) == play->clip->name());
            break;
        }
        case sim::Native::worldPointOfOffset: {
            int32_t entity = intSlot(call, 0);
            double ox = floatSlot(call, 1), oy = floatSlot(call, 2);
            if (entity == riderHandle) {
                setPoint(result, pointOnRider(ox, oy, 0.0));
            } else if (boatExists_ && (entity == rightPaddleHandle || entity == leftPaddleHandle)) {
                setPoint(result, paddlePoint(entity, ox, oy));
            } else if (boatThere) {
                double s = sine(boat_.heading), c = cosine(boat_.heading);
                setPoint(result, Point{boat_.x + ox * c + oy * s, boat_.y - ox * s + oy * c, 0.0});
            } else {
                setPoint(result, Point{0.0, 0.0, 0.0});
            }
            break;
        }
        case sim::Native::pointDistance: {
            double dx = static_cast<double>(floatSlot(call, 3)) - floatSlot(call, 0);
            double dy = static_cast<double>(floatSlot(call, 4)) - floatSlot(call, 1);
            double dz = static_cast<double>(floatSlot(call, 5)) - floatSlot(call, 2);
            // Last slot 0: measured in the horizontal plane, heights left out.
            if (intSlot(call, 6) == 0) dz = 0.0;
            setFloat(result, static_cast<float>(std::sqrt(dx * dx + dy * dy + dz * dz)));
            break;
        }
        case sim::Native::pushEntity:
            // In the boat's own frame: side on x, forward on y, at offset y along its length.
            if (boatThere)
                pushes_.push_back({floatSlot(call, 2), floatSlot(call, 3), floatSlot(call, 6)});
            break;
        case sim::Native::waterSurfaceAt:
            // Flat water everywhere, at height 0.
            writeOut(call, 4, bitsOf(0.0f));
            setBool(result, true);
            break;
        case sim::Native::pedSpeed:
            setFloat(result, static_cast<float>(intSlot(call, 0) == riderHandle && seated_ ? speed() : 0.0));
            break;
        case sim::Native::boatSpeed:
            setFloat(result, static_cast<float>(boatThere ? speed() : 0.0));
            break;
        case sim::Native::boatPaddles:
            if (boatThere) {
                writeOut(call, 1, static_cast<uint32_t>(rightPaddleHandle));
                writeOut(call, 2, static_cast<uint32_t>(leftPaddleHandle));
            }
            setBool(result, boatThere);
            break;
        case sim::Native::bonePosition: {
            int bone = intSlot(call, 1);
            if (intSlot(call, 0) != riderHandle)
                setPoint(result, Point{0.0, 0.0, 0.0});
            else if (bone == rightArmBone || bone == leftArmBone)
                setPoint(result, handPosition(bone == rightArmBone ? 1 : -1));
            else
                setPoint(result, riderPosition());
            break;
        }
        case sim::Native::entityPosition: {
            int32_t entity = intSlot(call, 0);
            if (entity == riderHandle)
                setPoint(result, riderPosition());
            else if (boatThere)
                setPoint(result, Point{boat_.x, boat_.y, 0.0});
            else
                setPoint(result, Point{0.0, 0.0, 0.0});
            break;
        }
        case sim::Native::adjustPedStamina:
            if (intSlot(call, 0) == riderHandle)
                stamina_ = std::clamp(stamina_ + floatSlot(call, 1), 0.0f, staminaFull);
            break;
        default:
            // setWreckedSinking and raisePedFlag change nothing the world models.
            break;
    }
}

}  // namespace simworld
