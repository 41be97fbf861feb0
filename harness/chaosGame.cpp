// Answers every native from a seeded, flapping game state or from nowhere at all.
// Takes the stand-in's native table and name hash; gives ChaosGame.
#include "harness/chaosGame.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>

#include "harness/catalogue.h"
#include "simhook/gameAnswers.h"
#include "simhook/nativeTable.h"

namespace harness {

using namespace sim;

namespace {

// What a player holds to row each way, so that every maneuver comes up often enough among the
// random sets.
const ControlSet playerHolds[] = {
    {},
    {Control::MoveUpOnly},  // forward, steering
    {Control::MoveUpOnly, Control::MoveLeftOnly},
    {Control::MoveUpOnly, Control::MoveRightOnly},
    {Control::Jump},  // fast
    {Control::Jump, Control::MoveLeftOnly},
    {Control::Jump, Control::MoveRightOnly},
    {Control::BoatAccelerate},  // cruise
    {Control::BoatAccelerate, Control::MoveLeftOnly},
    {Control::BoatAccelerate, Control::MoveRightOnly},
    {Control::MoveDownOnly, Control::MoveLeftOnly},  // backward turns
    {Control::BoatBrake, Control::MoveRightOnly},
    {Control::BoatTurnRightOnly, Control::MoveRightOnly},  // brake and scull turns
    {Control::BoatTurnRightOnly},
    {Control::BoatTurnLeftOnly},
};

// The three supported boat models first, then two the plug-in does not know.
const uint32_t models[] = {0x9FD6BA58u, 0xE84E6B74u, 0xF097BC6Cu, 0x12345678u, 0u};

// The floats the plug-in compares with, as the game could report them exactly.
const float thresholds[] = {0.1f, 0.55f, 0.58f, 0.61f, 0.7f, 2.0f, 2.1f, 5.0f, 0.0f, 10.0f};

// The catalogue's control of this name hash; none for a hash the game does not know.
std::optional<Control> controlOfHash(uint32_t hash) {
    // Hashes of every catalogue control name, computed on the first call and kept for the process;
    // each later lookup is a linear scan of this table, so the first index whose hash matches
    // wins.
    static uint32_t hashes[controlCount];
    static bool ready = false;
    if (!ready) {
        for (int i = 0; i < controlCount; ++i) hashes[i] = hashOfName(controlNames[i]);
        ready = true;
    }
    for (int i = 0; i < controlCount; ++i)
        if (hashes[i] == hash) return controlAt(i);
    return std::nullopt;
}

}  // namespace

// The generator state is the seed mixed with a fixed constant, and every draw below comes from
// next() in a fixed order, so moving or adding a draw changes what every seed plays.
ChaosGame::ChaosGame(uint64_t seed) : seed_(seed), state_(seed ^ 0x6A09E667F3BCC909ull) {
    // The temper first, so that it depends on the seed alone.
    const double noises[] = {0.0, 0.0, 0.01, 0.05, 0.2, 1.0};
    const double flaps[] = {0.005, 0.02, 0.1, 0.5, 1.0};
    const double leaves[] = {0.0005, 0.003, 0.02, 0.2};
    const double jumps[] = {0.0, 0.0005, 0.01, 0.2};
    const double unwrittens[] = {0.0, 0.05, 0.5};
    const int clipFrames[] = {3, 40, 200};
    const uint32_t steps[] = {1, 16, 16, 33, 100, 700};
    // Two of the six noise entries are 0.0, so a third of the seeds answer every read from the
    // game state.
    temper_.noise = noises[below(6)];
    temper_.flap = flaps[below(5)];
    temper_.leave = leaves[below(4)];
    // Boarding reuses the leave table with its own draw, times four: an entry of 0.003 gives a
    // 0.012 chance per frame of boarding again.
    temper_.board = leaves[below(4)] * 4;
    temper_.timeJump = jumps[below(4)];
    temper_.unwritten = unwrittens[below(3)];
    temper_.clipFramesMax = clipFrames[below(3)];
    temper_.frameStepMs = steps[below(6)];
    // Some seeds start just before game time wraps at 2^32, some where it is negative as int.
    const uint32_t starts[] = {100000u, 0xFFFFFFFFu - below(20000), 0x7FFFFFFFu - below(20000),
                               below(0xFFFFFFFFu)};
    // Example: 0xFFFFFFFF minus below(20000) starts at most 19999 ms before game time wraps to 0.
    temper_.startTimeMs = starts[below(4)];
    clock_ = temper_.startTimeMs;
    // beginFrame ignores the scheduler time at frame 0, so this start value only matters if a
    // first frame other than 0 arrives.
    lastSchedulerMs_ = 0;
    // The handles are all 0 when newHandles runs here, so nothing is retired to the stale list
    // yet.
    inBoat_ = chance(0.7);
    newHandles();
    reroll();
}

// Each call adds the fixed increment to state_ and mixes the sum. All randomness in the class
// comes through here.
uint64_t ChaosGame::next() {
    // splitmix64: portable, so a seed plays the same everywhere.
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint32_t ChaosGame::below(uint32_t bound) {
    // Gives 0 to bound−1 (below(6) is 0 to 5). A bound of 0 gives 0 and does not divide by zero.
    return bound == 0 ? 0 : static_cast<uint32_t>(next() % bound);
}

bool ChaosGame::chance(double p) {
    // The top 53 bits scaled by 2^-53 give a double in [0, 1), so p of 0 is never true and p of 1
    // or more is always true.
    return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0) < p;
}

float ChaosGame::nearThreshold() {
    float value = thresholds[below(sizeof thresholds / sizeof thresholds[0])];
    // One float step below, one step above, the negation, or the threshold itself. For 0.0f, the
    // step below is the smallest negative denormal and the negation is -0.0f.
    switch (below(4)) {
        case 0: return std::nextafter(value, -FLT_MAX);
        case 1: return std::nextafter(value, FLT_MAX);
        case 2: return -value;
        default: return value;
    }
}

float ChaosGame::speed() {
    // At a threshold, anywhere a boat goes, or anything at all.
    switch (below(3)) {
        case 0: return nearThreshold();
        // From 0.000 to 7.999 in steps of 0.001.
        case 1: return static_cast<float>(below(8000)) / 1000.0f;
        default: return wildFloat();
    }
}

float ChaosGame::wildFloat() {
    // The sign bit is ORed into every case below, so each special value also comes negative.
    uint32_t sign = below(2) != 0 ? 0x80000000u : 0u;
    switch (below(16)) {
        case 0:  // quiet NaN with any payload
            // Exponent all ones with the quiet bit set, and any of the low 22 bits as payload.
            return floatOf(sign | 0x7FC00000u | below(0x400000u));
        case 1:  // signalling NaN
            // The payload is 1 to 0x3FFFFF with the quiet bit clear. It is never zero, so the
            // result is a NaN and not infinity.
            return floatOf(sign | 0x7F800000u | (1u + below(0x3FFFFFu)));
        case 2:
            return floatOf(sign | 0x7F800000u);  // infinity
        case 3: {
            const float huge[] = {FLT_MAX, 1e38f, 3e9f, 16777217.0f};
            // These constants are positive, so ORing the sign bit only chooses between the value
            // and its negation.
            return floatOf(sign | bitsOf(huge[below(4)]));
        }
        case 4: {
            const float tiny[] = {FLT_MIN, 1e-30f, 1e-20f};
            return floatOf(sign | bitsOf(tiny[below(3)]));
        }
        case 5:  // denormal
            // Exponent zero with a mantissa of 1 to 0x7FFFFE: always a non-zero denormal.
            return floatOf(sign | (1u + below(0x7FFFFEu)));
        case 6:
            return floatOf(sign);  // +0.0 or -0.0
        case 7:
        case 8:
        case 9:
            return nearThreshold();
        default:
            // Cases 10 to 15, six in sixteen, give −20.000 to 19.999 in steps of 0.001.
            return (static_cast<float>(below(40000)) - 20000.0f) / 1000.0f;
    }
}

int32_t ChaosGame::wildHandle(int32_t current) {
    switch (below(6)) {
        case 0: return 0;
        // Slots not yet filled by retire still hold 0, so early in a seed this case can also give
        // handle 0.
        case 1: return stale_[below(staleCount)];
        case 2: return -1;
        case 3: return static_cast<int32_t>(static_cast<uint32_t>(next()));
        case 4: return below(2) != 0 ? INT32_MAX : INT32_MIN;
        default: return current;
    }
}

// Ring of the last staleCount retired handles. The ninth retire overwrites the oldest.
void ChaosGame::retire(int32_t handle) {
    stale_[staleNext_] = handle;
    staleNext_ = (staleNext_ + 1) % staleCount;
}

// Only the high 32 bits are random and the low half is zero, so setWord can OR the answer in.
// Readers must look only at the low word.
uint64_t ChaosGame::junkHigh() { return next() & 0xFFFFFFFF00000000ull; }

void ChaosGame::setWord(uint64_t result[3], int word, uint32_t low) {
    result[word] = junkHigh() | low;
}

void ChaosGame::setBool(uint64_t result[3], bool value) {
    // Any non-zero word is true; the game need not answer 1.
    uint32_t word = 0;
    if (value) {
        // 1 fills three of the seven entries, so most true answers are 1, but the others test
        // readers that compare with 1.
        const uint32_t trues[] = {1u, 1u, 1u, 0x100u, 0x80000000u, 0xFFFFFFFFu, 2u};
        word = trues[below(7)];
    }
    setWord(result, 0, word);
}

void ChaosGame::setFloat(uint64_t result[3], float value) { setWord(result, 0, bitsOf(value)); }

void ChaosGame::setWildVector(uint64_t result[3]) {
    for (int word = 0; word < 3; ++word) setWord(result, word, bitsOf(wildFloat()));
}

void ChaosGame::maybeWrite(const NativeCall& call, int slot, uint32_t bits) {
    // With chance unwritten the out slot keeps whatever the caller put there, as a game that skips
    // the write would.
    if (!chance(temper_.unwritten)) writeOut(call, slot, bits);
}

void ChaosGame::newHandles() {
    // Every non-zero old handle goes to the stale ring, so wildHandle can later answer a handle
    // that was once real.
    for (int32_t handle : {ped_, boat_, vehicle_, paddleA_, paddleB_})
        if (handle != 0) retire(handle);
    // Every fresh handle is 1 to 5000, never 0, so a 0 from the game only ever comes from noise or
    // the stale ring.
    ped_ = static_cast<int32_t>(1 + below(5000));
    boat_ = static_cast<int32_t>(1 + below(5000));
    // The ped's vehicle is the boat four times in five. Otherwise it is an unrelated handle, which
    // fails the checks that want the boat.
    vehicle_ = chance(0.8) ? boat_ : static_cast<int32_t>(1 + below(5000));
    paddleA_ = static_cast<int32_t>(1 + below(5000));
    // One time in ten both paddles are the same handle.
    paddleB_ = chance(0.9) ? static_cast<int32_t>(1 + below(5000)) : paddleA_;
}

void ChaosGame::reroll() {
    if (chance(0.5))
        held_ = playerHolds[below(sizeof playerHolds / sizeof playerHolds[0])];
    else
        held_ = ControlSet::ofBits(static_cast<uint32_t>(next()) &
                                   static_cast<uint32_t>(next()));  // ~1 in 4 held
    heldAlt_ = chance(0.8) ? held_ : ControlSet::ofBits(static_cast<uint32_t>(next()));
    // Seven in ten rerolls have no phantom clips. Otherwise each bit is the AND of three random
    // bits, so about one clip in eight plays without a start.
    phantomClips_ = chance(0.7) ? 0u : static_cast<uint32_t>(next() & next() & next());
    stateGate_ = chance(0.15);
    vehicleGate_ = chance(0.15);
    // Mostly one of the first three models, otherwise one of the two at index 3 and 4.
    model_ = chance(0.85) ? models[below(3)] : models[3 + below(2)];
    pedSpeed_ = speed();
    boatSpeed_ = speed();
    // 0.1f as a double is slightly above 0.1, while the float just below it is under 0.1. These
    // two gaps land on either side of a strict test against 0.1.
    const float seatGaps[] = {0.0f, 0.05f, std::nextafter(0.1f, 0.0f), 0.1f, 0.3f, 2.0f};
    seatGap_ = seatGaps[below(6)];
}

void ChaosGame::beginFrame(int frame, uint32_t schedulerMs) {
    frame_ = frame;
    // The unsigned difference survives a scheduler wrap. For example, a last time of 0xFFFFFFF0
    // and a new time of 0x10 give a step of 0x20, which is 32 ms.
    uint32_t step = frame == 0 ? 0 : schedulerMs - lastSchedulerMs_;
    lastSchedulerMs_ = schedulerMs;
    // clock_ is uint32_t and wraps modulo 2^32, as the game's time would.
    clock_ += step;
    if (chance(temper_.timeJump)) {
        ++timeJumps_;
        switch (below(4)) {
            case 0: clock_ -= 1 + below(10000); break;             // back a little
            // This can subtract up to 0x7FFFFFFE, which may wrap the clock below zero to near
            // 2^32.
            case 1: clock_ -= below(0x7FFFFFFFu); break;           // back a lot
            case 2: clock_ += 5000 + below(0x7FFFFFFFu); break;    // far ahead
            default: clock_ = 0xFFFFFFFFu - below(3000); break;   // just before the wrap
        }
    }

    if (inBoat_ && chance(temper_.leave)) {
        // The game stops the rider's boat clips as the ped leaves the seat.
        inBoat_ = false;
        // Clearing the first byte stops the clip, so entityAnimActive, startPedAnim and
        // endEntityAnim see no clip for the rest of this stay out of the boat.
        pedClip_[0] = '\0';
        ++leaves_;
    } else if (!inBoat_ && chance(temper_.board)) {
        inBoat_ = true;
        // Three boardings in ten come back with all new handles, and the old ones are retired.
        if (chance(0.3)) newHandles();
    }

    if (chance(temper_.flap)) {
        reroll();
    } else {
        // Between full changes, single controls and clips still flap.
        if (chance(temper_.flap * 4))
            held_.flip(controlAt(static_cast<int>(below(controlCount))));
        if (chance(temper_.flap * 4))
            heldAlt_.flip(controlAt(static_cast<int>(below(controlCount))));
        // Toggles one clip's phantom bit. The index is below clipCount, so it stays within the
        // clips the catalogue has.
        if (chance(temper_.flap)) phantomClips_ ^= 1u << below(clipCount);
    }
}

void ChaosGame::answer(const NativeCall& call, uint64_t result[3]) {
    const NativeInfo* info = nativeByHash(call.hash);
    // A hash the native table does not know leaves the result words exactly as the hook gave them.
    if (info == nullptr) return;
    // The noise draw is taken once for every known native before the switch, so every answered
    // call advances the generator by at least one draw.
    const bool noisy = chance(temper_.noise);
    switch (info->id) {
        case Native::gameTimeMs:
            setWord(result, 0, noisy ? static_cast<uint32_t>(next()) : clock_);
            break;
        case Native::localPlayerPed:
            setWord(result, 0, static_cast<uint32_t>(noisy ? wildHandle(ped_) : ped_));
            break;
        case Native::localPlayerBoat:
            setWord(result, 0, static_cast<uint32_t>(noisy ? wildHandle(boat_) : boat_));
            break;
        case Native::vehicleOfPed: {
            // The truthful vehicle is given only for the current ped while seated. Otherwise half
            // the answers are 0 and half come from wildHandle.
            bool known = intSlot(call, 0) == ped_ && inBoat_;
            int32_t vehicle = known ? vehicle_ : (chance(0.5) ? 0 : wildHandle(vehicle_));
            setWord(result, 0, static_cast<uint32_t>(noisy ? wildHandle(vehicle_) : vehicle));
            break;
        }
        case Native::vehicleHasModel: {
            int32_t entity = intSlot(call, 0);
            // Both the boat and the vehicle handle count as ours, so a vehicle that is not the
            // boat still passes the model test when its model matches.
            bool ours = entity != 0 && (entity == boat_ || entity == vehicle_);
            bool has = ours && hashSlot(call, 1) == model_;
            setBool(result, noisy ? chance(0.5) : has);
            break;
        }
        case Native::pedIsInBoat:
            setBool(result, noisy ? chance(0.5) : inBoat_);
            break;
        case Native::pedStateGate:
            setBool(result, noisy ? chance(0.5) : stateGate_);
            break;
        case Native::pedVehicleGate:
            setBool(result, noisy ? chance(0.5) : vehicleGate_);
            break;
        case Native::nameHash: {
            // The truthful answer is the hash of the name the caller passed in slot 0.
            uint32_t hash = hashOfName(stringSlot(call, 0).data());
            if (noisy) {
                // Nothing, anything, or another control's hash.
                const uint32_t wrong[] = {0u, static_cast<uint32_t>(next()),
                                          hashOfName(controlNames[below(controlCount)])};
                hash = wrong[below(3)];
            }
            setWord(result, 0, hash);
            break;
        }
        case Native::controlHeld:
        case Native::controlHeldAlt: {
            std::optional<Control> control = controlOfHash(hashSlot(call, 1));
            const ControlSet& held = info->id == Native::controlHeld ? held_ : heldAlt_;
            // A hash naming no catalogue control, or a noisy call, is held three times in ten.
            // Otherwise the answer is whether the chosen set holds the control.
            setBool(result, noisy || !control ? chance(0.3) : held.has(*control));
            break;
        }
        case Native::startPedAnim:
            // The game may refuse a start, or play it for a while, from the next frame.
            if (intSlot(call, 0) == ped_ && inBoat_ && !chance(temper_.unwritten)) {
                std::string_view clip = stringSlot(call, 2);
                // Names longer than clipNameBytes − 1, which is 47 bytes, are cut there. A later
                // comparison with the full name then fails and the clip never reports playing.
                std::size_t length = clip.copy(pedClip_, clipNameBytes - 1);
                pedClip_[length] = '\0';
                pedClipStart_ = frame_;
                // The clip reports playing on frames start+1 to start+frames. For example, a start
                // at frame 10 with 3 frames plays at 11, 12 and 13.
                pedClipFrames_ = 1 + static_cast<int>(below(temper_.clipFramesMax));
            }
            break;
        case Native::endEntityAnim: {
            // Only the clip by the same name stops. Ending any other name leaves the current clip
            // running.
            if (intSlot(call, 0) == ped_ && stringSlot(call, 2) == pedClip_) pedClip_[0] = '\0';
            break;
        }
        case Native::entityAnimActive: {
            std::string_view clip = stringSlot(call, 2);
            bool playing = false;
            if (intSlot(call, 0) == ped_ && inBoat_) {
                const ClipRow* known = clipNamed(clip);
                bool phantom =
                    known != nullptr && (phantomClips_ >> static_cast<int>(known->clip) & 1u) != 0;
                bool started = pedClip_[0] != '\0' && clip == pedClip_ &&
                               frame_ > pedClipStart_ && frame_ <= pedClipStart_ + pedClipFrames_;
                playing = phantom || started;
            }
            setBool(result, noisy ? chance(0.5) : playing);
            break;
        }
        case Native::worldPointOfOffset:
        case Native::bonePosition:
            setWildVector(result);
            break;
        case Native::entityPosition: {
            if (noisy) {
                setWildVector(result);
                break;
            }
            // The ped sits seatGap from its vehicle's origin, or stands far off on the shore.
            int32_t entity = intSlot(call, 0);
            bool isPed = entity == ped_;
            bool isSeat = !isPed && entity == vehicle_ && inBoat_;
            // A seated ped is at x = 100 + seatGap and its seat at x = 100, so their distance is
            // seatGap. A ped out of the boat is at x = 150. Any other entity is at x = 0.
            float x = isPed ? (inBoat_ ? 100.0f + seatGap_ : 150.0f) : (isSeat ? 100.0f : 0.0f);
            const uint32_t point[3] = {bitsOf(x), bitsOf(7.0f), bitsOf(0.5f)};
            for (int word = 0; word < 3; ++word) setWord(result, word, point[word]);
            // The exact bits are kept, so pointDistance can recognise a query made with precisely
            // these two points.
            std::memcpy(isPed ? pedPosition_ : otherPosition_, point, sizeof point);
            (isPed ? pedPositionKnown_ : otherPositionKnown_) = true;
            if (!isPed) otherIsSeat_ = isSeat;
            break;
        }
        case Native::pointDistance: {
            // A truthful distance needs two things: both positions were answered since
            // construction, and each of the six float slots has the same bits as the last answers.
            bool positions = !noisy && pedPositionKnown_ && otherPositionKnown_;
            for (int i = 0; positions && i < 3; ++i)
                positions = bitsOf(floatSlot(call, i)) == pedPosition_[i] &&
                            bitsOf(floatSlot(call, 3 + i)) == otherPosition_[i];
            if (positions)
                setFloat(result, otherIsSeat_ && inBoat_ ? seatGap_ : 50.0f);
            else
                setFloat(result, chance(0.5) ? nearThreshold() : wildFloat());
            break;
        }
        case Native::waterSurfaceAt: {
            // Level with the blade, just under or over it, at the query's own height (asked
            // waterAbove over the blade), or anywhere.
            float z = floatSlot(call, 2);
            float height = wildFloat();
            if (chance(0.5)) {
                const float above = asked(paddleQuery.waterAbove);
                // The query's z is the blade's height plus waterAbove, so z − above puts the water
                // level with the blade, and the ±0.5 offsets put it just under or over.
                const float offsets[] = {-above, -above - 0.5f, -above + 0.5f, 0.0f};
                height = z + offsets[below(4)];
            }
            // The height goes through out slot 4, not the result words, and may be left unwritten.
            maybeWrite(call, 4, bitsOf(height));
            break;
        }
        case Native::pedSpeed:
            setFloat(result, noisy ? wildFloat() : pedSpeed_);
            break;
        case Native::boatSpeed:
            setFloat(result, noisy ? wildFloat() : boatSpeed_);
            break;
        case Native::boatPaddles:
            // Each paddle goes to its own out slot, and each may be left unwritten on its own.
            maybeWrite(call, 1, static_cast<uint32_t>(noisy ? wildHandle(paddleA_) : paddleA_));
            maybeWrite(call, 2, static_cast<uint32_t>(noisy ? wildHandle(paddleB_) : paddleB_));
            break;
        default:
            // Effects: the hook's junk stays in the result words.
            break;
    }
}

}  // namespace harness
