// Tests of the stand-in hook itself: the wait rule, script order, result garbage, trace format
// and the scripted game's clip and paddle answers that the rowing tests build on.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "bridge/natives.h"
#include "bridge/scriptHook.h"
#include "harness/scriptedGame.h"
#include "simhook/simHook.h"

namespace {

// Frames at which waitingScript was resumed, shared between the test and the script; each case
// clears it before registering, so only that case's resumes are compared.
std::vector<int> resumeFrames;
// The wait every pass of waitingScript asks for, set by the case before the script is registered,
// so the script itself takes no arguments.
uint32_t waitMs = 0;

// Records the current frame on each resume and then waits waitMs; the loop never returns, so the
// script lives as long as the hook keeps resuming it.
void waitingScript() {
    for (;;) {
        resumeFrames.push_back(sim::frame());
        scriptWait(waitMs);
    }
}

struct WaitCase {
    uint32_t ms;
    std::vector<int> frames;
};

TEST(SimHook, waitResumesAtFirstFrameWhoseTimeHasCome) {
    // 16 ms per frame from 100000: frame k has time 100000 + 16k.
    const WaitCase cases[] = {
        {0, {0, 1, 2, 3}},     // 0 is the next frame
        {16, {0, 1, 2, 3}},    // exactly one step
        {17, {0, 2, 4, 6}},    // just over a step
        {100, {0, 7, 14, 21}}, // 100016 < 100100 <= 100112
    };
    // Worked case for 17 ms: the wait starts at frame 0, time 100000, so it is due at 100017;
    // frame 1 (100016) is too early and frame 2 (100032) is the first whose time has come, giving
    // 0, 2, 4, 6.
    for (const WaitCase& c : cases) {
        harness::ScriptedGame game;
        // Each case gets a fresh game and hook, so frame numbers and script numbers start from 0
        // again.
        sim::reset(&game, 16, 100000);
        resumeFrames.clear();
        waitMs = c.ms;
        scriptRegister(nullptr, waitingScript);
        // Runs just enough frames to reach the last expected resume: for 100 ms, back() is 21, so
        // 22 frames, 0 to 21.
        sim::runFrames(c.frames.back() + 1);
        EXPECT_EQ(resumeFrames, c.frames) << "scriptWait(" << c.ms << ")";
        // The first scriptWait line reads frame 0 and script 0 because this script is the only one
        // registered since the reset.
        EXPECT_EQ(sim::traceLines({"scriptWait"}).front(),
                  "0 0 scriptWait(" + std::to_string(c.ms) + ")");
    }
}

// Entries are a script letter followed by the frame number, such as "b1", shared by every
// loggingScript instance and the other scripts below.
std::vector<std::string> runLog;
// Each letter makes a separate function, so scripts with the same body can still be told apart in
// runLog.
template <char Name>
void loggingScript() {
    for (;;) {
        runLog.push_back(std::string(1, Name) + std::to_string(sim::frame()));
        scriptWait(0);
    }
}

// Registers d from within a frame; it must start only with the next frame.
void registeringScript() {
    // Registers d during frame 0 from inside a running main script.
    scriptRegister(nullptr, loggingScript<'d'>);
    for (;;) scriptWait(0);
}

TEST(SimHook, mainScriptsRunBeforeAdditionalOnesEachInRegistrationOrder) {
    harness::ScriptedGame game;
    sim::reset(&game);
    runLog.clear();
    scriptRegisterAdditionalThread(nullptr, loggingScript<'a'>);
    scriptRegister(nullptr, loggingScript<'b'>);
    scriptRegisterAdditionalThread(nullptr, loggingScript<'c'>);
    scriptRegister(nullptr, registeringScript);
    sim::runFrames(2);
    // Frame 0: main b, then the registering script (which logs nothing), then additional a and c.
    // Frame 1: d is a main script, so it follows b but comes before a.
    EXPECT_EQ(runLog, (std::vector<std::string>{"b0", "a0", "c0", "b1", "d1", "a1", "c1"}));
    // Script numbers follow registration, whatever the kind.
    EXPECT_EQ(sim::traceLines({"scriptRegister"}).back(), "0 3 scriptRegister(&, &)");
}

// Only the addresses of these ints are used, as module tokens that group scripts for
// scriptUnregister.
int moduleA = 0, moduleB = 0;
std::vector<std::string> keyLog;

// Logs only the key code and whether isUpNow is non-zero; the other parameters are ignored.
void keyHandler(uint32_t key, uint16_t, uint8_t, int, int, int, int isUpNow) {
    keyLog.push_back(std::to_string(key) + (isUpNow ? " up" : " down"));
}

// Unregisters its own module from inside its script, then waits: it must never run again.
void selfRemovingScript() {
    for (;;) {
        runLog.push_back("s" + std::to_string(sim::frame()));
        // Logs s1 before unregistering in frame 1, so s1 appears but s2 never does.
        if (sim::frame() == 1) scriptUnregister(&moduleA);
        scriptWait(0);
    }
}

TEST(SimHook, unregisteringRemovesOnlyThatModulesScriptsAndHandlersStopGettingKeys) {
    harness::ScriptedGame game;
    sim::reset(&game);
    runLog.clear();
    keyLog.clear();
    scriptRegister(&moduleA, selfRemovingScript);
    scriptRegisterAdditionalThread(&moduleA, loggingScript<'a'>);
    scriptRegister(&moduleB, loggingScript<'b'>);
    keyboardHandlerRegister(keyHandler);
    sim::runFrames(3);
    // Sent while the handler is registered, with isUpNow 0, so it logs "65 down".
    sim::sendKey(65, 1, 30, 0, 0, 0, 0);
    keyboardHandlerUnregister(keyHandler);
    // Sent after the handler is unregistered; the expected log holds no "66 up".
    sim::sendKey(66, 1, 48, 0, 0, 0, 1);

    // s ends at its wait; a, removed with it, is not run again even later in that frame.
    EXPECT_EQ(runLog, (std::vector<std::string>{"s0", "b0", "a0", "s1", "b1", "b2"}));
    EXPECT_EQ(keyLog, std::vector<std::string>{"65 down"});
    // Each trace line is frame, script number, call; -1 marks calls made from the test body, and
    // the unregister happens in frame 3 because runFrames(3) left the frame counter at 3.
    EXPECT_EQ(sim::traceLines({"scriptUnregister", "keyboardHandlerRegister",
                               "keyboardHandlerUnregister"}),
              (std::vector<std::string>{"0 -1 keyboardHandlerRegister(&)",
                                        "1 0 scriptUnregister(&)",
                                        "3 -1 keyboardHandlerUnregister(&)"}));
}

TEST(SimHook, resultBytesTheGameLeavesHoldGarbageAndTypedReadsStayExact) {
    harness::ScriptedGame game;
    // Entity 31's gap and height come back as the y and z of the queried point, as the checks
    // after the raw call show.
    game.bladeGap[31] = 0.25f;
    game.bladeHeight[31] = -0.5f;
    sim::reset(&game);

    // Puts a float's bit pattern in the low 32 bits of a slot with the upper half zero.
    auto floatSlot = [](float value) {
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        return uint64_t{bits};
    };
    // The raw sequence: init with the native's hash, push the entity and three float offsets, then
    // call.
    nativeInit(0x1899F328B0E12848);  // worldPointOfOffset
    for (uint64_t slot : {uint64_t{31}, floatSlot(-2.0f), floatSlot(0.09f), floatSlot(0.0f)})
        nativePush64(slot);
    const uint64_t* words = nativeCall();
    // The upper halves of the first three result words hold 0xDEADBEEF, so a typed read must use
    // only the low 32 bits to get the exact values checked next.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(words[i] >> 32, 0xDEADBEEFu) << "word " << i;

    NativeVector edge = worldPointOfOffset(31, -2.0f, 0.09f);
    EXPECT_EQ(edge.y, 0.25f);
    EXPECT_EQ(edge.z, -0.5f);
    EXPECT_EQ(localPlayerPed(), 11);
    EXPECT_EQ(sim::trace().back().result, 11u) << "the trace keeps the answered low word";
}

// Each gap gets a fresh game, so one case's setting cannot carry over to the next.
TEST(SimHook, edgeGapsComeBackExactlyAsSet) {
    // The squareness bound is tested at the float next to 0.1, so no rounding may creep in.
    for (float gap : {0.1f, std::nextafter(0.1f, 0.0f), 0.18f, 0.0f}) {
        harness::ScriptedGame game;
        game.bladeGap[32] = gap;
        sim::reset(&game);
        NativeVector a = worldPointOfOffset(32, -2.0f, -0.09f);
        NativeVector b = worldPointOfOffset(32, -2.0f, 0.09f);
        // Exact equality, including 0.0f and the float just below 0.1, so any rounding in the
        // points or the distance shows up.
        EXPECT_EQ(pointDistance(a.x, a.y, a.z, b.x, b.y, b.z), gap);
    }
}

TEST(SimHook, waterIsReportedForThePaddleWhoseBladePointIsQueried) {
    harness::ScriptedGame game;
    game.firstPaddle = 7;
    game.secondPaddle = -3;
    game.waterHeight[7] = 2.5f;
    // Water heights are keyed by paddle handle, including a negative one.
    game.waterHeight[-3] = -1.25f;
    sim::reset(&game);

    Entity first = 0, second = 0;
    boatPaddles(localPlayerBoat(), &first, &second);
    ASSERT_EQ(first, 7);
    ASSERT_EQ(second, -3);
    // Paddle 9 has no water height set and reads 0.
    for (auto [paddle, water] : {std::pair{7, 2.5f}, std::pair{-3, -1.25f}, std::pair{9, 0.0f}}) {
        NativeVector blade = worldPointOfOffset(paddle, -2.0f, 0.0f);
        EXPECT_EQ(blade.z, 1.0f) << "default blade height";
        float height = 99.0f;
        waterSurfaceAt(blade.x, blade.y, blade.z + 10.0f, 1, &height);
        EXPECT_EQ(height, water) << "paddle " << paddle;
    }
    // With waterWritten cleared, the call leaves its out value at 99.
    game.waterWritten = false;
    float untouched = 99.0f;
    waterSurfaceAt(750.0f, 0.0f, 11.0f, 1, &untouched);
    EXPECT_EQ(untouched, 99.0f);
}

TEST(SimHook, aClipStartedOnThePedPlaysFromTheNextFrameUntilItRunsOutOrEnds) {
    harness::ScriptedGame game;
    // Three frames of play: started in frame 1, the clip is active in 2, 3 and 4 and inactive from
    // 5.
    game.clipFrames = 3;
    sim::reset(&game);
    std::vector<bool> active;
    // Runs once per frame with the frame number; the clip state is recorded after that frame's
    // start or end call, so a start shows only in the following frame.
    game.onFrame = [&](harness::ScriptedGame& g, int frame) {
        if (frame == 1) startPedAnim(g.ped, "row", 1.6f, -1, 1);
        if (frame == 7) startPedAnim(g.ped, "row", 1.6f, -1, 1);
        if (frame == 9) endEntityAnim(g.ped, "dict", "row");
        active.push_back(entityAnimActive(g.ped, "row"));
    };
    // Frames 0 to 10, so active holds 11 entries; the restart in 7 shows as active in 8, and the
    // end call in 9 clears it at once.
    sim::runFrames(11);
    // Started at 1: plays 2, 3, 4. Started at 7: plays 8, stopped at 9.
    EXPECT_EQ(active, (std::vector<bool>{0, 0, 1, 1, 1, 0, 0, 0, 1, 0, 0}));
}

TEST(SimHook, callsAreFormattedSoWrongEncodingsStandOut) {
    // Hashing the name lets formatCall print the hash back as INPUT_JUMP.
    const uint32_t jump = sim::hashOfName("INPUT_JUMP");
    // Builds a NativeCall from a hash and slots in order, with slotCount counting them.
    auto call = [](uint64_t hash, std::vector<uint64_t> slots) {
        sim::NativeCall c;
        c.hash = hash;
        for (uint64_t slot : slots) c.slots[c.slotCount++] = slot;
        return c;
    };
    const char* clip = "row";
    // The same pointer is printed as a quoted string for entityAnimActive and as & for
    // boatPaddles, so the format follows each native's parameter kinds.
    const uint64_t clipSlot = reinterpret_cast<uintptr_t>(clip);
    struct Case {
        sim::NativeCall call;
        std::string text;
    };
    const Case cases[] = {
        // ints: -1 zero-extended reads -1, sign-extended shows the whole word
        {call(0x660639BC60157048, {0xFFFFFFFFu, 0xFFFFFFFFFFFFFFFFull}),
         "pedVehicleGate(-1, 0xffffffffffffffff)"},
        // floats: -0.0, -1.8 at full precision, and a double's bits
        {call(0xC3D4B754C0E86B9E, {11, 0x80000000u}), "adjustPedStamina(11, -0)"},
        {call(0xC3D4B754C0E86B9E, {11, 0xBFE66666u}), "adjustPedStamina(11, -1.79999995)"},
        {call(0xC3D4B754C0E86B9E, {11, 0x3FF8000000000000ull}),
         "adjustPedStamina(11, 0x3ff8000000000000)"},
        // hashes: a name the stand-in hashed, and a model hash it never did
        {call(0xE2587F8CBBD87B1D, {0, jump}), "controlHeld(0, INPUT_JUMP)"},
        {call(0x0045A54EC7A22455, {22, 0x9FD6BA58u}), "vehicleHasModel(22, 0x9fd6ba58)"},
        // strings quoted, out-pointers as &
        {call(0xDEE49D5CA6C49148, {11, clipSlot, clipSlot, 1}),
         "entityAnimActive(11, \"row\", \"row\", 1)"},
        {call(0xA6E210FB4283B767, {22, clipSlot, clipSlot}), "boatPaddles(22, &, &)"},
        // a hash the game does not know
        {call(0x1234, {5}), "?0x0000000000001234(5)"},
    };
    for (const Case& c : cases) EXPECT_EQ(sim::formatCall(c.call), c.text);
}

TEST(SimHook, traceLinesGiveFrameScriptAndCallAndKeepStringsAsTheyWere) {
    harness::ScriptedGame game;
    sim::reset(&game);
    // Moves to frame 12 so both lines start with 12; -1 is the script number for calls from the
    // test body.
    sim::runFrames(12);
    char dictionary[] = "boat@dict";
    loadAnimDict(dictionary);
    // Overwritten after the call, but the trace still shows "boat@dict": the text is captured when
    // the call is made.
    std::strcpy(dictionary, "changed!!");
    // Five arguments expand to fourteen slots; the extra fixed values are the ones spelled out in
    // the expected line.
    pushEntity(22, 0.0f, 1.5f, 100.0f, 57);
    const std::vector<std::string> expected = {
        "12 -1 loadAnimDict(\"boat@dict\")",
        "12 -1 pushEntity(22, 0, 0, 1.5, 0, 0, 100, 0, 57, 1, 1, 1, 0, 0)"};
    EXPECT_EQ(sim::traceLines(), expected);
    EXPECT_EQ(sim::formatCall(sim::trace().front().call), "loadAnimDict(\"boat@dict\")");
}

TEST(SimHookDeath, malformedCallSequencesAbortLoudly) {
    harness::ScriptedGame game;
    sim::reset(&game);
    // A call without a prior nativeInit aborts with this message.
    EXPECT_DEATH(nativeCall(), "nativeCall without nativeInit");
    EXPECT_DEATH(
        {
            nativeInit(0x4F67E8ECA7D3F667);
            for (int i = 0; i < 17; ++i) nativePush64(0);
        },
        "more than 16 slots");
    // Called from the test body rather than from a registered script.
    EXPECT_DEATH(scriptWait(0), "outside a script");
}

}  // namespace
