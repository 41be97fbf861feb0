// The typed functions that run a few times per stroke rather than every frame: clip starts
// and stops, dictionary loads and the stamina change. The per-frame ones are inline in natives.h.
#include "bridge/natives.h"

#include "bridge/scriptHook.h"

using nativeSlots::pushAddress;
using nativeSlots::pushFloat;
using nativeSlots::pushInt;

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

void adjustPedStamina(Entity ped, float amount) {
    nativeInit(0xC3D4B754C0E86B9E);
    pushInt(ped);
    pushFloat(amount);
    nativeCall();
}
