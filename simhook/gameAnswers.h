// How a game behind the stand-in reads a call's slots and writes its answer: ints, hashes,
// floats and strings out of the slots, out-pointers read and written, results in the low halves.
#pragma once
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "simhook/simHook.h"

namespace sim {

// A float's 32-bit pattern and back: how float slots and answers travel through the hook.
constexpr uint32_t bitsOf(float value) { return std::bit_cast<uint32_t>(value); }
constexpr float floatOf(uint32_t bits) { return std::bit_cast<float>(bits); }

inline int32_t intSlot(const NativeCall& call, int i) {
    return static_cast<int32_t>(static_cast<uint32_t>(call.slots[i]));
}
inline uint32_t hashSlot(const NativeCall& call, int i) {
    return static_cast<uint32_t>(call.slots[i]);
}
inline float floatSlot(const NativeCall& call, int i) { return floatOf(hashSlot(call, i)); }

// A view of the caller's NUL-terminated string, not a copy: most are only compared.
inline std::string_view stringSlot(const NativeCall& call, int i) {
    auto* text = reinterpret_cast<const char*>(static_cast<uintptr_t>(call.slots[i]));
    return text != nullptr ? text : "";
}

// The 32 bits an out-pointer slot points at, 0 through a null pointer: what a checker saw there
// before the game answered, or what the game wrote.
inline uint32_t readOut(const NativeCall& call, int i) {
    const auto* source = reinterpret_cast<const uint32_t*>(static_cast<uintptr_t>(call.slots[i]));
    uint32_t bits = 0;
    if (source != nullptr) std::memcpy(&bits, source, sizeof bits);
    return bits;
}

// Writes 32 bits through an out-pointer slot; a null pointer is left alone.
inline void writeOut(const NativeCall& call, int i, uint32_t bits) {
    auto* target = reinterpret_cast<uint32_t*>(static_cast<uintptr_t>(call.slots[i]));
    if (target != nullptr) std::memcpy(target, &bits, sizeof bits);
}

// Only the low half of a result word is the game's; the high half keeps the hook's garbage.
inline void setLow(uint64_t result[3], int word, uint32_t bits) {
    result[word] = (result[word] & 0xFFFFFFFF00000000ull) | bits;
}
inline uint32_t lowOf(const uint64_t result[3], int word) {
    return static_cast<uint32_t>(result[word]);
}
inline void setInt(uint64_t result[3], int32_t value) {
    setLow(result, 0, static_cast<uint32_t>(value));
}
inline void setBool(uint64_t result[3], bool value) { setLow(result, 0, value ? 1u : 0u); }
inline void setFloat(uint64_t result[3], float value) { setLow(result, 0, bitsOf(value)); }
inline void setVector(uint64_t result[3], float x, float y, float z) {
    setLow(result, 0, bitsOf(x));
    setLow(result, 1, bitsOf(y));
    setLow(result, 2, bitsOf(z));
}

}  // namespace sim
