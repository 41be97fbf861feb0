// The hook's nine functions for the frame benchmarks: every answer comes from nullHook::World,
// nothing is recorded. Takes the plug-in's calls; gives answers and counts of natives and waits.
#include "bench/nullHook.h"

#include <cstring>
#include <string>
#include <vector>

#include "bridge/scriptHook.h"
#include "simhook/gameAnswers.h"

namespace nullHook {

namespace {

constexpr int32_t pedHandle = 11;
constexpr int32_t boatHandle = 22;
constexpr int32_t firstPaddleHandle = 31;
constexpr int32_t secondPaddleHandle = 32;
constexpr int noClip = -1;


World world;
Counts tally;
uint64_t framesByNatives[64];
uint64_t nativesThisFrame = 0;
uint32_t timeMs = 100000;

// The call being made, read and answered as the stand-in's games do.
sim::NativeCall call;
alignas(16) uint64_t result[3];

// Names (controls and clips) by number: the plug-in's string addresses are remembered in a
// small direct-mapped cache, so a name's text is compared only the first time it is seen.
std::vector<std::string> names;
struct CacheLine {
    const char* address = nullptr;
    int id = 0;
};
CacheLine nameCache[64];

int nameId(const char* text) {
    CacheLine& line = nameCache[(reinterpret_cast<uintptr_t>(text) >> 3) & 63];
    if (line.address == text) return line.id;
    int id = 0;
    while (id < static_cast<int>(names.size()) && names[static_cast<std::size_t>(id)] != text) ++id;
    if (id == static_cast<int>(names.size())) names.emplace_back(text);
    line = {text, id};
    return id;
}

uint64_t heldIds = 0;  // bit per name id
int playingClip = noClip;
int clipWaitsLeft = 0;

int nameIdOfSlot(int index) { return nameId(sim::stringSlot(call, index).data()); }

}  // namespace

void reset(const World& newWorld, const char* clip) {
    world = newWorld;
    tally = {};
    std::memset(framesByNatives, 0, sizeof framesByNatives);
    nativesThisFrame = 0;
    timeMs = 100000;
    heldIds = 0;
    world.heldControls.forEach(
        [](harness::Control control) { heldIds |= 1ull << nameId(harness::nameOf(control)); });
    playingClip = clip != nullptr ? nameId(clip) : noClip;
    clipWaitsLeft = world.clipFrames;
}

const Counts& counts() { return tally; }

int commonFrameNatives(uint64_t* frames) {
    int best = 0;
    for (int n = 1; n < 64; ++n)
        if (framesByNatives[n] > framesByNatives[best]) best = n;
    if (frames != nullptr) *frames = framesByNatives[best];
    return best;
}

}  // namespace nullHook

using namespace nullHook;

extern "C" {

void scriptRegister(ModuleHandle, ScriptEntry) {}
void scriptRegisterAdditionalThread(ModuleHandle, ScriptEntry) {}
void scriptUnregister(ModuleHandle) {}
void keyboardHandlerRegister(KeyboardHandler) {}
void keyboardHandlerUnregister(KeyboardHandler) {}

// Returns at once: the frame is over. A clip started on the ped runs out after its waits.
void scriptWait(uint32_t) {
    ++tally.waits;
    ++framesByNatives[nativesThisFrame < 63 ? nativesThisFrame : 63];
    nativesThisFrame = 0;
    timeMs += world.stepMs;
    if (playingClip != noClip && --clipWaitsLeft <= 0) playingClip = noClip;
}

void nativeInit(uint64_t nativeHash) {
    call.hash = nativeHash;
    call.slotCount = 0;
    ++tally.natives;
    ++nativesThisFrame;
}

void nativePush64(uint64_t slot) {
    call.slots[call.slotCount++ & (sim::maxSlots - 1)] = slot;
    ++tally.slots;
}

uint64_t* nativeCall() {
    switch (call.hash) {
        case 0x4F67E8ECA7D3F667:  // gameTimeMs
            sim::setLow(result, 0, timeMs);
            break;
        case 0x096275889B8E0EE0:  // localPlayerPed
            sim::setInt(result, pedHandle);
            break;
        case 0x2F96E7720B0B19EA:  // localPlayerBoat
        case 0x6094AD011A2EA87D:  // vehicleOfPed
            sim::setInt(result, boatHandle);
            break;
        case 0x0045A54EC7A22455:  // vehicleHasModel
            sim::setBool(result, sim::hashSlot(call, 1) == world.model);
            break;
        case 0x2E0E1C2B4F6CB339:  // pedIsInBoat
            sim::setBool(result, world.inBoat);
            break;
        case 0x1D46B417F926D34D:  // pedStateGate
        case 0x660639BC60157048:  // pedVehicleGate
            sim::setBool(result, false);
            break;
        case 0xFD340785ADF8CFB7:  // nameHash
            sim::setInt(result, nameIdOfSlot(0));
            break;
        case 0xE2587F8CBBD87B1D:  // controlHeld
        case 0xF3A21BCD95725A4A:  // controlHeldAlt
            sim::setBool(result, ((heldIds >> (sim::hashSlot(call, 1) & 63)) & 1) != 0);
            break;
        case 0xEA47FE3719165B94:  // startPedAnim
            playingClip = nameIdOfSlot(2);
            clipWaitsLeft = world.clipFrames;
            break;
        case 0x97FF36A1D40EA00A:  // endEntityAnim
            if (sim::intSlot(call, 0) == pedHandle && nameIdOfSlot(2) == playingClip)
                playingClip = noClip;
            break;
        case 0xDEE49D5CA6C49148:  // entityAnimActive
            sim::setBool(result, playingClip != noClip && nameIdOfSlot(2) == playingClip);
            break;
        case 0x1899F328B0E12848:  // worldPointOfOffset
        case 0x82CFA50E34681CA5:  // bonePosition
        case 0xA86D5F069399F44D:  // entityPosition
            sim::setVector(result, 1.0f, 2.0f, world.bladeHeight);
            break;
        case 0x0BE7F4E3CDBAFB28:  // pointDistance
            sim::setFloat(result, playingClip != noClip ? world.bladeGap : world.armDistance);
            break;
        case 0x2B3451FA1E3142E2:  // waterSurfaceAt
            sim::writeOut(call, 4, sim::bitsOf(world.waterHeight));
            break;
        case 0x775A1CA7893AA8B5:  // pedSpeed
            sim::setFloat(result, world.pedSpeed);
            break;
        case 0xFB6BA510A533DF81:  // boatSpeed
            sim::setFloat(result, world.boatSpeed);
            break;
        case 0xA6E210FB4283B767:  // boatPaddles
            sim::writeOut(call, 1, static_cast<uint32_t>(firstPaddleHandle));
            sim::writeOut(call, 2, static_cast<uint32_t>(secondPaddleHandle));
            break;
        default:  // effects: nothing to answer
            break;
    }
    return result;
}

}  // extern "C"
