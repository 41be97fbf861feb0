// The simulated world behind the natives: a row boat on flat water, its rider, two paddles,
// the clips playing on them, held controls and a stamina meter, driven by an event timeline.
#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "simhook/simHook.h"
#include "simworld/clips.h"

namespace simworld {

// The boat models the plug-in supports, and one it does not.
constexpr uint32_t supportedModels[3] = {0x9FD6BA58u, 0xE84E6B74u, 0xF097BC6Cu};
constexpr uint32_t otherModel = 0x3C3B1A20u;

// Handles of the world's entities. The right paddle is written through boatPaddles' first
// out-pointer, the left one through the second.
constexpr int32_t riderHandle = 4;
constexpr int32_t boatHandle = 100;
constexpr int32_t rightPaddleHandle = 101;
constexpr int32_t leftPaddleHandle = 102;

// What the scenario changes in the world at a given time.
struct Event {
    enum class Kind { Hold, Release, ReleaseAll, Board, Leave, StateGate, VehicleGate, Speed };
    double atSeconds = 0.0;  // from the start of the ride
    Kind kind = Kind::Hold;
    std::string control;  // Hold, Release
    uint32_t model = supportedModels[0];  // Board
    bool on = false;                      // StateGate, VehicleGate
    double speed = 0.0;                   // Speed: m/s along the heading, - backwards
};

// A clip playing on an entity.
struct ClipPlay {
    const ClipInfo* clip = nullptr;  // null: nothing plays
    uint32_t startMs = 0;
    int32_t durationMs = 0;  // 0: until stopped or replaced
    int32_t durationParam = 0;  // the duration slot as passed (-1: the clip's own length)
    bool looping = false;
};

// One push as the plug-in asked for it, in the boat's own frame.
struct Push {
    float side;     // force along the boat's x (to the right)
    float forward;  // force along its y (towards the bow)
    float offsetY;  // where along the boat, as passed
};

// The boat as a rigid body on the water plane. Heading is a compass angle: 0 towards +y,
// growing clockwise; the boat's own x axis points to its right.
struct Boat {
    double x = 0.0, y = 0.0;
    double heading = 0.0;  // radians
    double vx = 0.0, vy = 0.0;
    double yawRate = 0.0;  // radians per second, clockwise
};

// A paddle blade's state as the natives report it, for tests and the ride's CSV.
struct BladeProbe {
    float edgeGap;  // horizontal distance between the blade's two edge points
    float height;   // of the blade point, the water being at 0
};

class World : public sim::Game {
public:
    explicit World(std::vector<Event> timeline = {});

    void beginFrame(int frame, uint32_t gameTimeMs) override;
    void answer(const sim::NativeCall& call, uint64_t result[3]) override;

    // The world's physical constants; the ride prints them, nothing else needs them.
    static constexpr double boatMass = 200.0;          // kg, boat and rider
    static constexpr double boatYawInertia = 270.0;    // kg m^2
    static constexpr double newtonsPerForceUnit = 250.0;
    static constexpr double leverArmLimit = 2.0;       // m, half the hull's length

    // Direct changes, as the timeline makes them.
    void hold(const std::string& control);
    void release(const std::string& control);
    void releaseAll();
    void board(uint32_t model);
    void leave();
    void setStateGate(bool on) { stateGate_ = on; }
    void setVehicleGate(bool on) { vehicleGate_ = on; }
    // Sets the boat moving at speed along its heading (negative: backwards), sliding and
    // turning no more: a maneuver can then be measured from a known entry speed.
    void setSpeed(double speed);

    // What the ride reads after each frame.
    const Boat& boat() const { return boat_; }
    double speed() const;                  // m/s over the water
    double headingDegrees() const;         // compass, [0, 360)
    bool riderSeated() const { return seated_; }
    float stamina() const { return stamina_; }
    double secondsSinceStart() const;
    // The clip playing on the rider now (null when none), and the start values it was given.
    const ClipPlay* riderClip() const;
    const ClipPlay* boatClip() const;
    // Pushes the plug-in made during the frame that ran last (applied at the next frame).
    const std::vector<Push>& framePushes() const { return pushes_; }
    int suppressedThisFrame() const { return suppressed_; }
    BladeProbe blade(int32_t paddle) const;
    double armDistance(int side) const;  // +1 right hand, -1 left hand
    double seatGap() const;              // rider to seat, horizontal

private:
    struct Point {
        double x, y, z;
    };

    void applyEvent(const Event& event);
    void integrate(double dt);
    double clipPhase(const ClipPlay& play) const;
    bool clipActive(const ClipPlay& play) const;
    Point riderPosition() const;
    Point paddlePoint(int32_t paddle, double offsetX, double offsetY) const;
    Point pointOnRider(double offsetX, double offsetY, double up) const;
    Point handPosition(int side) const;
    void startClip(ClipPlay& play, std::string_view name, int32_t duration, bool looping);

    std::vector<Event> timeline_;
    std::size_t nextEvent_ = 0;
    bool started_ = false;
    uint32_t startMs_ = 0;
    uint32_t nowMs_ = 0;

    Boat boat_;
    bool boatExists_ = false;
    uint32_t boatModel_ = 0;
    bool seated_ = false;
    uint32_t boardedMs_ = 0;
    Point shore_{-3.0, 0.0, 0.0};  // where the rider stands when not in the boat
    bool stateGate_ = false;
    bool vehicleGate_ = false;
    float stamina_ = 100.0f;

    std::set<uint32_t> held_;  // control hashes
    std::set<std::string> loadedDictionaries_;
    ClipPlay riderClip_;
    ClipPlay boatClip_;

    std::vector<Push> pushes_;  // made during the current frame, applied at the next
    int suppressed_ = 0;

    // The sines and cosines paddlePoint last took, per paddle, by the exact bits of their
    // angles: a frame asks for the same paddle's points several times and each needs eight.
    struct PaddleTrig {
        double angles[4];  // dip, feather, sweep, heading
        double sines[4];
        double cosines[4];
        bool valid = false;
    };
    mutable PaddleTrig paddleTrig_[2];
};

// The name the world gives a boat model in reports: its hash, and whether it is supported.
std::string modelName(uint32_t model);

}  // namespace simworld
