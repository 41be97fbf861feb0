// The game's side of the native table: each native the stand-in knows, by hash, with how its
// slots are decoded and what kind of result it gives. Written apart from the plug-in's table.
#pragma once
#include <cstdint>

#include "simhook/simHook.h"

namespace sim {

enum class Native {
    gameTimeMs,
    localPlayerPed,
    localPlayerBoat,
    vehicleOfPed,
    vehicleHasModel,
    pedIsInBoat,
    pedStateGate,
    pedVehicleGate,
    nameHash,
    controlHeld,
    controlHeldAlt,
    suppressControl,
    loadAnimDict,
    startEntityAnim,
    startPedAnim,
    endEntityAnim,
    entityAnimActive,
    worldPointOfOffset,
    pointDistance,
    pushEntity,
    waterSurfaceAt,
    pedSpeed,
    boatSpeed,
    boatPaddles,
    bonePosition,
    entityPosition,
    setWreckedSinking,
    raisePedFlag,
    adjustPedStamina,
    // Hook calls that the trace records beside the natives.
    scriptWait,
    scriptRegister,
    scriptRegisterAdditionalThread,
    scriptUnregister,
    keyboardHandlerRegister,
    keyboardHandlerUnregister,
};

enum class ResultKind { None, Bool, Int, Float, Vector };

struct NativeInfo {
    Native id;
    const char* name;
    uint64_t hash;  // 0 for the hook's own calls
    ResultKind result;
    int slotCount;
    SlotKind kinds[maxSlots];
};

// The native of this hash, or null.
const NativeInfo* nativeByHash(uint64_t hash);
// A native or hook call of this name, or null.
const NativeInfo* nativeByName(const char* name);
// The entry that decodes this call: by hash for natives, by name for the hook's calls.
const NativeInfo* nativeOfCall(const NativeCall& call);

}  // namespace sim
