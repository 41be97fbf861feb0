// The harness's one catalogue: the game controls the plug-in names, every clip it plays with its
// maneuver, stamina group and colour in drawings, and the offsets it asks about a paddle at.
// Constant tables, indexed by enum, no setup.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string_view>

namespace harness {

// ---- Controls

// The controls the plug-in tests or suppresses. The chaos game draws random sets of them by
// index, so this order is part of every chaos seed's ride: add new controls at the end.
enum class Control : uint8_t {
    Jump,
    BoatAccelerate,
    MoveUpOnly,
    MoveDownOnly,
    BoatBrake,
    BoatTurnRightOnly,
    BoatTurnLeftOnly,
    MoveLeftOnly,
    MoveRightOnly,
    MoveUd,
    BoatTurnLr,
};

// The game's names, in the order of Control.
inline constexpr const char* controlNames[] = {
    "INPUT_JUMP",
    "INPUT_VEH_BOAT_ACCELERATE",
    "INPUT_VEH_MOVE_UP_ONLY",
    "INPUT_VEH_MOVE_DOWN_ONLY",
    "INPUT_VEH_BOAT_BRAKE",
    "INPUT_VEH_BOAT_TURN_RIGHT_ONLY",
    "INPUT_VEH_BOAT_TURN_LEFT_ONLY",
    "INPUT_VEH_MOVE_LEFT_ONLY",
    "INPUT_VEH_MOVE_RIGHT_ONLY",
    "INPUT_VEH_MOVE_UD",
    "INPUT_VEH_BOAT_TURN_LR",
};
inline constexpr int controlCount = static_cast<int>(std::size(controlNames));
static_assert(controlCount == static_cast<int>(Control::BoatTurnLr) + 1);

constexpr Control controlAt(int index) { return static_cast<Control>(index); }
constexpr const char* nameOf(Control control) { return controlNames[static_cast<int>(control)]; }

// The control of this name; none for a name the game's list does not have.
constexpr std::optional<Control> controlNamed(std::string_view name) {
    for (int i = 0; i < controlCount; ++i)
        if (name == controlNames[i]) return controlAt(i);
    return std::nullopt;
}

// Controls held together, named: ControlSet{Control::Jump, Control::MoveRightOnly}.
class ControlSet {
public:
    constexpr ControlSet() = default;
    constexpr ControlSet(std::initializer_list<Control> controls) {
        for (Control control : controls) bits_ |= bitOf(control);
    }
    // Bit i stands for controlAt(i); bits past the list are dropped.
    static constexpr ControlSet ofBits(uint32_t bits) {
        ControlSet set;
        set.bits_ = bits & ((1u << controlCount) - 1);
        return set;
    }
    constexpr bool has(Control control) const { return (bits_ & bitOf(control)) != 0; }
    constexpr void flip(Control control) { bits_ ^= bitOf(control); }
    constexpr uint32_t bits() const { return bits_; }
    constexpr bool operator==(const ControlSet&) const = default;

    // Calls f(control) for each control held, in the order of Control.
    template <typename F>
    constexpr void forEach(F&& f) const {
        for (int i = 0; i < controlCount; ++i)
            if (has(controlAt(i))) f(controlAt(i));
    }

private:
    static constexpr uint32_t bitOf(Control control) { return 1u << static_cast<int>(control); }
    uint32_t bits_ = 0;
};

// ---- Maneuvers, as a ride report tells them from the rider's clip

enum class Maneuver : uint8_t {
    Ashore,
    Still,     // seated, no clip, the boat (nearly) at rest
    Coasting,  // seated, no clip, the boat still moving
    Forward,
    SteerLeft,
    SteerRight,
    Fast,
    FastLeft,
    FastRight,
    Cruise,
    CruiseLeft,
    CruiseRight,
    BackLeft,
    BackRight,
    BrakeLeft,
    BrakeRight,
    ScullLeft,
    ScullRight,
    Closing,
};

// Maneuvers of one kind: a family is drawn in one hue, its lead maneuver's.
enum class Family : uint8_t { Forward, Fast, Cruise, BackwardTurn, Brake, Scull, None };

struct ManeuverRow {
    Maneuver maneuver;
    const char* name;
    Family family;
    const char* colour;  // every maneuver its own, so steering strokes can be told apart
};

// In the order of Maneuver. A family is a hue (Okabe and Ito's, and a brick red for the brake)
// and a side is a lightness, left lighter and right darker than the lead, so that a family's
// maneuvers and the families' leads stay apart for readers with protanopia, deuteranopia or
// tritanopia too (tools/oarlumeSim/report/tests/coloursTest.cpp checks it).
inline constexpr ManeuverRow maneuverRows[] = {
    {Maneuver::Ashore, "ashore", Family::None, "#d8c8a8"},
    {Maneuver::Still, "still", Family::None, "#6e6e6e"},
    {Maneuver::Coasting, "coasting", Family::None, "#b1b3b2"},
    {Maneuver::Forward, "forward", Family::Forward, "#0071b2"},
    {Maneuver::SteerLeft, "steer left", Family::Forward, "#56b4e9"},
    {Maneuver::SteerRight, "steer right", Family::Forward, "#004173"},
    {Maneuver::Fast, "fast", Family::Fast, "#ca6617"},
    {Maneuver::FastLeft, "fast left", Family::Fast, "#f2ae89"},
    {Maneuver::FastRight, "fast right", Family::Fast, "#862b04"},
    {Maneuver::Cruise, "cruise", Family::Cruise, "#eb9500"},
    {Maneuver::CruiseLeft, "cruise left", Family::Cruise, "#f0cd7e"},
    {Maneuver::CruiseRight, "cruise right", Family::Cruise, "#8d4d00"},
    {Maneuver::BackLeft, "back left", Family::BackwardTurn, "#bf7eaa"},
    {Maneuver::BackRight, "back right", Family::BackwardTurn, "#792f5c"},
    {Maneuver::BrakeLeft, "brake left", Family::Brake, "#a53434"},
    {Maneuver::BrakeRight, "brake right", Family::Brake, "#661117"},
    {Maneuver::ScullLeft, "scull left", Family::Scull, "#33ad7d"},
    {Maneuver::ScullRight, "scull right", Family::Scull, "#00664a"},
    {Maneuver::Closing, "closing", Family::None, "#3f3f3f"},
};

struct FamilyRow {
    Family family;
    Maneuver lead;       // whose colour the family is drawn in
    const char* legend;  // what a drawing's legend says for it
};

// In the order of Family, which is the legend's.
inline constexpr FamilyRow familyRows[] = {
    {Family::Forward, Maneuver::Forward, "forward"},
    {Family::Fast, Maneuver::Fast, "fast"},
    {Family::Cruise, Maneuver::Cruise, "cruise"},
    {Family::BackwardTurn, Maneuver::BackLeft, "backward turn"},
    {Family::Brake, Maneuver::BrakeLeft, "brake"},
    {Family::Scull, Maneuver::ScullLeft, "scull"},
    {Family::None, Maneuver::Still, "still, coasting, closing, ashore"},
};

constexpr const ManeuverRow& maneuverRow(Maneuver maneuver) {
    return maneuverRows[static_cast<int>(maneuver)];
}
constexpr const char* nameOf(Maneuver maneuver) { return maneuverRow(maneuver).name; }
constexpr const FamilyRow& familyRow(Family family) { return familyRows[static_cast<int>(family)]; }
constexpr const char* colourOf(Family family) { return maneuverRow(familyRow(family).lead).colour; }

// ---- Clips

// The stamina script drains for the fast and the cruise pace, told by these clips playing.
enum class StaminaGroup : uint8_t { None, Fast, Cruise };

// The clips the plug-in plays or tests, in the rider's and the boat's dictionary alike. The
// chaos game reports random sets of them playing by index: add new clips at the end.
enum class Clip : uint8_t {
    Row,
    SteerLeft,
    SteerRight,
    SteerLeftCruise,
    SteerRightCruise,
    RowFast,
    SteerLeftFast,
    SteerRightFast,
    RowFastCruise,
    SteerLeftFastCruise,
    SteerRightFastCruise,
    BrakeLeft,
    BrakeRight,
    ScullLeft,
    ScullRight,
    RowCruise,
};

struct ClipRow {
    Clip clip;
    const char* name;
    // The maneuver while the clip plays at its own length or loops, and while it plays for a
    // time the plug-in set: the same clip is a steering lead-in or a backward turn, a brake
    // or a stroke's closing clip, by how it was started.
    Maneuver maneuver;
    Maneuver timed;
    StaminaGroup stamina;
};

// In the order of Clip.
inline constexpr ClipRow clipRows[] = {
    {Clip::Row, "row", Maneuver::Forward, Maneuver::Forward, StaminaGroup::None},
    {Clip::SteerLeft, "steer_left", Maneuver::SteerLeft, Maneuver::SteerLeft, StaminaGroup::None},
    {Clip::SteerRight, "steer_right", Maneuver::SteerRight, Maneuver::SteerRight,
     StaminaGroup::None},
    {Clip::SteerLeftCruise, "steer_left_cruise", Maneuver::SteerLeft, Maneuver::BackLeft,
     StaminaGroup::None},
    {Clip::SteerRightCruise, "steer_right_cruise", Maneuver::SteerRight, Maneuver::BackRight,
     StaminaGroup::None},
    {Clip::RowFast, "row_fast", Maneuver::Fast, Maneuver::Fast, StaminaGroup::Fast},
    {Clip::SteerLeftFast, "steer_left_fast", Maneuver::FastLeft, Maneuver::FastLeft,
     StaminaGroup::Fast},
    {Clip::SteerRightFast, "steer_right_fast", Maneuver::FastRight, Maneuver::FastRight,
     StaminaGroup::Fast},
    {Clip::RowFastCruise, "row_fast_cruise", Maneuver::Cruise, Maneuver::Cruise,
     StaminaGroup::Cruise},
    {Clip::SteerLeftFastCruise, "steer_left_fast_cruise", Maneuver::CruiseLeft,
     Maneuver::CruiseLeft, StaminaGroup::Cruise},
    {Clip::SteerRightFastCruise, "steer_right_fast_cruise", Maneuver::CruiseRight,
     Maneuver::CruiseRight, StaminaGroup::Cruise},
    {Clip::BrakeLeft, "brake_left", Maneuver::BrakeLeft, Maneuver::Closing, StaminaGroup::None},
    {Clip::BrakeRight, "brake_right", Maneuver::BrakeRight, Maneuver::Closing,
     StaminaGroup::None},
    {Clip::ScullLeft, "scull_left", Maneuver::ScullLeft, Maneuver::ScullLeft, StaminaGroup::None},
    {Clip::ScullRight, "scull_right", Maneuver::ScullRight, Maneuver::ScullRight,
     StaminaGroup::None},
    {Clip::RowCruise, "row_cruise", Maneuver::Cruise, Maneuver::Cruise, StaminaGroup::None},
};
inline constexpr int clipCount = static_cast<int>(std::size(clipRows));

constexpr Clip clipAt(int index) { return static_cast<Clip>(index); }
constexpr const ClipRow& clipRow(Clip clip) { return clipRows[static_cast<int>(clip)]; }
constexpr const char* nameOf(Clip clip) { return clipRow(clip).name; }

// The clip of this name, or null for a clip the catalogue does not have.
constexpr const ClipRow* clipNamed(std::string_view name) {
    for (const ClipRow& row : clipRows)
        if (name == row.name) return &row;
    return nullptr;
}

// The dictionaries the clips are loaded from.
inline constexpr char boatDictionary[] = "veh_boat_paddle@rowboat@centre@in_seat@boat@base";
inline constexpr char riderDictionary[] = "veh_boat_paddle@rowboat@centre@in_seat@male@base";

// ---- Where the plug-in asks the game about a paddle and its rider

// The offsets at which the game is asked for points of a paddle and its rider, and for the
// water. Along a paddle's own x the blade lies bladeX from its origin; across it the blade's
// edges stand at -edgeY and +edgeY and its tip at tipY; the rider's side points stand at -sideX
// and +sideX along the ped's x; the water is asked waterAbove over the blade tip. Written here
// from the game's side, not taken from the plug-in, so the harness checks the plug-in's queries
// against numbers of its own. In doubles, as the simulated world measures with them; the
// plug-in passes them as floats.
struct PaddleQuery {
    double bladeX;
    double edgeY;
    double tipY;
    double sideX;
    double waterAbove;
};
inline constexpr PaddleQuery paddleQuery{-2.0, 0.09, 0.0, 0.3, 10.0};

// An offset as a call's float slot carries it.
constexpr float asked(double offset) { return static_cast<float>(offset); }

// Each table's rows stand in the order of its enum, so a row is found by index; each name is
// written once; each maneuver has a colour of its own; each family leads with one of its own.
constexpr bool catalogueHolds() {
    for (int i = 0; i < static_cast<int>(std::size(maneuverRows)); ++i) {
        if (static_cast<int>(maneuverRows[i].maneuver) != i) return false;
        for (int j = 0; j < i; ++j)
            if (std::string_view(maneuverRows[i].colour) == maneuverRows[j].colour) return false;
    }
    for (int i = 0; i < static_cast<int>(std::size(familyRows)); ++i)
        if (static_cast<int>(familyRows[i].family) != i ||
            maneuverRow(familyRows[i].lead).family != familyRows[i].family)
            return false;
    for (int i = 0; i < clipCount; ++i) {
        if (static_cast<int>(clipRows[i].clip) != i) return false;
        for (int j = 0; j < i; ++j)
            if (std::string_view(clipRows[i].name) == clipRows[j].name) return false;
    }
    for (int i = 0; i < controlCount; ++i)
        for (int j = 0; j < i; ++j)
            if (std::string_view(controlNames[i]) == controlNames[j]) return false;
    return std::size(maneuverRows) == static_cast<std::size_t>(Maneuver::Closing) + 1 &&
           std::size(familyRows) == static_cast<std::size_t>(Family::None) + 1 &&
           clipCount == static_cast<int>(Clip::RowCruise) + 1;
}
static_assert(catalogueHolds());

}  // namespace harness
