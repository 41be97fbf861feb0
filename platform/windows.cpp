// The Windows side of the seam: the tick counter and the system's own ini reader.
// Takes kernel32; gives tickCountMs and profileInt.
#include <windows.h>

#include "platform/platform.h"

uint32_t tickCountMs() { return GetTickCount(); }

uint32_t profileInt(const char* section, const char* key, int32_t fallback, const char* path) {
    return GetPrivateProfileIntA(section, key, fallback, path);
}
