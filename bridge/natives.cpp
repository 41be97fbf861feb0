// Packs each native's arguments into slots, calls it through the hook and reads its result.
// Gives the typed functions of natives.h; nothing is cached and nothing is allocated.
#include "bridge/natives.h"

#include <cstring>

#include "bridge/idioms.h"
#include "bridge/scriptHook.h"

namespace {

// Ints go zero-extended: -1 travels as 0x00000000FFFFFFFF, not as all ones.
inline void pushInt(int32_t value) { nativePush64(static_cast<uint32_t>(value)); }
inline void pushHash(uint32_t value) { nativePush64(value); }

// Floats travel as their 32-bit pattern in the low half, so -0.0 stays -0.0.
inline void pushFloat(float value) {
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

}  // namespace

int32_t gameTimeMs() {
    nativeInit(0x4F67E8ECA7D3F667);
    return callForInt();
}

Entity localPlayerPed() {
    nativeInit(0x096275889B8E0EE0);
    return callForInt();
}

Entity localPlayerBoat() {
    nativeInit(0x2F96E7720B0B19EA);
    return callForInt();
}

Entity vehicleOfPed(Entity ped) {
    nativeInit(0x6094AD011A2EA87D);
    pushInt(ped);
    return callForInt();
}

bool vehicleHasModel(Entity vehicle, uint32_t modelHash) {
    nativeInit(0x0045A54EC7A22455);
    pushInt(vehicle);
    pushHash(modelHash);
    return callForBool();
}

bool pedIsInBoat(Entity ped) {
    nativeInit(0x2E0E1C2B4F6CB339);
    pushInt(ped);
    return callForBool();
}

bool pedStateGate(Entity ped) {
    nativeInit(0x1D46B417F926D34D);
    pushInt(ped);
    return callForBool();
}

bool pedVehicleGate(Entity ped, Entity vehicle) {
    nativeInit(0x660639BC60157048);
    pushInt(ped);
    pushInt(vehicle);
    return callForBool();
}

uint32_t nameHash(const char* name) {
    nativeInit(0xFD340785ADF8CFB7);
    pushAddress(name);
    return callForWord();
}

bool controlHeld(int32_t pad, uint32_t controlHash) {
    nativeInit(0xE2587F8CBBD87B1D);
    pushInt(pad);
    pushHash(controlHash);
    return callForBool();
}

bool controlHeldAlt(int32_t pad, uint32_t controlHash) {
    nativeInit(0xF3A21BCD95725A4A);
    pushInt(pad);
    pushHash(controlHash);
    return callForBool();
}

void suppressControl(int32_t pad, uint32_t controlHash, int32_t third) {
    nativeInit(0xFE99B66D079CF6BC);
    pushInt(pad);
    pushHash(controlHash);
    pushInt(third);
    nativeCall();
}

void loadAnimDict(const char* dictionary) {
    nativeInit(0xA862A2AD321F94B4);
    pushAddress(dictionary);
    nativeCall();
}

void startEntityAnim(Entity entity, const char* clip, float floatParam, int32_t firstIntParam,
                     int32_t secondIntParam) {
    nativeInit(0xDC6D22FAB76D4874);
    pushInt(entity);
    pushAddress(clip);
    pushAddress(boatDictionary);
    pushFloat(floatParam);
    pushInt(1);
    pushInt(firstIntParam);
    pushInt(secondIntParam);
    pushFloat(0.0f);
    pushInt(0);
    nativeCall();
}

void startPedAnim(Entity ped, const char* clip, float floatParam, int32_t firstIntParam,
                  int32_t secondIntParam) {
    nativeInit(0xEA47FE3719165B94);
    pushInt(ped);
    pushAddress(pedDictionary);
    pushAddress(clip);
    pushFloat(floatParam);
    pushFloat(-1.8f);
    pushInt(firstIntParam);
    pushInt(secondIntParam);
    pushFloat(0.0f);
    for (int i = 0; i < 5; ++i) pushInt(0);
    nativeCall();
}

void endEntityAnim(Entity entity, const char* dictionary, const char* clip) {
    nativeInit(0x97FF36A1D40EA00A);
    pushInt(entity);
    pushAddress(dictionary);
    pushAddress(clip);
    pushFloat(1.0f);
    nativeCall();
}

bool entityAnimActive(Entity entity, const char* clip) {
    nativeInit(0xDEE49D5CA6C49148);
    pushInt(entity);
    pushAddress(pedDictionary);
    pushAddress(clip);
    pushInt(1);
    return callForBool();
}

NativeVector worldPointOfOffset(Entity entity, float offsetX, float offsetY) {
    nativeInit(0x1899F328B0E12848);
    pushInt(entity);
    pushFloat(offsetX);
    pushFloat(offsetY);
    pushFloat(0.0f);
    return callForVector();
}

float pointDistance(float x1, float y1, float z1, float x2, float y2, float z2) {
    nativeInit(0x0BE7F4E3CDBAFB28);
    pushFloat(x1);
    pushFloat(y1);
    pushFloat(z1);
    pushFloat(x2);
    pushFloat(y2);
    pushFloat(z2);
    pushInt(0);
    return callForFloat();
}

void pushEntity(Entity entity, float forceX, float forceY, float offsetY, int32_t partIndex) {
    nativeInit(0xF15E8F5D333F09C4);
    pushInt(entity);
    pushInt(0);
    pushFloat(forceX);
    pushFloat(forceY);
    pushInt(0);
    pushInt(0);
    pushFloat(offsetY);
    pushInt(0);
    pushInt(partIndex);
    pushInt(1);
    pushInt(1);
    pushInt(1);
    pushInt(0);
    pushInt(0);
    nativeCall();
}

void waterSurfaceAt(float x, float y, float z, int32_t flag, float* height) {
    nativeInit(0x2B3451FA1E3142E2);
    pushFloat(x);
    pushFloat(y);
    pushFloat(z);
    pushInt(flag);
    pushAddress(height);
    nativeCall();
}

float pedSpeed(Entity ped) {
    nativeInit(0x775A1CA7893AA8B5);
    pushInt(ped);
    return callForFloat();
}

float boatSpeed(Entity boat) {
    nativeInit(0xFB6BA510A533DF81);
    pushInt(boat);
    return callForFloat();
}

void boatPaddles(Entity boat, Entity* firstPaddle, Entity* secondPaddle) {
    nativeInit(0xA6E210FB4283B767);
    pushInt(boat);
    pushAddress(firstPaddle);
    pushAddress(secondPaddle);
    nativeCall();
}

NativeVector bonePosition(Entity ped, int32_t boneId) {
    nativeInit(0x82CFA50E34681CA5);
    pushInt(ped);
    pushInt(boneId);
    return callForVector();
}

NativeVector entityPosition(Entity entity) {
    nativeInit(0xA86D5F069399F44D);
    pushInt(entity);
    pushInt(0);
    pushInt(1);
    return callForVector();
}

void setWreckedSinking(Entity boat, int32_t flag) {
    nativeInit(0x62A6D317A011EA1D);
    pushInt(boat);
    pushInt(flag);
    nativeCall();
}

void raisePedFlag(Entity ped, int32_t flagId) {
    nativeInit(0xC1E8A365BF3B29F2);
    pushInt(ped);
    pushInt(flagId);
    pushInt(1);
    nativeCall();
}

void adjustPedStamina(Entity ped, float amount) {
    nativeInit(0xC3D4B754C0E86B9E);
    pushInt(ped);
    pushFloat(amount);
    nativeCall();
}
