// The stand-in script hook: runs registered scripts as fibers, frame by frame, answers every
// native from a Game, and records every hook call so tests can assert exact call sequences.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace sim {

constexpr int maxSlots = 16;

// One native call as the plug-in made it, and the script that made it.
struct NativeCall {
    uint64_t hash = 0;
    const char* name = "?";  // from the stand-in's own native table; "?" for an unknown hash
    uint64_t slots[maxSlots] = {};
    int slotCount = 0;
    int script = -1;  // index in registration order (0 = main script), -1 outside any script
};

// How a slot is decoded for the trace, per the stand-in's native table.
enum class SlotKind { Int, Hash, Float, String, OutPointer };

// One line of the trace: a native call, a scriptWait, or a registration call.
struct TraceEntry {
    int frame = 0;
    NativeCall call;  // for scriptWait and registration calls: name set, slots as passed
    uint64_t result = 0;  // first result word as answered (0 for effects)
};

// The game behind the natives. The hook calls answer() for every nativeCall; the call says
// which script made it.
class Game {
public:
    virtual ~Game() = default;
    // Called at the start of every frame, before any script runs.
    virtual void beginFrame(int frame, uint32_t gameTimeMs) { (void)frame, (void)gameTimeMs; }
    // Fills result (three 8-byte words for vectors; the first word for bool/int/float),
    // and writes through any out-pointer slots.
    virtual void answer(const NativeCall& call, uint64_t result[3]) = 0;
};

// Starts afresh: no scripts, no handlers, empty trace, frame 0, game time startMs.
void reset(Game* game, uint32_t frameStepMs = 16, uint32_t startMs = 100000);

// Runs frames: each frame, game->beginFrame, then every script whose wait has run out,
// in registration order (scriptRegister's before scriptRegisterAdditionalThread's),
// then game time advances by frameStepMs.
void runFrames(int count);

int frame();
uint32_t gameTimeMs();
// The script running now, as NativeCall::script numbers it: -1 between scripts.
int currentScript();
// Scripts the stand-in still holds, each with its fiber: registered ones, and removed or
// finished ones until the sweep after their frame frees them.
int scriptCount();
void setRecording(bool on);

const std::vector<TraceEntry>& trace();
void clearTrace();

// Delivers a key event to every registered handler.
void sendKey(uint32_t key, uint16_t repeats, uint8_t scanCode, int isExtended, int isWithAlt,
             int wasDownBefore, int isUpNow);

// "pushEntity(7, 0, 0, 1.5, 0, 0, 100, 0, 57, 1, 1, 1, 0, 0)": ints as signed decimals
// (a high half that is not zero shows as 0x... so a wrong encoding stands out), floats as
// %.9g of their low 32 bits, strings quoted, control hashes as the name that produced them,
// out-pointers as &.
std::string formatCall(const NativeCall& call);

// The trace as text lines "frame script call", optionally only the calls named in `only`.
std::vector<std::string> traceLines(const std::vector<std::string>& only = {});

// The stand-in's name hash (Jenkins one-at-a-time over the lower-cased name).
uint32_t hashOfName(const char* name);

}  // namespace sim
