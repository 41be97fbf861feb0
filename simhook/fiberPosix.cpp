// Fibers for Linux: on x86-64 a small switch in assembly that saves only what the ABI keeps;
// elsewhere ucontext. Gives the fiber seam of fiber.h, with each switch declared to ASan.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "simhook/fiber.h"

#if defined(__x86_64__)
#define SIM_FIBER_ASM 1
#else
#include <ucontext.h>
#endif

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

#ifdef SIM_FIBER_ASM
// swapcontext makes a sigprocmask system call at every switch, which costs more than a whole
// frame of the plug-in; this switch is a handful of instructions. It pushes the registers the
// callee must keep (rbp, rbx, r12-r15, the MXCSR control bits and the x87 control word),
// stores the stack pointer through the first argument, loads the second, and pops the same.
extern "C" void oarlumeFiberSwap(void** saveStack, void* loadStack);
// Where a new fiber's first switch returns to: its Fiber is in rbx.
extern "C" void oarlumeFiberStart();
extern "C" [[noreturn]] __attribute__((visibility("hidden"))) void oarlumeFiberMain(void* fiber);

asm(R"(
    .text
    .globl oarlumeFiberSwap
    .hidden oarlumeFiberSwap
    .type oarlumeFiberSwap, @function
    .p2align 4
oarlumeFiberSwap:
    .cfi_startproc
    pushq %rbp
    pushq %rbx
    pushq %r12
    pushq %r13
    pushq %r14
    pushq %r15
    subq $8, %rsp
    stmxcsr (%rsp)
    fnstcw 4(%rsp)
    movq %rsp, (%rdi)
    movq %rsi, %rsp
    ldmxcsr (%rsp)
    fldcw 4(%rsp)
    addq $8, %rsp
    popq %r15
    popq %r14
    popq %r13
    popq %r12
    popq %rbx
    popq %rbp
    ret
    .cfi_endproc
    .size oarlumeFiberSwap, .-oarlumeFiberSwap

    .globl oarlumeFiberStart
    .hidden oarlumeFiberStart
    .type oarlumeFiberStart, @function
    .p2align 4
oarlumeFiberStart:
    .cfi_startproc
    .cfi_undefined rip
    movq %rbx, %rdi
    call oarlumeFiberMain
    ud2
    .cfi_endproc
    .size oarlumeFiberStart, .-oarlumeFiberStart
)");
#endif

namespace sim::fiber {

struct Fiber {
#ifdef SIM_FIBER_ASM
    void* stackPointer = nullptr;  // while suspended: where its saved registers lie
#else
    ucontext_t context;
#endif
    void* stack = nullptr;  // null for the thread's own fiber
    std::size_t stackBytes = 0;
    void (*entry)(void*) = nullptr;
    void* arg = nullptr;
    bool started = false;
};

namespace {

Fiber ownFiber;
Fiber* running = &ownFiber;
// The fiber a switch came from, so a fresh fiber knows whether the thread's stack was left.
Fiber* leaving = nullptr;
#ifndef SIM_FIBER_ASM
// makecontext passes only ints, so a fresh fiber finds itself here.
Fiber* starting = nullptr;
#endif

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

[[noreturn]] void runEntry(Fiber* self) {
    finishSwitch(nullptr, leaving == &ownFiber);
    self->entry(self->arg);
    fail("a fiber's entry returned");
}

#ifndef SIM_FIBER_ASM
void trampoline() {
    Fiber* self = starting;
    starting = nullptr;
    runEntry(self);
}
#endif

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
#ifdef SIM_FIBER_ASM
    // The frame oarlumeFiberSwap pops on the first switch: FP control words as the thread has
    // them, six registers (rbx holding the fiber), then oarlumeFiberStart as the return
    // address; after that return the stack is 16-byte aligned, as before a call.
    auto top = (reinterpret_cast<uintptr_t>(fiber->stack) + stackBytes) & ~uintptr_t{15};
    auto* frame = reinterpret_cast<uint64_t*>(top) - 8;
    uint32_t controls[2];
    asm volatile("stmxcsr %0\n\tfnstcw %1" : "=m"(controls[0]), "=m"(controls[1]));
    frame[0] = controls[0] | static_cast<uint64_t>(controls[1] & 0xFFFFu) << 32;
    frame[1] = frame[2] = frame[3] = frame[4] = frame[6] = 0;  // r15, r14, r13, r12, rbp
    frame[5] = reinterpret_cast<uintptr_t>(fiber);              // rbx
    frame[7] = reinterpret_cast<uintptr_t>(&oarlumeFiberStart);
    fiber->stackPointer = frame;
#else
    if (getcontext(&fiber->context) != 0) fail("getcontext failed");
    fiber->context.uc_stack.ss_sp = fiber->stack;
    fiber->context.uc_stack.ss_size = stackBytes;
    fiber->context.uc_link = nullptr;
    makecontext(&fiber->context, trampoline, 0);
#endif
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
#ifndef SIM_FIBER_ASM
    // A fiber that has never run enters through the trampoline, which must know who it is.
    if (to != &ownFiber && !to->started) starting = to;
#endif
    to->started = true;
    running = to;
    leaving = from;
    void* fakeStack = nullptr;
    startSwitch(to, &fakeStack);
#ifdef SIM_FIBER_ASM
    oarlumeFiberSwap(&from->stackPointer, to->stackPointer);
#else
    swapcontext(&from->context, &to->context);
#endif
    finishSwitch(fakeStack, false);
}

}  // namespace sim::fiber

#ifdef SIM_FIBER_ASM
extern "C" void oarlumeFiberMain(void* fiber) {
    sim::fiber::runEntry(static_cast<sim::fiber::Fiber*>(fiber));
}
#endif
