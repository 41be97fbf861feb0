// Fibers over ucontext: makecontext for a new stack, swapcontext to switch.
// Takes libc's ucontext; gives the fiber seam of fiber.h, declared to AddressSanitizer too.
#include <ucontext.h>

#include <cstdio>
#include <cstdlib>

#include "simhook/fiber.h"

#if defined(__SANITIZE_ADDRESS__)
#define SIM_FIBER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SIM_FIBER_ASAN 1
#endif
#endif

#ifdef SIM_FIBER_ASAN
#include <sanitizer/common_interface_defs.h>
#endif

namespace sim::fiber {

struct Fiber {
    ucontext_t context;
    void* stack = nullptr;  // null for the thread's own fiber
    std::size_t stackBytes = 0;
    void (*entry)(void*) = nullptr;
    void* arg = nullptr;
    bool started = false;
};

namespace {

Fiber ownFiber;
Fiber* running = &ownFiber;
// makecontext passes only ints, so a fresh fiber finds itself here.
Fiber* starting = nullptr;

#ifdef SIM_FIBER_ASAN
// The thread's own stack, learnt at the first switch away from it.
const void* ownStackBottom = nullptr;
std::size_t ownStackSize = 0;
#endif

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "simhook: %s\n", what);
    std::abort();
}

void startSwitch([[maybe_unused]] Fiber* to, [[maybe_unused]] void** fakeStack) {
#ifdef SIM_FIBER_ASAN
    if (to == &ownFiber)
        __sanitizer_start_switch_fiber(fakeStack, ownStackBottom, ownStackSize);
    else
        __sanitizer_start_switch_fiber(fakeStack, to->stack, to->stackBytes);
#endif
}

void finishSwitch([[maybe_unused]] void* fakeStack, [[maybe_unused]] bool fromOwn) {
#ifdef SIM_FIBER_ASAN
    const void* bottom = nullptr;
    std::size_t size = 0;
    __sanitizer_finish_switch_fiber(fakeStack, &bottom, &size);
    if (fromOwn && ownStackBottom == nullptr) {
        ownStackBottom = bottom;
        ownStackSize = size;
    }
#endif
}

void trampoline() {
    Fiber* self = starting;
    starting = nullptr;
    finishSwitch(nullptr, true);
    self->entry(self->arg);
    fail("a fiber's entry returned");
}

}  // namespace

void enterThread() {}

Fiber* threadFiber() { return &ownFiber; }

Fiber* create(void (*entry)(void*), void* arg, std::size_t stackBytes) {
    auto* fiber = new Fiber;
    fiber->stack = std::malloc(stackBytes);
    if (fiber->stack == nullptr) fail("no memory for a fiber stack");
    fiber->stackBytes = stackBytes;
    fiber->entry = entry;
    fiber->arg = arg;
    if (getcontext(&fiber->context) != 0) fail("getcontext failed");
    fiber->context.uc_stack.ss_sp = fiber->stack;
    fiber->context.uc_stack.ss_size = stackBytes;
    fiber->context.uc_link = nullptr;
    makecontext(&fiber->context, trampoline, 0);
    return fiber;
}

void destroy(Fiber* fiber) {
    if (fiber == nullptr || fiber == &ownFiber) return;
    if (fiber == running) fail("destroying the running fiber");
    std::free(fiber->stack);
    delete fiber;
}

void switchTo(Fiber* to) {
    Fiber* from = running;
    if (to == from) return;
    // A fiber that has never run enters through the trampoline, which must know who it is.
    if (to != &ownFiber && !to->started) {
        to->started = true;
        starting = to;
    }
    running = to;
    void* fakeStack = nullptr;
    startSwitch(to, &fakeStack);
    swapcontext(&from->context, &to->context);
    finishSwitch(fakeStack, false);
}

}  // namespace sim::fiber
