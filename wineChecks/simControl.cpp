// The control functions the stand-in ScriptHookRDR2.dll exports to oarlume-host.exe.
// Takes the stand-in hook and its scripted game; gives simControl.h over plain C types.
#include "wineChecks/simControl.h"

#include <cstring>
#include <string>

#include "harness/scriptedGame.h"
#include "harness/scriptedRide.h"
#include "simhook/simHook.h"

namespace {

// Function-local static, so one game lives as long as the DLL and is built on first use; both
// resets assign over it, so the address handed to sim::reset never changes.
harness::ScriptedGame& builtInGame() {
    static harness::ScriptedGame game;
    return game;
}

}  // namespace

extern "C" {

void simReset(uint32_t frameStepMs) {
    // The game is cleared before sim::reset sees it, so no state from an earlier run carries over.
    builtInGame() = harness::ScriptedGame{};
    sim::reset(&builtInGame(), frameStepMs);
}

void simResetScriptedRide() {
    builtInGame() = harness::ScriptedGame{};
    // The order is clear, then ride set-up, then sim::reset with the ride's own frame step.
    harness::setUpScriptedRide(builtInGame());
    sim::reset(&builtInGame(), harness::scriptedRideStepMs);
}

void simRunFrames(int count) { sim::runFrames(count); }

void simSendKey(uint32_t key, uint16_t repeats, uint8_t scanCode, int isExtended, int isWithAlt,
                int wasDownBefore, int isUpNow) {
    sim::sendKey(key, repeats, scanCode, isExtended, isWithAlt, wasDownBefore, isUpNow);
}

int simFrame() { return sim::frame(); }

int simScriptCount() { return sim::scriptCount(); }

void simSetRecording(int on) { sim::setRecording(on != 0); }

std::size_t simTraceCount() { return sim::trace().size(); }

int simTraceEntry(std::size_t index, const char** name, int* frame, int* script, uint64_t* slots,
                  int* slotCount) {
    const std::vector<sim::TraceEntry>& trace = sim::trace();
    // An index past the end returns 0 and leaves every out-parameter untouched.
    if (index >= trace.size()) return 0;
    const sim::TraceEntry& entry = trace[index];
    *name = entry.call.name;
    *frame = entry.frame;
    *script = entry.call.script;
    *slotCount = entry.call.slotCount;
    // The whole slots array is copied whatever slotCount says, so the caller's buffer must hold
    // sizeof entry.call.slots bytes.
    std::memcpy(slots, entry.call.slots, sizeof entry.call.slots);
    return 1;
}

std::size_t simTraceText(char* buffer, std::size_t size) {
    std::string text;
    for (const std::string& line : sim::traceLines()) {
        text += line;
        text += '\n';
    }
    // Copies only when size exceeds the length, leaving room for the NUL; for example, 10
    // characters of text need a size of 11. Otherwise the buffer is left alone.
    if (buffer != nullptr && size > text.size()) std::memcpy(buffer, text.c_str(), text.size() + 1);
    return text.size();
}
}
