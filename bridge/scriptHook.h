// The script hook's nine functions, as the plug-in calls them.
// Plain C names here; the Windows import library maps each to the hook's decorated export.
#pragma once
#include <cstdint>

using ModuleHandle = void*;
using ScriptEntry = void (*)();
using KeyboardHandler = void (*)(uint32_t key, uint16_t repeats, uint8_t scanCode,
                                 int isExtended, int isWithAlt, int wasDownBefore, int isUpNow);

extern "C" {
void scriptRegister(ModuleHandle module, ScriptEntry entry);
void scriptRegisterAdditionalThread(ModuleHandle module, ScriptEntry entry);
void scriptUnregister(ModuleHandle module);
void scriptWait(uint32_t ms);
void keyboardHandlerRegister(KeyboardHandler handler);
void keyboardHandlerUnregister(KeyboardHandler handler);
void nativeInit(uint64_t hash);
void nativePush64(uint64_t slot);
uint64_t* nativeCall();
}
