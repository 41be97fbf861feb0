// The table of half-written files a stop removes, and the handler that does it. Takes paths;
// gives removePartialsOnStop, removeOnStop and forgetOnStop.
#include "tools/oarlumeSim/files/stopCleanup.h"

#include <atomic>
#include <csignal>
#include <cstring>

#include "tools/oarlumeSim/files/system.h"

namespace oarlumeSim {

namespace {

// A command writes five outputs at most; room to spare. A path longer than a slot cannot be
// opened on Linux anyway (4096 bytes).
constexpr std::size_t slotCount = 16;
constexpr std::size_t pathRoom = 4096;

// A slot's path is written only while its flag is 0; the handler reads it only while it is 1.
char paths[slotCount][pathRoom];
volatile std::sig_atomic_t used[slotCount];

extern "C" void removePartials(int signal) {
    for (std::size_t slot = 0; slot < slotCount; ++slot)
        if (used[slot] != 0) os::removeInHandler(paths[slot]);
    os::dieOfSignal(signal);
}

}  // namespace

void removePartialsOnStop() { os::onStopSignals(removePartials); }

bool removeOnStop(const std::string& path) {
    if (path.size() >= pathRoom) return false;
    for (std::size_t slot = 0; slot < slotCount; ++slot) {
        if (used[slot] != 0) continue;
        std::memcpy(paths[slot], path.c_str(), path.size() + 1);
        std::atomic_signal_fence(std::memory_order_seq_cst);
        used[slot] = 1;
        return true;
    }
    return false;
}

void forgetOnStop(const std::string& path) {
    for (std::size_t slot = 0; slot < slotCount; ++slot)
        if (used[slot] != 0 && path == paths[slot]) {
            used[slot] = 0;
            std::atomic_signal_fence(std::memory_order_seq_cst);
            return;
        }
}

}  // namespace oarlumeSim
