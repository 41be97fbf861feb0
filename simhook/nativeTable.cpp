// The 29 natives as the game defines them, plus the hook calls the trace records.
// Takes nothing; gives lookups by hash and by name.
#include "simhook/nativeTable.h"

#include <cstring>
#include <iterator>

namespace sim {

namespace {

constexpr SlotKind I = SlotKind::Int;
constexpr SlotKind H = SlotKind::Hash;
constexpr SlotKind F = SlotKind::Float;
constexpr SlotKind S = SlotKind::String;
constexpr SlotKind P = SlotKind::OutPointer;

constexpr NativeInfo table[] = {
    {Native::gameTimeMs, "gameTimeMs", 0x4F67E8ECA7D3F667, ResultKind::Int, 0, {}},
    {Native::localPlayerPed, "localPlayerPed", 0x096275889B8E0EE0, ResultKind::Int, 0, {}},
    {Native::localPlayerBoat, "localPlayerBoat", 0x2F96E7720B0B19EA, ResultKind::Int, 0, {}},
    {Native::vehicleOfPed, "vehicleOfPed", 0x6094AD011A2EA87D, ResultKind::Int, 1, {I}},
    {Native::vehicleHasModel, "vehicleHasModel", 0x0045A54EC7A22455, ResultKind::Bool, 2, {I, H}},
    {Native::pedIsInBoat, "pedIsInBoat", 0x2E0E1C2B4F6CB339, ResultKind::Bool, 1, {I}},
    {Native::pedStateGate, "pedStateGate", 0x1D46B417F926D34D, ResultKind::Bool, 1, {I}},
    {Native::pedVehicleGate, "pedVehicleGate", 0x660639BC60157048, ResultKind::Bool, 2, {I, I}},
    {Native::nameHash, "nameHash", 0xFD340785ADF8CFB7, ResultKind::Int, 1, {S}},
    {Native::controlHeld, "controlHeld", 0xE2587F8CBBD87B1D, ResultKind::Bool, 2, {I, H}},
    {Native::controlHeldAlt, "controlHeldAlt", 0xF3A21BCD95725A4A, ResultKind::Bool, 2, {I, H}},
    {Native::suppressControl, "suppressControl", 0xFE99B66D079CF6BC, ResultKind::None, 3,
     {I, H, I}},
    {Native::loadAnimDict, "loadAnimDict", 0xA862A2AD321F94B4, ResultKind::None, 1, {S}},
    // entity, clip, dictionary, float, 1, int, int, 0.0, 0
    {Native::startEntityAnim, "startEntityAnim", 0xDC6D22FAB76D4874, ResultKind::None, 9,
     {I, S, S, F, I, I, I, F, I}},
    // ped, dictionary, clip, float, -1.8, int, int, 0.0, 0, 0, 0, 0, 0
    {Native::startPedAnim, "startPedAnim", 0xEA47FE3719165B94, ResultKind::None, 13,
     {I, S, S, F, F, I, I, F, I, I, I, I, I}},
    {Native::endEntityAnim, "endEntityAnim", 0x97FF36A1D40EA00A, ResultKind::None, 4,
     {I, S, S, F}},
    {Native::entityAnimActive, "entityAnimActive", 0xDEE49D5CA6C49148, ResultKind::Bool, 4,
     {I, S, S, I}},
    {Native::worldPointOfOffset, "worldPointOfOffset", 0x1899F328B0E12848, ResultKind::Vector, 4,
     {I, F, F, F}},
    {Native::pointDistance, "pointDistance", 0x0BE7F4E3CDBAFB28, ResultKind::Float, 7,
     {F, F, F, F, F, F, I}},
    // entity, 0, force x, force y, force z, offset x, offset y, offset z, part, 1, 1, 1, 0, 0
    {Native::pushEntity, "pushEntity", 0xF15E8F5D333F09C4, ResultKind::None, 14,
     {I, I, F, F, F, F, F, F, I, I, I, I, I, I}},
    {Native::waterSurfaceAt, "waterSurfaceAt", 0x2B3451FA1E3142E2, ResultKind::None, 5,
     {F, F, F, I, P}},
    {Native::pedSpeed, "pedSpeed", 0x775A1CA7893AA8B5, ResultKind::Float, 1, {I}},
    {Native::boatSpeed, "boatSpeed", 0xFB6BA510A533DF81, ResultKind::Float, 1, {I}},
    {Native::boatPaddles, "boatPaddles", 0xA6E210FB4283B767, ResultKind::None, 3, {I, P, P}},
    {Native::bonePosition, "bonePosition", 0x82CFA50E34681CA5, ResultKind::Vector, 2, {I, I}},
    {Native::entityPosition, "entityPosition", 0xA86D5F069399F44D, ResultKind::Vector, 3,
     {I, I, I}},
    {Native::setWreckedSinking, "setWreckedSinking", 0x62A6D317A011EA1D, ResultKind::None, 2,
     {I, I}},
    {Native::raisePedFlag, "raisePedFlag", 0xC1E8A365BF3B29F2, ResultKind::None, 3, {I, I, I}},
    {Native::adjustPedStamina, "adjustPedStamina", 0xC3D4B754C0E86B9E, ResultKind::None, 2,
     {I, F}},

    // Pointers (module handles, script entries, handlers) print as & to keep traces stable.
    {Native::scriptWait, "scriptWait", 0, ResultKind::None, 1, {I}},
    {Native::scriptRegister, "scriptRegister", 0, ResultKind::None, 2, {P, P}},
    {Native::scriptRegisterAdditionalThread, "scriptRegisterAdditionalThread", 0,
     ResultKind::None, 2, {P, P}},
    {Native::scriptUnregister, "scriptUnregister", 0, ResultKind::None, 1, {P}},
    {Native::keyboardHandlerRegister, "keyboardHandlerRegister", 0, ResultKind::None, 1, {P}},
    {Native::keyboardHandlerUnregister, "keyboardHandlerUnregister", 0, ResultKind::None, 1,
     {P}},
};

// Every native call of a ride looks its hash up, often more than once: an open-addressed
// index over the table keeps that to a multiply and a compare or two.
constexpr std::size_t indexSize = 128;
static_assert(std::size(table) < indexSize / 2, "keep the index at most half full");

constexpr std::size_t indexSlot(uint64_t hash) {
    return static_cast<std::size_t>((hash * 0x9E3779B97F4A7C15ull) >> 57);
}

struct HashIndex {
    const NativeInfo* slots[indexSize] = {};
    constexpr HashIndex() {
        for (const NativeInfo& info : table) {
            if (info.hash == 0) continue;
            std::size_t slot = indexSlot(info.hash);
            while (slots[slot] != nullptr) slot = (slot + 1) % indexSize;
            slots[slot] = &info;
        }
    }
};

// Built by the compiler, so it is ready before any static initialiser could call.
constexpr HashIndex hashIndex;

}  // namespace

const NativeInfo* nativeByHash(uint64_t hash) {
    if (hash == 0) return nullptr;
    for (std::size_t slot = indexSlot(hash);; slot = (slot + 1) % indexSize) {
        const NativeInfo* info = hashIndex.slots[slot];
        if (info == nullptr || info->hash == hash) return info;
    }
}

const NativeInfo* nativeByName(const char* name) {
    for (const NativeInfo& info : table)
        if (std::strcmp(info.name, name) == 0) return &info;
    return nullptr;
}

const NativeInfo* nativeOfCall(const NativeCall& call) {
    if (call.hash != 0) return nativeByHash(call.hash);
    return nativeByName(call.name);
}

}  // namespace sim
