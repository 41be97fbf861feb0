// The stand-in hook DLL's control functions, plain C so a program with its own runtime can
// drive it: reset with a built-in game, run frames, send keys, read the trace.
#pragma once
#include <cstddef>
#include <cstdint>

extern "C" {

// Starts afresh with a default scripted game, frame 0, game time 100000.
void simReset(uint32_t frameStepMs);
// Starts afresh with the scripted game set up for the scripted ride.
void simResetScriptedRide();
void simRunFrames(int count);
void simSendKey(uint32_t key, uint16_t repeats, uint8_t scanCode, int isExtended, int isWithAlt,
                int wasDownBefore, int isUpNow);
int simFrame();
// Scripts the stand-in holds (with their fibers); 0 once a plug-in is unloaded.
int simScriptCount();
void simSetRecording(int on);

std::size_t simTraceCount();
// Entry index of the trace; name lives as long as the DLL; slots takes 16 words.
// Returns 0 when index is past the end.
int simTraceEntry(std::size_t index, const char** name, int* frame, int* script, uint64_t* slots,
                  int* slotCount);
// The trace lines, one per line with a newline each, into buffer (NUL-terminated when it fits).
// Returns the length of the whole text, so a first call with size 0 gives the size needed.
std::size_t simTraceText(char* buffer, std::size_t size);
}
