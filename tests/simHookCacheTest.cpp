// Tests of the stand-in hook's caches of names and string slots: a buffer that is used again
// with another text must read afresh, in the name hash and in the trace alike.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "bridge/natives.h"
#include "harness/scriptedGame.h"
#include "simhook/simHook.h"

namespace {

TEST(SimHookCaches, aBufferUsedAgainWithAnotherTextIsReadAfresh) {
    harness::ScriptedGame game;
    sim::reset(&game);

    char name[32] = "INPUT_JUMP";
    const uint32_t jump = sim::hashOfName(name);
    std::strcpy(name, "INPUT_VEH_BOAT_BRAKE");
    const uint32_t brake = sim::hashOfName(name);
    EXPECT_NE(brake, jump);
    EXPECT_EQ(brake, sim::hashOfName(std::string("INPUT_VEH_BOAT_BRAKE").c_str()));
    std::strcpy(name, "INPUT_JUMP");
    EXPECT_EQ(sim::hashOfName(name), jump);

    char dictionary[32] = "boat@dict";
    loadAnimDict(dictionary);
    std::strcpy(dictionary, "ped@dict");
    loadAnimDict(dictionary);
    EXPECT_EQ(sim::traceLines(), (std::vector<std::string>{"0 -1 loadAnimDict(\"boat@dict\")",
                                                           "0 -1 loadAnimDict(\"ped@dict\")"}));
    // Clearing the trace frees the pooled texts; the same address must not lead back to them.
    sim::clearTrace();
    loadAnimDict(dictionary);
    EXPECT_EQ(sim::traceLines(), std::vector<std::string>{"0 -1 loadAnimDict(\"ped@dict\")"});
}

}  // namespace
