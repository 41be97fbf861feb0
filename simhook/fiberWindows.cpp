// Fibers over the Win32 fiber API: ConvertThreadToFiber, CreateFiberEx and SwitchToFiber.
// Takes kernel32; gives the fiber seam of fiber.h for the Windows stand-in hook.
#ifndef _WIN32_WINNT
#define _WIN32_WINNT 0x0601
#endif
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "simhook/fiber.h"

namespace sim::fiber {

struct Fiber {
    void* handle = nullptr;
    void (*entry)(void*) = nullptr;
    void* arg = nullptr;
};

namespace {

// Per thread, as a thread is converted to a fiber on its own.
thread_local Fiber ownFiber;
thread_local Fiber* running = nullptr;  // null until the first switch: the thread's own

Fiber* runningFiber() { return running != nullptr ? running : &ownFiber; }

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "simhook: %s\n", what);
    std::abort();
}

// Returning from a fiber procedure would end the thread, so an entry that returns is fatal.
void WINAPI fiberProc(void* parameter) {
    auto* self = static_cast<Fiber*>(parameter);
    self->entry(self->arg);
    fail("a fiber's entry returned");
}

// GetCurrentFiber reads the thread block through gs:, which gcc's bounds check mistakes for
// an access to a zero-length array.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
void* currentFiber() { return GetCurrentFiber(); }
#pragma GCC diagnostic pop

}  // namespace

void enterThread() {
    if (ownFiber.handle != nullptr) return;
    ownFiber.handle = IsThreadAFiber() ? currentFiber() : ConvertThreadToFiber(nullptr);
    if (ownFiber.handle == nullptr) fail("ConvertThreadToFiber failed");
}

Fiber* threadFiber() { return &ownFiber; }

Fiber* create(void (*entry)(void*), void* arg, std::size_t stackBytes) {
    auto* fiber = new Fiber;
    fiber->entry = entry;
    fiber->arg = arg;
    fiber->handle = CreateFiberEx(0, stackBytes, 0, fiberProc, fiber);
    if (fiber->handle == nullptr) fail("CreateFiberEx failed");
    return fiber;
}

void destroy(Fiber* fiber) {
    if (fiber == nullptr || fiber == &ownFiber) return;
    if (fiber == running) fail("destroying the running fiber");
    DeleteFiber(fiber->handle);
    delete fiber;
}

void switchTo(Fiber* to) {
    enterThread();
    if (to == runningFiber()) return;
    running = to;
    SwitchToFiber(to->handle);
}

}  // namespace sim::fiber
