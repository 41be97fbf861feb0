// Tests of the native call layer: the slots each typed function pushes, the results it reads
// back through the stand-in's garbage-filled words, and the idioms that hash names afresh.
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "bridge/idioms.h"
#include "bridge/natives.h"
#include "plugin/plugin.h"
#include "rowingFixture.h"

namespace {

using rowingTest::RowingTest;

// The dictionary names quoted as formatCall prints them; startEntityAnim, startPedAnim and
// entityAnimActive are called here with no dictionary, so the expected lines show which of these
// two each one fills in for itself.
const std::string boatDict = "\"veh_boat_paddle@rowboat@centre@in_seat@boat@base\"";
const std::string pedDict = "\"veh_boat_paddle@rowboat@centre@in_seat@male@base\"";

// File-scope out targets, so the capture-free lambdas can pass their addresses and the slot checks
// can compare the pointer slots with addressOf of the same objects.
float heightOut = 0.0f;
Entity firstOut = 0, secondOut = 0;

// The 64-bit word a pointer argument should occupy in its slot.
uint64_t addressOf(const void* pointer) {
    return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(pointer));
}

// One typed call, the single trace line it must produce, and the raw slots to pin.
struct SlotCase {
    std::function<void()> call;
    std::string line;
    // Raw slots that must hold exactly these words: (index, word).
    std::vector<std::pair<int, uint64_t>> raw;
};

using NativeLayerTest = RowingTest;

// Formatting shows the argument values but not how each was widened into its 64-bit slot, so the
// raw pairs pin those words: a negative int or a hash with its top bit set must be zero-extended,
// a float must sit in the low 32 bits (-1.8 as 0xBFE66666, -0.0 as 0x80000000), and pointer slots
// must hold the caller's addresses.
TEST_F(NativeLayerTest, everyTypedFunctionPushesExactlyTheSlotsOfTheNativeTable) {
    // Hashed once up front and captured by copy, so each control lambda passes a known word; the
    // brake case then checks that slot 1 holds exactly that hash.
    const uint32_t brake = sim::hashOfName("INPUT_VEH_BOAT_BRAKE");
    const uint32_t accelerate = sim::hashOfName("INPUT_VEH_BOAT_ACCELERATE");
    const uint32_t moveUd = sim::hashOfName("INPUT_VEH_MOVE_UD");
    const SlotCase cases[] = {
        {[] { gameTimeMs(); }, "gameTimeMs()", {}},
        {[] { localPlayerPed(); }, "localPlayerPed()", {}},
        {[] { localPlayerBoat(); }, "localPlayerBoat()", {}},
        // -1 zero-extended, not all ones
        {[] { vehicleOfPed(-1); }, "vehicleOfPed(-1)", {{0, 0x00000000FFFFFFFFull}}},
        // a model hash with its top bit set is not sign-extended either
        {[] { vehicleHasModel(23, 0xF097BC6Cu); }, "vehicleHasModel(23, 0xf097bc6c)",
         {{1, 0x00000000F097BC6Cull}}},
        {[] { pedIsInBoat(11); }, "pedIsInBoat(11)", {}},
        {[] { pedStateGate(11); }, "pedStateGate(11)", {}},
        {[] { pedVehicleGate(11, 23); }, "pedVehicleGate(11, 23)", {}},
        {[] { nameHash("INPUT_JUMP"); }, "nameHash(\"INPUT_JUMP\")", {}},
        {[=] { controlHeld(0, brake); }, "controlHeld(0, INPUT_VEH_BOAT_BRAKE)", {{1, brake}}},
        {[=] { controlHeldAlt(0, accelerate); }, "controlHeldAlt(0, INPUT_VEH_BOAT_ACCELERATE)",
         {}},
        {[=] { suppressControl(0, moveUd, 0); }, "suppressControl(0, INPUT_VEH_MOVE_UD, 0)", {}},
        {[] { loadAnimDict("some@dict"); }, "loadAnimDict(\"some@dict\")", {}},
        // the clip before the dictionary
        {[] { startEntityAnim(22, "steer_left_cruise", 2.0f, 1, 1); },
         "startEntityAnim(22, \"steer_left_cruise\", " + boatDict + ", 2, 1, 1, 1, 0, 0)",
         {{7, 0}}},
        // the dictionary before the clip; -1.8 as 0xBFE66666, -1 zero-extended
        {[] { startPedAnim(11, "row", 1.6f, -1, 1); },
         "startPedAnim(11, " + pedDict +
             ", \"row\", 1.60000002, -1.79999995, -1, 1, 0, 0, 0, 0, 0, 0)",
         {{4, 0x00000000BFE66666ull}, {5, 0x00000000FFFFFFFFull}, {7, 0}}},
        {[] { endEntityAnim(11, "some@dict", "row"); },
         "endEntityAnim(11, \"some@dict\", \"row\", 1)", {{3, 0x3F800000u}}},
        {[] { entityAnimActive(11, "row_fast"); },
         "entityAnimActive(11, " + pedDict + ", \"row_fast\", 1)", {}},
        {[] { worldPointOfOffset(31, -2.0f, -0.09f); },
         "worldPointOfOffset(31, -2, -0.0900000036, 0)", {{3, 0}}},
        {[] { pointDistance(1.0f, 2.0f, 3.0f, 4.0f, 5.0f, -6.0f); },
         "pointDistance(1, 2, 3, 4, 5, -6, 0)", {}},
        // -0.0 as 0x80000000, 0.0 as an all-zero slot
        {[] { pushEntity(22, -0.0f, 0.0f, 100.0f, 57); },
         "pushEntity(22, 0, -0, 0, 0, 0, 100, 0, 57, 1, 1, 1, 0, 0)",
         {{2, 0x0000000080000000ull}, {3, 0}}},
        {[] { pushEntity(22, 1.5f, -2.25f, 0.0f, 0); },
         "pushEntity(22, 0, 1.5, -2.25, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0)", {{6, 0}}},
        {[] { waterSurfaceAt(1.0f, 2.0f, 10.5f, 1, &heightOut); },
         "waterSurfaceAt(1, 2, 10.5, 1, &)", {{4, addressOf(&heightOut)}}},
        {[] { pedSpeed(11); }, "pedSpeed(11)", {}},
        {[] { boatSpeed(22); }, "boatSpeed(22)", {}},
        {[] { boatPaddles(22, &firstOut, &secondOut); }, "boatPaddles(22, &, &)",
         {{1, addressOf(&firstOut)}, {2, addressOf(&secondOut)}}},
        {[] { bonePosition(11, 213); }, "bonePosition(11, 213)", {}},
        {[] { entityPosition(23); }, "entityPosition(23, 0, 1)", {}},
        {[] { setWreckedSinking(22, 0); }, "setWreckedSinking(22, 0)", {}},
        {[] { raisePedFlag(11, 139); }, "raisePedFlag(11, 139, 1)", {}},
        {[] { adjustPedStamina(11, -0.0f); }, "adjustPedStamina(11, -0)",
         {{1, 0x0000000080000000ull}}},
    };
    // The trace is cleared per case, so front() is this case's call and the size check catches any
    // extra native a typed function makes.
    for (const SlotCase& c : cases) {
        sim::clearTrace();
        c.call();
        // One native call each; the name shows the hash was the table's.
        ASSERT_EQ(sim::trace().size(), 1u) << c.line;
        const sim::NativeCall& call = sim::trace().front().call;
        EXPECT_EQ(sim::formatCall(call), c.line);
        // Indices are argument positions: in startPedAnim, slot 4 is the -1.8 blend and slot 5 the
        // -1 duration.
        for (auto [index, word] : c.raw)
            EXPECT_EQ(call.slots[index], word) << c.line << " slot " << index;
    }
}

// Each answer is chosen so that only correct bytes give the expected value: false and true gates,
// a ped of -1, a time of -5, a float one step above 5, and a negative zero whose sign must
// survive.
TEST_F(NativeLayerTest, resultsReadOnlyTheirOwnBytesThroughTheGarbage) {
    // The stand-in leaves 0xDEADBEEF in every byte the game does not answer.
    game.inBoat = false;
    game.stateGate = true;
    game.ped = -1;
    game.pedSpeed = std::nextafter(5.0f, 6.0f);
    // Negative zero compares equal to 0.0f, so the check below also tests signbit to show the sign
    // bit came through.
    game.boatSpeed = -0.0f;
    game.armDistance = 0.61f;
    game.seatDistance = 0.1f;
    game.vehicle = 23;
    game.bladeGap[32] = std::nextafter(0.1f, 0.0f);
    game.bladeHeight[32] = -0.4f;
    game.waterHeight[32] = 0.25f;
    game.overrideTime = true;
    game.timeMs = -5;

    EXPECT_FALSE(pedIsInBoat(11));
    EXPECT_TRUE(pedStateGate(11));
    EXPECT_FALSE(pedVehicleGate(11, 23));
    EXPECT_EQ(localPlayerPed(), -1);
    EXPECT_EQ(gameTimeMs(), -5);
    EXPECT_EQ(nameHash("INPUT_JUMP"), sim::hashOfName("INPUT_JUMP"));
    EXPECT_EQ(pedSpeed(11), std::nextafter(5.0f, 6.0f));
    float speed = boatSpeed(22);
    EXPECT_TRUE(speed == 0.0f && std::signbit(speed));

    NativeVector bone = bonePosition(-1, 340);
    EXPECT_EQ(bone.x, 0.61f);
    EXPECT_EQ(bone.y, 0.0f);
    EXPECT_EQ(bone.z, 0.0f);
    NativeVector vehicleAt = entityPosition(23);
    EXPECT_EQ(vehicleAt.x, 0.1f);
    EXPECT_EQ(vehicleAt.z, 0.0f);
    // For a paddle offset, x is 100 times the handle (32 gives 3200), y the blade gap and z the
    // blade height set for that paddle.
    NativeVector edge = worldPointOfOffset(32, -2.0f, 0.09f);
    EXPECT_EQ(edge.x, 3200.0f);
    EXPECT_EQ(edge.y, std::nextafter(0.1f, 0.0f));
    EXPECT_EQ(edge.z, -0.4f);

    // Both outputs start at 0 so that each written handle shows; the first output receives 31 and
    // the second 32.
    Entity first = 0, second = 0;
    boatPaddles(22, &first, &second);
    EXPECT_EQ(first, 31);
    EXPECT_EQ(second, 32);
    // Starts at 9 so the write shows; x of 3250 is 100×32 + 50, the lane where the water height
    // set for paddle 32 (0.25) is answered.
    float height = 9.0f;
    waterSurfaceAt(3250.0f, 0.0f, 9.6f, 1, &height);
    EXPECT_EQ(height, 0.25f);
}

// model is the vehicle model the game reports for the case; lines is the whole trace the idiom
// must leave, in order.
struct IdiomCase {
    const char* name;
    uint32_t model;
    std::function<bool()> idiom;
    bool result;
    std::vector<std::string> lines;
};

// Repeated names must be hashed again at each use, never reused from an earlier call. Model tests
// stop at the first match: vehicleIsSupportedBoat checks handle 23 directly against up to three
// models, while playerBoatIsSupported asks localPlayerBoat again before each model it tests, so a
// miss costs three pairs of calls.
TEST_F(NativeLayerTest, idiomsHashAtEveryUseAndTestTheModelsInOrder) {
    game.vehicle = 23;
    game.held = {"INPUT_JUMP"};
    const IdiomCase cases[] = {
        {"control held", 0x9FD6BA58u, [] { return controlHeldByName("INPUT_JUMP"); }, true,
         {"nameHash(\"INPUT_JUMP\")", "controlHeld(0, INPUT_JUMP)"}},
        {"same control twice",
         0x9FD6BA58u,
         [] { return controlHeldByName("INPUT_JUMP") && controlHeldByName("INPUT_JUMP"); },
         true,
         {"nameHash(\"INPUT_JUMP\")", "controlHeld(0, INPUT_JUMP)", "nameHash(\"INPUT_JUMP\")",
          "controlHeld(0, INPUT_JUMP)"}},
        {"suppress",
         0x9FD6BA58u,
         [] {
             suppressByName("INPUT_VEH_MOVE_UD");
             return true;
         },
         true,
         {"nameHash(\"INPUT_VEH_MOVE_UD\")", "suppressControl(0, INPUT_VEH_MOVE_UD, 0)"}},
        {"dictionaries",
         0x9FD6BA58u,
         [] {
             loadDictionaries();
             return true;
         },
         true,
         {"loadAnimDict(" + boatDict + ")", "loadAnimDict(" + pedDict + ")"}},
        {"main loop's model test, first model", 0x9FD6BA58u,
         [] { return vehicleIsSupportedBoat(23); }, true, {"vehicleHasModel(23, 0x9fd6ba58)"}},
        {"main loop's model test, third model",
         0xF097BC6Cu,
         [] { return vehicleIsSupportedBoat(23); },
         true,
         {"vehicleHasModel(23, 0x9fd6ba58)", "vehicleHasModel(23, 0xe84e6b74)",
          "vehicleHasModel(23, 0xf097bc6c)"}},
        {"main loop's model test, another model",
         0x12345678u,
         [] { return vehicleIsSupportedBoat(23); },
         false,
         {"vehicleHasModel(23, 0x9fd6ba58)", "vehicleHasModel(23, 0xe84e6b74)",
          "vehicleHasModel(23, 0xf097bc6c)"}},
        {"stamina loop's model test, second model",
         0xE84E6B74u,
         [] { return playerBoatIsSupported(); },
         true,
         {"localPlayerBoat()", "vehicleHasModel(22, 0x9fd6ba58)", "localPlayerBoat()",
          "vehicleHasModel(22, 0xe84e6b74)"}},
        {"stamina loop's model test, another model",
         0x12345678u,
         [] { return playerBoatIsSupported(); },
         false,
         {"localPlayerBoat()", "vehicleHasModel(22, 0x9fd6ba58)", "localPlayerBoat()",
          "vehicleHasModel(22, 0xe84e6b74)", "localPlayerBoat()",
          "vehicleHasModel(22, 0xf097bc6c)"}},
    };
    // The model is set before the trace is cleared, so each case starts with no calls recorded.
    for (const IdiomCase& c : cases) {
        game.model = c.model;
        sim::clearTrace();
        EXPECT_EQ(c.idiom(), c.result) << c.name;
        std::vector<std::string> lines;
        for (const sim::TraceEntry& entry : sim::trace()) lines.push_back(sim::formatCall(entry.call));
        EXPECT_EQ(lines, c.lines) << c.name;
    }
}

// One frame of the main script, checked in two ways: each control or suppress call must come
// straight after a nameHash and carry that call's result in slot 1, and the hashed names must
// match the expected list in order.
TEST_F(NativeLayerTest, aPassOfTheLoopHashesEveryControlNameAtEveryTest) {
    // Set before registration, so the single frame run below already sees it.
    seatSettled = true;
    scriptRegister(nullptr, mainScript);
    sim::runFrames(1);

    // Every control native takes the hash of the nameHash call just before it.
    std::vector<std::string> hashed;
    const std::vector<sim::TraceEntry>& trace = sim::trace();
    for (std::size_t i = 0; i < trace.size(); ++i) {
        const std::string name = trace[i].call.name;
        if (name == "nameHash") {
            hashed.push_back(sim::formatCall(trace[i].call));
            continue;
        }
        if (name != "controlHeld" && name != "suppressControl") continue;
        // A control call at index 0 would have no nameHash before it, so the assert guards the i -
        // 1 read.
        ASSERT_GT(i, 0u);
        ASSERT_STREQ(trace[i - 1].call.name, "nameHash") << sim::formatCall(trace[i].call);
        // The recorded result of the nameHash entry is the hash; slot 1 holds the control
        // argument.
        EXPECT_EQ(trace[i].call.slots[1], trace[i - 1].result) << sim::formatCall(trace[i].call);
    }
    // Two tests and seven suppressions, then the seven rows of the selection, none held.
    const std::vector<std::string> names = {
        "INPUT_VEH_MOVE_DOWN_ONLY",  "INPUT_VEH_BOAT_BRAKE",          "INPUT_VEH_MOVE_UD",
        "INPUT_VEH_BOAT_BRAKE",      "INPUT_VEH_MOVE_UP_ONLY",        "INPUT_VEH_BOAT_ACCELERATE",
        "INPUT_VEH_BOAT_TURN_LR",    "INPUT_VEH_MOVE_LEFT_ONLY",      "INPUT_VEH_MOVE_RIGHT_ONLY",
        "INPUT_JUMP",                "INPUT_VEH_BOAT_ACCELERATE",     "INPUT_VEH_MOVE_UP_ONLY",
        "INPUT_VEH_MOVE_DOWN_ONLY",  "INPUT_VEH_BOAT_BRAKE",          "INPUT_VEH_BOAT_TURN_RIGHT_ONLY",
        "INPUT_VEH_BOAT_TURN_LEFT_ONLY"};
    // The brake name appears three times and accelerate twice, so a cached hash would shorten this
    // list and fail the comparison.
    std::vector<std::string> expected;
    for (const std::string& name : names) expected.push_back("nameHash(\"" + name + "\")");
    EXPECT_EQ(hashed, expected);
}

}  // namespace
