// A float's 32-bit pattern and back: how float slots and answers travel through the hook.
// Shared by the stand-in's games and checkers.
#pragma once
#include <bit>
#include <cstdint>

namespace sim {

inline uint32_t bitsOf(float value) { return std::bit_cast<uint32_t>(value); }
inline float floatOf(uint32_t bits) { return std::bit_cast<float>(bits); }

}  // namespace sim
