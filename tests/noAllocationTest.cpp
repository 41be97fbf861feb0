// Counts every heap allocation made while plug-in code runs on its script fibers, over the scripted
// ride and chaos runs, and requires none. Replaces the allocator, so it runs without sanitizers.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "bridge/natives.h"
#include "bridge/scriptHook.h"
#include "harness/chaosGame.h"
#include "harness/pluginLoad.h"
#include "harness/scriptedGame.h"
#include "harness/scriptedRide.h"
#include "settings/rowingSettings.h"
#include "simhook/simHook.h"

#if defined(__SANITIZE_ADDRESS__)
#define OARLUME_OWN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OARLUME_OWN_ALLOCATOR 1
#endif
#endif

#ifndef OARLUME_OWN_ALLOCATOR
#include <pthread.h>

// Every allocation goes through these and on to glibc's own allocator. One counts while it is
// armed, on the main thread, while the hook runs a script (so on a script's fiber) and outside
// the game's answer: that is plug-in code, or the hook's call path, which allocates nothing
// while the trace is not recording.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* pointer);
}

namespace allocationCount {
bool armed = false;
thread_local bool inGame = false;
pthread_t mainThread = pthread_self();
long counted = 0;
long inGameCount = 0;     // not counted: the game's answers
long schedulerCount = 0;  // not counted: the stand-in between scripts

inline void note() {
    if (!armed || !pthread_equal(pthread_self(), mainThread)) return;
    if (inGame)
        ++inGameCount;
    else if (sim::currentScript() < 0)
        ++schedulerCount;
    else
        ++counted;
}
}  // namespace allocationCount

extern "C" {
void* malloc(std::size_t size) noexcept {
    allocationCount::note();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
    allocationCount::note();
    return __libc_calloc(count, size);
}
void* realloc(void* pointer, std::size_t size) noexcept {
    allocationCount::note();
    return __libc_realloc(pointer, size);
}
void* memalign(std::size_t alignment, std::size_t size) noexcept {
    allocationCount::note();
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
    allocationCount::note();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept {
    allocationCount::note();
    void* pointer = __libc_memalign(alignment, size);
    if (pointer == nullptr) return ENOMEM;
    *out = pointer;
    return 0;
}
void free(void* pointer) noexcept { __libc_free(pointer); }
}

namespace {
void* counted(std::size_t size) {
    allocationCount::note();
    void* pointer = __libc_malloc(size != 0 ? size : 1);
    if (pointer == nullptr) throw std::bad_alloc();
    return pointer;
}
void* countedAligned(std::size_t size, std::align_val_t alignment) {
    allocationCount::note();
    void* pointer = __libc_memalign(static_cast<std::size_t>(alignment), size != 0 ? size : 1);
    if (pointer == nullptr) throw std::bad_alloc();
    return pointer;
}
}  // namespace

void* operator new(std::size_t size) { return counted(size); }
void* operator new[](std::size_t size) { return counted(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    allocationCount::note();
    return __libc_malloc(size != 0 ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    allocationCount::note();
    return __libc_malloc(size != 0 ? size : 1);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return countedAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return countedAligned(size, alignment);
}
void operator delete(void* pointer) noexcept { __libc_free(pointer); }
void operator delete[](void* pointer) noexcept { __libc_free(pointer); }
void operator delete(void* pointer, std::size_t) noexcept { __libc_free(pointer); }
void operator delete[](void* pointer, std::size_t) noexcept { __libc_free(pointer); }
void operator delete(void* pointer, std::align_val_t) noexcept { __libc_free(pointer); }
void operator delete[](void* pointer, std::align_val_t) noexcept { __libc_free(pointer); }
void operator delete(void* pointer, std::size_t, std::align_val_t) noexcept {
    __libc_free(pointer);
}
void operator delete[](void* pointer, std::size_t, std::align_val_t) noexcept {
    __libc_free(pointer);
}
#endif  // OARLUME_OWN_ALLOCATOR

namespace {

#ifndef OARLUME_OWN_ALLOCATOR
// Passes every call on, marking the game's own work so that its allocations do not count.
struct CountingGame : sim::Game {
    sim::Game& inner;
    explicit CountingGame(sim::Game& game) : inner(game) {}
    void beginFrame(int frame, uint32_t schedulerMs) override { inner.beginFrame(frame, schedulerMs); }
    void answer(const sim::NativeCall& call, uint64_t result[3]) override {
        allocationCount::inGame = true;
        inner.answer(call, result);
        allocationCount::inGame = false;
    }
};

class NoAllocation : public ::testing::Test {
protected:
    void TearDown() override {
        allocationCount::armed = false;
        sim::reset(nullptr);
    }

    // Runs frames with the counter armed, the plug-in loaded with these settings or, instead,
    // extraScript alone registered; the allocations counted.
    long countOver(sim::Game& game, uint32_t stepMs, int frames, const RowingSettings& settings,
                   ScriptEntry extraScript = nullptr) {
        CountingGame counting(game);
        sim::reset(&counting, stepMs, 100000);
        sim::setRecording(false);  // the trace allocates on the script's fiber
        if (extraScript != nullptr)
            scriptRegister(harness::pluginModule(), extraScript);
        else
            harness::attachPlugin(settings);
        allocationCount::counted = 0;
        allocationCount::inGameCount = 0;
        allocationCount::schedulerCount = 0;
        allocationCount::armed = true;
        sim::runFrames(frames);
        allocationCount::armed = false;
        sim::reset(nullptr);
        return allocationCount::counted;
    }
};

void* volatile kept = nullptr;

void allocatingScript() {
    for (;;) {
        kept = std::malloc(64);
        std::free(kept);
        auto* number = new long(7);
        kept = number;
        delete number;
        scriptWait(0);
    }
}

void quietScript() {
    for (;;) {
        startPedAnim(localPlayerPed(), "steer_right_fast_cruise", 1.6f, -1, 1);
        scriptWait(0);
    }
}

// A game whose every answer allocates, as a game behind the hook may.
struct AllocatingGame : harness::ScriptedGame {
    void answer(const sim::NativeCall& call, uint64_t result[3]) override {
        kept = std::malloc(64);
        std::free(kept);
        ScriptedGame::answer(call, result);
    }
};

TEST_F(NoAllocation, theCounterSeesAScriptAllocateButNotTheGameOrTheScheduler) {
    harness::ScriptedGame game;
    EXPECT_EQ(countOver(game, 16, 10, {}, allocatingScript), 20);
    AllocatingGame allocatingGame;
    EXPECT_EQ(countOver(allocatingGame, 16, 10, {}, quietScript), 0);
    EXPECT_GE(allocationCount::inGameCount, 10);
    EXPECT_GT(allocationCount::schedulerCount, 0);
}

TEST_F(NoAllocation, thePluginAllocatesNothingOnItsFibersOverTheScriptedRideAndChaos) {
    harness::ScriptedGame scripted;
    RowingSettings settings{};
    settings.disableWreckedSinking = true;
    settings.veryFastStaminaDrain = 0.5f;
    harness::setUpScriptedRide(scripted);
    EXPECT_EQ(countOver(scripted, harness::scriptedRideStepMs, harness::scriptedRideFrames,
                        settings),
              0)
        << "over the scripted ride";

    long frames = 0;
    for (uint64_t seed = 1; seed <= 16; ++seed) {
        harness::ChaosGame chaos(seed);
        EXPECT_EQ(countOver(chaos, chaos.temper().frameStepMs, 5000, settings), 0)
            << "chaos seed " << seed;
        frames += 5000;
    }
    std::printf("no allocation: %d scripted-ride frames and %ld chaos frames, 0 allocations on "
                "the fibers\n",
                harness::scriptedRideFrames, frames);
}
#else
TEST(NoAllocation, runsWithoutSanitizers) {
    GTEST_SKIP() << "AddressSanitizer replaces the allocator; the count runs in the host preset";
}
#endif

}  // namespace
