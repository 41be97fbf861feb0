// Typed functions over the game's natives: one per native, called by hash through the hook.
// Arguments go one per 64-bit slot; results are read at once and copied, never kept.
#pragma once
#include <cstdint>
#include <cstring>

#include "bridge/dictionaries.h"
#include "bridge/scriptHook.h"

using Entity = int32_t;

// How natives return world points: three floats, each in its own 8-byte slot.
struct NativeVector {
    float x;
    uint32_t unusedX;
    float y;
    uint32_t unusedY;
    float z;
    uint32_t unusedZ;
};
static_assert(sizeof(NativeVector) == 24, "natives return points as three 8-byte slots");

// The slot encoding, for the typed functions below only. The natives that run every frame
// are defined here, inline, so each call site pushes its values straight from where they
// lie (an immediate, a register, a setting in memory) with one move and one call per slot:
// as an out-of-line function each would add a call, a frame and a float spill to every use.
namespace nativeSlots {

// Ints go zero-extended: -1 travels as 0x00000000FFFFFFFF, not as all ones. Taken by
// reference for the reason pushFloat gives below: the rig's ped or paddle is read from the
// rig as it is pushed, and so are the entity arguments of the natives a stroke frame repeats.
inline void pushInt(const int32_t& value) { nativePush64(static_cast<uint32_t>(value)); }
inline void pushHash(uint32_t value) { nativePush64(value); }

// Floats travel as their 32-bit pattern in the low half, so -0.0 stays -0.0. Taken by
// reference, a float that lies in memory (a setting, a stored point) is read as it is pushed,
// straight into the argument register, instead of being carried across the earlier calls.
inline void pushFloat(const float& value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    nativePush64(bits);
}

inline void pushAddress(const void* address) {
    nativePush64(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(address)));
}

inline uint32_t callForWord() {
    uint32_t word;
    std::memcpy(&word, nativeCall(), sizeof word);
    return word;
}

inline bool callForBool() { return callForWord() != 0; }
inline int32_t callForInt() { return static_cast<int32_t>(callForWord()); }

inline float callForFloat() {
    uint32_t word = callForWord();
    float value;
    std::memcpy(&value, &word, sizeof value);
    return value;
}

inline NativeVector callForVector() {
    NativeVector point;
    std::memcpy(&point, nativeCall(), sizeof point);
    return point;
}

}  // namespace nativeSlots

inline int32_t gameTimeMs() {
    nativeInit(0x4F67E8ECA7D3F667);
    return nativeSlots::callForInt();
}

inline Entity localPlayerPed() {
    nativeInit(0x096275889B8E0EE0);
    return nativeSlots::callForInt();
}

inline Entity localPlayerBoat() {
    nativeInit(0x2F96E7720B0B19EA);
    return nativeSlots::callForInt();
}

inline Entity vehicleOfPed(const Entity& ped) {
    nativeInit(0x6094AD011A2EA87D);
    nativeSlots::pushInt(ped);
    return nativeSlots::callForInt();
}

inline bool vehicleHasModel(Entity vehicle, uint32_t modelHash) {
    nativeInit(0x0045A54EC7A22455);
    nativeSlots::pushInt(vehicle);
    nativeSlots::pushHash(modelHash);
    return nativeSlots::callForBool();
}

inline bool pedIsInBoat(Entity ped) {
    nativeInit(0x2E0E1C2B4F6CB339);
    nativeSlots::pushInt(ped);
    return nativeSlots::callForBool();
}

inline bool pedStateGate(Entity ped) {
    nativeInit(0x1D46B417F926D34D);
    nativeSlots::pushInt(ped);
    return nativeSlots::callForBool();
}

inline bool pedVehicleGate(Entity ped, Entity vehicle) {
    nativeInit(0x660639BC60157048);
    nativeSlots::pushInt(ped);
    nativeSlots::pushInt(vehicle);
    return nativeSlots::callForBool();
}

inline uint32_t nameHash(const char* name) {
    nativeInit(0xFD340785ADF8CFB7);
    nativeSlots::pushAddress(name);
    return nativeSlots::callForWord();
}

inline bool controlHeld(int32_t pad, uint32_t controlHash) {
    nativeInit(0xE2587F8CBBD87B1D);
    nativeSlots::pushInt(pad);
    nativeSlots::pushHash(controlHash);
    return nativeSlots::callForBool();
}

inline bool controlHeldAlt(int32_t pad, uint32_t controlHash) {
    nativeInit(0xF3A21BCD95725A4A);
    nativeSlots::pushInt(pad);
    nativeSlots::pushHash(controlHash);
    return nativeSlots::callForBool();
}

inline void suppressControl(int32_t pad, uint32_t controlHash, int32_t third) {
    nativeInit(0xFE99B66D079CF6BC);
    nativeSlots::pushInt(pad);
    nativeSlots::pushHash(controlHash);
    nativeSlots::pushInt(third);
    nativeCall();
}

// Clip starts and stops run a few times per stroke, not every frame: out of line, in
// natives.cpp, where one copy serves every maneuver.
void loadAnimDict(const char* dictionary);
void startEntityAnim(Entity entity, const char* clip, float floatParam, int32_t firstIntParam,
                     int32_t secondIntParam);
void startPedAnim(Entity ped, const char* clip, float floatParam, int32_t firstIntParam,
                  int32_t secondIntParam);
void endEntityAnim(Entity entity, const char* dictionary, const char* clip);

inline bool entityAnimActive(Entity entity, const char* clip) {
    nativeInit(0xDEE49D5CA6C49148);
    nativeSlots::pushInt(entity);
    nativeSlots::pushAddress(pedDictionary);
    nativeSlots::pushAddress(clip);
    nativeSlots::pushInt(1);
    return nativeSlots::callForBool();
}

inline NativeVector worldPointOfOffset(const Entity& entity, const float& offsetX,
                                       const float& offsetY) {
    nativeInit(0x1899F328B0E12848);
    nativeSlots::pushInt(entity);
    nativeSlots::pushFloat(offsetX);
    nativeSlots::pushFloat(offsetY);
    nativeSlots::pushFloat(0.0f);
    return nativeSlots::callForVector();
}

inline float pointDistance(const float& x1, const float& y1, const float& z1, const float& x2,
                           const float& y2, const float& z2) {
    nativeInit(0x0BE7F4E3CDBAFB28);
    nativeSlots::pushFloat(x1);
    nativeSlots::pushFloat(y1);
    nativeSlots::pushFloat(z1);
    nativeSlots::pushFloat(x2);
    nativeSlots::pushFloat(y2);
    nativeSlots::pushFloat(z2);
    nativeSlots::pushInt(0);
    return nativeSlots::callForFloat();
}

inline void pushEntity(Entity entity, const float& forceX, const float& forceY,
                       const float& offsetY, int32_t partIndex) {
    nativeInit(0xF15E8F5D333F09C4);
    nativeSlots::pushInt(entity);
    nativeSlots::pushInt(0);
    nativeSlots::pushFloat(forceX);
    nativeSlots::pushFloat(forceY);
    nativeSlots::pushInt(0);
    nativeSlots::pushInt(0);
    nativeSlots::pushFloat(offsetY);
    nativeSlots::pushInt(0);
    nativeSlots::pushInt(partIndex);
    nativeSlots::pushInt(1);
    nativeSlots::pushInt(1);
    nativeSlots::pushInt(1);
    nativeSlots::pushInt(0);
    nativeSlots::pushInt(0);
    nativeCall();
}

inline void waterSurfaceAt(const float& x, const float& y, const float& z, int32_t flag,
                           float* height) {
    nativeInit(0x2B3451FA1E3142E2);
    nativeSlots::pushFloat(x);
    nativeSlots::pushFloat(y);
    nativeSlots::pushFloat(z);
    nativeSlots::pushInt(flag);
    nativeSlots::pushAddress(height);
    nativeCall();
}

inline float pedSpeed(const Entity& ped) {
    nativeInit(0x775A1CA7893AA8B5);
    nativeSlots::pushInt(ped);
    return nativeSlots::callForFloat();
}

inline float boatSpeed(Entity boat) {
    nativeInit(0xFB6BA510A533DF81);
    nativeSlots::pushInt(boat);
    return nativeSlots::callForFloat();
}

inline void boatPaddles(Entity boat, Entity* firstPaddle, Entity* secondPaddle) {
    nativeInit(0xA6E210FB4283B767);
    nativeSlots::pushInt(boat);
    nativeSlots::pushAddress(firstPaddle);
    nativeSlots::pushAddress(secondPaddle);
    nativeCall();
}

inline NativeVector bonePosition(Entity ped, int32_t boneId) {
    nativeInit(0x82CFA50E34681CA5);
    nativeSlots::pushInt(ped);
    nativeSlots::pushInt(boneId);
    return nativeSlots::callForVector();
}

inline NativeVector entityPosition(Entity entity) {
    nativeInit(0xA86D5F069399F44D);
    nativeSlots::pushInt(entity);
    nativeSlots::pushInt(0);
    nativeSlots::pushInt(1);
    return nativeSlots::callForVector();
}

inline void setWreckedSinking(Entity boat, int32_t flag) {
    nativeInit(0x62A6D317A011EA1D);
    nativeSlots::pushInt(boat);
    nativeSlots::pushInt(flag);
    nativeCall();
}

inline void raisePedFlag(Entity ped, int32_t flagId) {
    nativeInit(0xC1E8A365BF3B29F2);
    nativeSlots::pushInt(ped);
    nativeSlots::pushInt(flagId);
    nativeSlots::pushInt(1);
    nativeCall();
}

// Once in about two seconds of a fast or cruise stroke: out of line too.
void adjustPedStamina(Entity ped, float amount);
