// The plug-in's outer shell: the DLL entry, the two script entries and the keyboard handler.
// The hook calls these; they run the rowing and stamina loops and record key events.
#pragma once
#include <cstdint>

#include "bridge/scriptHook.h"

// The loader's reasons for calling DllMain.
enum DllReason : uint32_t {
    processDetach = 0,
    processAttach = 1,
    threadAttach = 2,
    threadDetach = 3,
};

// The DLL entry. On 64-bit Windows this is the loader's own signature (pointer, 32-bit
// reason, pointer; int result), so it is the real entry point there. Returns 1 always.
extern "C" int DllMain(ModuleHandle moduleHandle, uint32_t reason, void* reserved);

void mainScript();
void staminaScript();

void keyboardHandler(uint32_t key, uint16_t repeats, uint8_t scanCode, int isExtended,
                     int isWithAlt, int wasDownBefore, int isUpNow);

struct KeyLogEntry {
    uint32_t tickMs;
    int32_t fifthArg;
    int32_t sixthArg;
    int32_t seventhArg;
};

// The last event of each key code 0 to 254.
constexpr uint32_t keyLogSlots = 255;
extern KeyLogEntry keyLog[keyLogSlots];

struct RowingSettings;

// Sets every module-wide value of the plug-in back to its state at load (rig, seat flag, key
// log), with these settings in place of the file's. For hosts that ride the plug-in more than
// once in one process; the DLL itself never calls it and does not link it.
void resetPluginState(const RowingSettings& settings);
