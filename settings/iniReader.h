// An ini reader that answers like the Windows profile reader for what the plug-in relies on.
// Takes a file path or the text itself; gives the integer of one key.
#pragma once
#include <cstddef>
#include <cstdint>

// The leading decimal integer of key's value in section, wrapping modulo 2^32, or fallback
// when the file, section or key is missing. Names match regardless of case and outer blanks;
// lines starting with ';' are comments; the first matching section and key win.
// A path may use '\' as separator, as ".\Oarlume.ini" does.
uint32_t iniFileInt(const char* path, const char* section, const char* key, int32_t fallback);

// The same over text already in memory.
uint32_t iniTextInt(const char* text, size_t length, const char* section, const char* key,
                    int32_t fallback);
