// Fibers for Linux over Boost.Context's fcontext (make_fcontext, jump_fcontext).
// Takes libboost_context; gives the fiber seam of fiber.h, with each switch declared to ASan.
#include <boost/context/detail/fcontext.hpp>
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

// The fcontext layer rather than boost::context::fiber: a fiber object that is dropped unwinds
// its stack, and the seam frees a suspended fiber without running anything on it. A jump saves
// only the registers the ABI keeps, with no system call (swapcontext masks signals each time).
namespace context = boost::context::detail;

namespace sim::fiber {

struct Fiber {
    context::fcontext_t suspended = nullptr;  // where it resumes; set each time it is left
    void* stack = nullptr;                    // null for the thread's own fiber
    std::size_t stackBytes = 0;
    void (*entry)(void*) = nullptr;
    void* arg = nullptr;
};

namespace {

// Per thread: the tuning page rides on whichever pool thread takes the request.
thread_local Fiber ownFiber;
thread_local Fiber* running = nullptr;  // null until the first switch: the thread's own

Fiber* runningFiber() { return running != nullptr ? running : &ownFiber; }

#ifdef SIM_FIBER_ASAN
// The thread's own stack, learnt at the first switch away from it; another thread's would
// leave ASan unpoisoning the wrong stack at every throw.
thread_local const void* ownStackBottom = nullptr;
thread_local std::size_t ownStackSize = 0;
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

// Every jump hands the fiber it leaves as its data; the jump that lands returns where that
// fiber stopped, which is where the next switch to it must go.
void finishSwitch([[maybe_unused]] void* fakeStack, context::transfer_t from) {
    Fiber* left = static_cast<Fiber*>(from.data);
#ifdef SIM_FIBER_ASAN
    const void* bottom = nullptr;
    std::size_t size = 0;
    __sanitizer_finish_switch_fiber(fakeStack, &bottom, &size);
    if (left == &ownFiber && ownStackBottom == nullptr) {
        ownStackBottom = bottom;
        ownStackSize = size;
    }
#endif
    left->suspended = from.fctx;
}

// A new fiber's first frame; running is already this fiber.
[[noreturn]] void start(context::transfer_t from) {
    Fiber* self = running;
    finishSwitch(nullptr, from);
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
    // fcontext takes the stack's top (it grows down) and lays the first frame there.
    fiber->suspended =
        context::make_fcontext(static_cast<char*>(fiber->stack) + stackBytes, stackBytes, start);
    return fiber;
}

void destroy(Fiber* fiber) {
    if (fiber == nullptr || fiber == &ownFiber) return;
    if (fiber == running) fail("destroying the running fiber");
    std::free(fiber->stack);
    delete fiber;
}

void switchTo(Fiber* to) {
    Fiber* from = runningFiber();
    if (to == from) return;
    running = to;
    void* fakeStack = nullptr;
    startSwitch(to, &fakeStack);
    context::transfer_t back = context::jump_fcontext(to->suspended, from);
    finishSwitch(fakeStack, back);
}

}  // namespace sim::fiber
