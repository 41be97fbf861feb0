// An ini reader that answers like the Windows profile reader for what the plug-in relies on.
// Takes a file path or the text itself; gives the integer of one key.
#pragma once
#include <cstddef>
#include <cstdint>

// The leading integer of key's value in section, as the Windows profile reader reads it
// (decimal after optional blanks and one sign; "0x", "0o" and "0b" prefixes; only the first
// 29 characters count; wrapping modulo 2^32), or fallback when the file, section or key is
// missing. Names match regardless of ASCII case and outer blanks; lines starting with ';'
// are comments; only the first matching section is searched and its first matching key wins.
// A path may use '\' as separator, as ".\Oarlume.ini" does.
uint32_t iniFileInt(const char* path, const char* section, const char* key, int32_t fallback);

// The same over text already in memory.
uint32_t iniTextInt(const char* text, size_t length, const char* section, const char* key,
                    int32_t fallback);
