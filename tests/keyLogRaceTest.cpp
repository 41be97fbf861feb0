// Key events from another thread while both scripts ride: keyLog slots only ever hold delivered
// values (one read may mix two events of its key), end as the last event, and the ride is unmoved.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "harness/pluginLoad.h"
#include "harness/scriptedGame.h"
#include "harness/scriptedRide.h"
#include "platform/platform.h"
#include "plugin/plugin.h"
#include "settings/rowingSettings.h"
#include "simhook/simHook.h"

namespace {

constexpr int rideFrames = 1000;
constexpr uint32_t keyCodes = 300;  // 255 and up must be ignored
constexpr uint32_t seqBits = 22;
constexpr uint32_t seqMask = (1u << seqBits) - 1;

// Each field of an event names its key and its number on its own, so a read can tell which
// event every field came from.
int32_t fifthOf(uint32_t key, uint32_t seq) { return static_cast<int32_t>(key << seqBits | (seq & seqMask)); }
int32_t sixthOf(uint32_t key, uint32_t seq) { return ~fifthOf(key, seq); }
int32_t seventhOf(uint32_t key, uint32_t seq) { return fifthOf(key, seq) ^ 0x2A2A2A2A; }

struct FieldSource {
    uint32_t key;
    uint32_t seq;
};
FieldSource sourceOfFifth(int32_t value) {
    auto bits = static_cast<uint32_t>(value);
    return {bits >> seqBits, bits & seqMask};
}
FieldSource sourceOfSixth(int32_t value) { return sourceOfFifth(~value); }
FieldSource sourceOfSeventh(int32_t value) { return sourceOfFifth(value ^ 0x2A2A2A2A); }

struct Sender {
    std::atomic<bool> stop{false};
    std::atomic<uint32_t> sent{0};
    std::vector<uint32_t> lastSeq = std::vector<uint32_t>(keyCodes, 0);  // read after join

    void run() {
        for (uint32_t seq = 1; !stop.load(std::memory_order_relaxed) && seq <= seqMask; ++seq) {
            uint32_t key = seq * 7919u % keyCodes;
            sim::sendKey(key, 1, 0, 0, fifthOf(key, seq), sixthOf(key, seq), seventhOf(key, seq));
            lastSeq[key] = seq;
            if (seq % 64 == 0)
                sim::sendKey(0xFFFFFFFFu, 1, 0, 0, fifthOf(0x3FF, seq), 0, 0);  // ignored
            sent.store(seq, std::memory_order_release);
        }
    }
};

class KeyLogRace : public ::testing::Test {
protected:
    harness::ScriptedGame game;

    void SetUp() override {
        sim::reset(&game, harness::scriptedRideStepMs, 100000);
        harness::setUpScriptedRide(game);
        RowingSettings settings{};
        settings.veryFastStaminaDrain = 0.5f;
        harness::attachPlugin(settings);
    }
    void TearDown() override { sim::reset(nullptr); }
};

// Every field of the slot came from an event of the slot's own key sent so far (or is still 0).
std::string badField(uint32_t slot, const KeyLogEntry& entry, uint32_t sentSoFar, bool& torn) {
    if (entry.tickMs == 0 && entry.fifthArg == 0 && entry.sixthArg == 0 && entry.seventhArg == 0)
        return "";
    FieldSource sources[] = {sourceOfFifth(entry.fifthArg), sourceOfSixth(entry.sixthArg),
                             sourceOfSeventh(entry.seventhArg)};
    for (const FieldSource& source : sources)
        if (source.key != slot || source.seq == 0 || source.seq > sentSoFar)
            return "slot " + std::to_string(slot) + " holds a value of key " +
                   std::to_string(source.key) + ", event " + std::to_string(source.seq);
    torn = sources[0].seq != sources[1].seq || sources[1].seq != sources[2].seq;
    return "";
}

TEST_F(KeyLogRace, eventsFromAnotherThreadLeaveOnlyDeliveredValuesAndDoNotDisturbTheRide) {
    // The same ride without key events, for its trace.
    sim::runFrames(rideFrames);
    const std::vector<std::string> quietRide = sim::traceLines();
    TearDown();
    SetUp();

    const uint32_t tickBefore = tickCountMs();
    Sender sender;
    std::thread thread([&sender] { sender.run(); });
    while (sender.sent.load(std::memory_order_acquire) == 0) std::this_thread::yield();

    long reads = 0, tornReads = 0;
    std::string wrong;
    for (int frame = 0; frame < rideFrames; ++frame) {
        // Now and then make sure the sender is still coming in between frames.
        const uint32_t before = sender.sent.load(std::memory_order_acquire);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(1);
        while (frame % 100 == 0 && sender.sent.load(std::memory_order_acquire) == before &&
               std::chrono::steady_clock::now() < deadline) {
        }
        sim::runFrames(1);
        // Read every slot while the sender writes; the fields are read one by one, as any
        // reader of the plain table would. A field seen there was written before the sender
        // counted the event before it.
        for (uint32_t slot = 0; slot < keyLogSlots && wrong.empty(); ++slot) {
            const volatile KeyLogEntry& live = keyLog[slot];
            KeyLogEntry entry{live.tickMs, live.fifthArg, live.sixthArg, live.seventhArg};
            uint32_t sentSoFar = sender.sent.load(std::memory_order_acquire) + 1;
            bool torn = false;
            wrong = badField(slot, entry, sentSoFar, torn);
            ++reads;
            tornReads += torn;
        }
    }
    const uint32_t sentDuringRide = sender.sent.load();
    sender.stop = true;
    thread.join();
    const uint32_t tickAfter = tickCountMs();
    EXPECT_EQ(wrong, "");
    EXPECT_GT(sentDuringRide, 10u) << "the sender must overlap the ride";

    // At rest every slot holds its key's last event whole, stamped while the sender ran.
    for (uint32_t key = 0; key < keyLogSlots; ++key) {
        const KeyLogEntry& entry = keyLog[key];
        uint32_t seq = sender.lastSeq[key];
        ASSERT_NE(seq, 0u) << "key " << key << " was never sent";
        EXPECT_EQ(entry.fifthArg, fifthOf(key, seq)) << "key " << key;
        EXPECT_EQ(entry.sixthArg, sixthOf(key, seq)) << "key " << key;
        EXPECT_EQ(entry.seventhArg, seventhOf(key, seq)) << "key " << key;
        EXPECT_LE(entry.tickMs - tickBefore, tickAfter - tickBefore) << "key " << key;
    }
    EXPECT_EQ(sim::traceLines(), quietRide) << "key events changed the ride";
    std::printf("key log race: %u events, %ld slot reads during the ride, %ld of them torn\n",
                sender.sent.load(), reads, tornReads);
}

}  // namespace
