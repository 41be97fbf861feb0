// The second script: keeps the boat controls suppressed while the player rows and takes
// stamina while fast or cruise clips play.
#pragma once
#include <cstdint>

// One pass with the drain timer kept by the caller; ends with its frame's wait.
void staminaPass(int32_t& lastDrainCheck);

// The stamina script's body; never returns.
[[noreturn]] void StaminaDrain();
