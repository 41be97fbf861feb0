// The portable side of the seam: a monotonic millisecond counter and our own ini reader.
// Takes the C library's clock and platform/iniReader; gives tickCountMs and profileInt.
#include <ctime>

#include "platform/platform.h"
#include "platform/iniReader.h"

uint32_t tickCountMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint32_t>(static_cast<uint64_t>(now.tv_sec) * 1000u +
                                 static_cast<uint64_t>(now.tv_nsec) / 1000000u);
}

uint32_t profileInt(const char* section, const char* key, int32_t fallback, const char* path) {
    return iniFileInt(path, section, key, fallback);
}
