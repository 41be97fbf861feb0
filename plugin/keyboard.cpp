// The keyboard handler and keyLog, the last event recorded per key code.
// Takes key events from the hook and the tick counter; gives keyLog.
#include "platform/platform.h"
#include "plugin/plugin.h"

KeyLogEntry keyLog[keyLogSlots];

// Plain 32-bit stores, no lock: a reader racing the handler may see one slot half old, half
// new, which nothing in the plug-in depends on.
void keyboardHandler(uint32_t key, uint16_t /*repeats*/, uint8_t /*scanCode*/, int /*isExtended*/,
                     int isWithAlt, int wasDownBefore, int isUpNow) {
    if (key >= keyLogSlots) return;
    KeyLogEntry& slot = keyLog[key];
    slot.tickMs = tickCountMs();
    slot.fifthArg = isWithAlt;
    slot.sixthArg = wasDownBefore;
    slot.seventhArg = isUpNow;
}
