// The few services the plug-in takes from the operating system, behind one seam.
// windows.cpp gives them from the Windows API, posix.cpp from portable code and iniReader.cpp.
#pragma once
#include <cstdint>

// Milliseconds since some fixed moment, as a 32-bit counter that wraps.
uint32_t tickCountMs();

// The integer of key in section of the ini file at path, or fallback when any is missing;
// the 32 bits of a negative value come back as they are.
uint32_t profileInt(const char* section, const char* key, int32_t fallback, const char* path);
