// Answers every native from ScriptedGame's fields, with a geometry in which distances are exact.
// Takes the stand-in's native table; gives ScriptedGame::beginFrame and ScriptedGame::answer.
#include <cmath>
#include <cstring>

#include "harness/catalogue.h"
#include "harness/scriptedGame.h"
#include "simhook/gameAnswers.h"
#include "simhook/nativeTable.h"

namespace harness {

using namespace sim;

namespace {

// Each paddle p has its own lane along x, 100 * p wide. Its blade-edge points are
// (100p, 0, h) and (100p, gap, h), so the horizontal distance between them is gap exactly;
// its blade point is (100p + 50, 0, h), from which waterSurfaceAt finds p again.
constexpr float laneWidth = 100.0f;
// Each blade point lies mid-lane, so waterSurfaceAt's floor(x / 100) finds its paddle again:
// paddle 3 gives x = 350, and floor(3.5) = 3; paddle -2 gives x = -150, and floor(-1.5) = -2.
constexpr float bladePointX = 50.0f;
// Where an entity or offset the game does not expect ends up: far from everything.
constexpr float farAway = 10000.0f;

// 0.18 is above the 0.1 edge gap that the rule checker needs before a push, so a paddle without a
// bladeGap entry never opens that gate.
constexpr float defaultGap = 0.18f;
// With the water at 0.0 by default, a blade at height 1.0 stays above it unless a test lowers
// bladeHeight or raises waterHeight.
constexpr float defaultBladeHeight = 1.0f;
constexpr float defaultWater = 0.0f;

// The offsets the game expects, as the calls' float slots carry them.
constexpr float bladeX = asked(paddleQuery.bladeX);
// The offsets are kept as the float slots carry them, because worldPointOfOffset matches them with
// exact ==, and any rounding difference would send the point far away.
constexpr float edgeY = asked(paddleQuery.edgeY);
constexpr float tipY = asked(paddleQuery.tipY);
constexpr float sideX = asked(paddleQuery.sideX);

// Returns the default for any key without an entry, so a test sets only the paddles it cares
// about.
float valueOr(const std::map<int32_t, float>& values, int32_t key, float fallback) {
    auto found = values.find(key);
    return found != values.end() ? found->second : fallback;
}

// Hashes each held name on every test and compares it with the control's hash; an empty set
// answers false.
bool heldIn(const std::set<std::string>& held, uint32_t hash) {
    for (const std::string& name : held)
        if (hashOfName(name.c_str()) == hash) return true;
    return false;
}

}  // namespace

// The frame and time are stored before onFrame runs, so the callback sees them and can change any
// field before the frame's first answer.
void ScriptedGame::beginFrame(int frame, uint32_t gameTimeMs) {
    currentFrame = frame;
    currentTimeMs = gameTimeMs;
    if (onFrame) onFrame(*this, frame);
}

// A hash missing from the native table leaves result untouched.
void ScriptedGame::answer(const NativeCall& call, uint64_t result[3]) {
    const NativeInfo* info = nativeByHash(call.hash);
    if (info == nullptr) return;
    switch (info->id) {
        case Native::gameTimeMs:
            // Gives the test's own timeMs when overrideTime is set, otherwise the scheduler's
            // clock.
            setInt(result, overrideTime ? timeMs : static_cast<int32_t>(sim::gameTimeMs()));
            break;
        case Native::localPlayerPed:
            setInt(result, ped);
            break;
        case Native::localPlayerBoat:
            setInt(result, boat);
            break;
        case Native::vehicleOfPed:
            setInt(result, vehicle);
            break;
        case Native::vehicleHasModel: {
            int32_t entity = intSlot(call, 0);
            // Entity 0 never counts, even when vehicle or boat is 0.
            bool known = entity != 0 && (entity == vehicle || entity == boat);
            setBool(result, known && hashSlot(call, 1) == model);
            break;
        }
        case Native::pedIsInBoat:
            setBool(result, inBoat);
            break;
        case Native::pedStateGate:
            setBool(result, stateGate);
            break;
        case Native::pedVehicleGate:
            setBool(result, vehicleGate);
            break;
        case Native::nameHash:
            setInt(result, static_cast<int32_t>(hashOfName(stringSlot(call, 0).data())));
            break;
        case Native::controlHeld:
            setBool(result, heldIn(held, hashSlot(call, 1)));
            break;
        case Native::controlHeldAlt:
            setBool(result, heldIn(heldAlt, hashSlot(call, 1)));
            break;
        case Native::startPedAnim:
            // With startsPlay false no clip is recorded, and entityAnimActive can then answer true
            // only through playing.
            if (intSlot(call, 0) == ped && startsPlay) {
                pedClip = stringSlot(call, 2);
                pedClipStartFrame = currentFrame;
            }
            break;
        case Native::endEntityAnim:
            // Clears the clip only when the ended clip is the one recorded for the ped.
            if (intSlot(call, 0) == ped && !pedClip.empty() && stringSlot(call, 2) == pedClip)
                pedClip.clear();
            break;
        case Native::entityAnimActive: {
            if (intSlot(call, 0) != ped) {
                setBool(result, false);
                break;
            }
            std::string clip(stringSlot(call, 2));
            // A clip counts only from the frame after its start. Started in frame 10 with
            // clipFrames 3, it answers true in frames 11 to 13 and false from frame 14. A clip
            // named in playing is true whatever the recorded clip is.
            bool started = !pedClip.empty() && clip == pedClip && currentFrame > pedClipStartFrame;
            bool runOut = clipFrames > 0 && currentFrame > pedClipStartFrame + clipFrames;
            setBool(result, playing.count(clip) > 0 || (started && !runOut));
            break;
        }
        case Native::worldPointOfOffset: {
            int32_t entity = intSlot(call, 0);
            float offsetX = floatSlot(call, 1);
            float offsetY = floatSlot(call, 2);
            if (entity == ped) {
                // For the ped, only the two side offsets land at the origin, where entityPosition
                // puts the ped; every other offset lands far away.
                bool side = (offsetX == sideX || offsetX == -sideX) && offsetY == 0.0f;
                float at = side ? 0.0f : farAway;
                setVector(result, at, at, at);
                break;
            }
            float laneX = laneWidth * static_cast<float>(entity);
            float height = valueOr(bladeHeight, entity, defaultBladeHeight);
            // For paddle 2 with gap g, the offsets -edgeY and edgeY give (200, 0, h) and (200, g,
            // h). pointDistance then returns g.
            if (offsetX != bladeX)
                setVector(result, farAway, farAway, farAway);
            else if (offsetY == -edgeY)
                setVector(result, laneX, 0.0f, height);
            else if (offsetY == edgeY)
                setVector(result, laneX, valueOr(bladeGap, entity, defaultGap), height);
            else if (offsetY == tipY)
                setVector(result, laneX + bladePointX, 0.0f, height);
            else
                setVector(result, farAway, farAway, farAway);
            break;
        }
        case Native::pointDistance: {
            // Uses only x and y of the two points in slots 0–2 and 3–5, so the distance is
            // horizontal. The sum is worked in double and narrowed to float at the end.
            double dx = static_cast<double>(floatSlot(call, 3)) - floatSlot(call, 0);
            double dy = static_cast<double>(floatSlot(call, 4)) - floatSlot(call, 1);
            setFloat(result, static_cast<float>(std::sqrt(dx * dx + dy * dy)));
            break;
        }
        case Native::waterSurfaceAt:
            // When waterWritten is false, out slot 4 keeps whatever the caller left in it.
            if (waterWritten) {
                auto paddle = static_cast<int32_t>(std::floor(floatSlot(call, 0) / laneWidth));
                writeOut(call, 4, bitsOf(valueOr(waterHeight, paddle, defaultWater)));
            }
            break;
        case Native::pedSpeed:
            setFloat(result, pedSpeed);
            break;
        case Native::boatSpeed:
            setFloat(result, boatSpeed);
            break;
        case Native::boatPaddles:
            // When writePaddles is false, both out slots keep their earlier contents.
            if (writePaddles) {
                writeOut(call, 1, static_cast<uint32_t>(firstPaddle));
                writeOut(call, 2, static_cast<uint32_t>(secondPaddle));
            }
            break;
        case Native::bonePosition:
            // The bone lies at (armDistance, 0, 0) and the ped at the origin, so their distance is
            // armDistance. In the same way, the vehicle's distance from the ped is seatDistance.
            if (intSlot(call, 0) == ped)
                setVector(result, armDistance, 0.0f, 0.0f);
            else
                setVector(result, farAway, farAway, farAway);
            break;
        case Native::entityPosition: {
            int32_t entity = intSlot(call, 0);
            if (entity == vehicle)
                setVector(result, seatDistance, 0.0f, 0.0f);
            else if (entity == ped)
                setVector(result, 0.0f, 0.0f, 0.0f);
            else
                setVector(result, farAway, farAway, farAway);
            break;
        }
        // Natives in the table with no case of their own also fall here and leave result
        // untouched.
        default:
            // Effects only: suppressControl, loadAnimDict, startEntityAnim, pushEntity,
            // setWreckedSinking, raisePedFlag, adjustPedStamina.
            break;
    }
}

}  // namespace harness
