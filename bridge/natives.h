// Typed functions over the game's natives: one per native, called by hash through the hook.
// Arguments go one per 64-bit slot; results are read at once and copied, never kept.
#pragma once
#include <cstdint>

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

int32_t gameTimeMs();
Entity localPlayerPed();
Entity localPlayerBoat();
Entity vehicleOfPed(Entity ped);
bool vehicleHasModel(Entity vehicle, uint32_t modelHash);
bool pedIsInBoat(Entity ped);
bool pedStateGate(Entity ped);
bool pedVehicleGate(Entity ped, Entity vehicle);
uint32_t nameHash(const char* name);
bool controlHeld(int32_t pad, uint32_t controlHash);
bool controlHeldAlt(int32_t pad, uint32_t controlHash);
void suppressControl(int32_t pad, uint32_t controlHash, int32_t third);
void loadAnimDict(const char* dictionary);
void startEntityAnim(Entity entity, const char* clip, float floatParam, int32_t firstIntParam,
                     int32_t secondIntParam);
void startPedAnim(Entity ped, const char* clip, float floatParam, int32_t firstIntParam,
                  int32_t secondIntParam);
void endEntityAnim(Entity entity, const char* dictionary, const char* clip);
bool entityAnimActive(Entity entity, const char* clip);
NativeVector worldPointOfOffset(Entity entity, float offsetX, float offsetY);
float pointDistance(float x1, float y1, float z1, float x2, float y2, float z2);
void pushEntity(Entity entity, float forceX, float forceY, float offsetY, int32_t partIndex);
void waterSurfaceAt(float x, float y, float z, int32_t flag, float* height);
float pedSpeed(Entity ped);
float boatSpeed(Entity boat);
void boatPaddles(Entity boat, Entity* firstPaddle, Entity* secondPaddle);
NativeVector bonePosition(Entity ped, int32_t boneId);
NativeVector entityPosition(Entity entity);
void setWreckedSinking(Entity boat, int32_t flag);
void raisePedFlag(Entity ped, int32_t flagId);
void adjustPedStamina(Entity ped, float amount);
