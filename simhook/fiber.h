// The stand-in hook's only platform seam: cooperative fibers with their own stacks.
// fiberPosix.cpp gives them from Boost.Context, fiberWindows.cpp from the Win32 fiber API.
#pragma once
#include <cstddef>

namespace sim::fiber {

struct Fiber;

// Makes the calling thread able to switch to fibers and back; idempotent.
void enterThread();

// A suspended fiber that runs entry(arg) when first switched to. entry must never return:
// it switches away for the last time instead.
Fiber* create(void (*entry)(void*), void* arg, std::size_t stackBytes);

// Frees a fiber that is not running, wherever it was suspended; nothing on its stack unwinds.
void destroy(Fiber* fiber);

// Suspends the running fiber (or the thread's own one) and runs `to`.
void switchTo(Fiber* to);

// The thread's own fiber, made by enterThread.
Fiber* threadFiber();

}  // namespace sim::fiber
