// A plain model of the ini rules that platform/iniReader.h follows, for the fuzzer to check it.
// Takes the whole text at once; gives the integer of one key, or the fallback.
#pragma once
#include <cstdint>
#include <string_view>

namespace iniModel {

// What GetPrivateProfileIntA(section, key, fallback, file) gives for a file holding text,
// worked out the long way: decode, split into lines, read them top to bottom.
uint32_t profileInt(std::string_view text, const char* section, const char* key,
                    int32_t fallback);

}  // namespace iniModel
