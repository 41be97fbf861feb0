// The fiber seam used from more than one thread, one after another, as the tuning page's
// rides are: each thread switches back to its own stack, and ASan is told that stack.
#include <gtest/gtest.h>

#include <pthread.h>

#include <cstdint>
#include <latch>
#include <thread>

#include "simhook/fiber.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#define FIBER_TEST_ASAN 1
#endif

namespace {

void switchBackForever(void*) {
    for (;;) sim::fiber::switchTo(sim::fiber::threadFiber());
}

// One round trip through a fresh fiber on the calling thread.
void roundTrip() {
    sim::fiber::enterThread();
    sim::fiber::Fiber* fiber = sim::fiber::create(switchBackForever, nullptr, 64 * 1024);
    sim::fiber::switchTo(fiber);
    sim::fiber::switchTo(fiber);
    sim::fiber::destroy(fiber);
}

#ifdef FIBER_TEST_ASAN
// Whether the stack ASan holds for this thread contains this frame. A wrong one makes ASan skip
// unpoisoning at every throw, and stale poison then shows as false stack-use-after-scope.
bool asanKnowsThisThreadsStack() {
    pthread_attr_t attributes;
    void* bottom = nullptr;
    std::size_t size = 0;
    pthread_getattr_np(pthread_self(), &attributes);
    pthread_attr_getstack(&attributes, &bottom, &size);
    pthread_attr_destroy(&attributes);
    // Switching to the true stack hands back the one ASan had.
    void* fakeStack = nullptr;
    const void* knownBottom = nullptr;
    std::size_t knownSize = 0;
    __sanitizer_start_switch_fiber(&fakeStack, bottom, size);
    __sanitizer_finish_switch_fiber(fakeStack, &knownBottom, &knownSize);
    auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    auto low = reinterpret_cast<std::uintptr_t>(knownBottom);
    return low <= here && here < low + knownSize;
}
#endif

TEST(FiberThreads, aSecondThreadSwitchesBackToItsOwnStack) {
    // The first thread stays alive, so the second cannot be given its stack again.
    std::latch firstDone(1), secondDone(1);
    std::thread first([&] {
        roundTrip();
        firstDone.count_down();
        secondDone.wait();
    });
    firstDone.wait();
    bool known = true;
    std::thread second([&] {
        roundTrip();
#ifdef FIBER_TEST_ASAN
        known = asanKnowsThisThreadsStack();
#endif
        try {
            throw 1;
        } catch (int) {
        }
        secondDone.count_down();
    });
    second.join();
    first.join();
    EXPECT_TRUE(known);
}

}  // namespace
