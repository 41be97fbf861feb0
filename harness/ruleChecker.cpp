// The rule checker: follows each script's passes, stroke frames and waits through its calls.
// Takes the stand-in's native table; gives RuleChecker and CheckedGame.
#include "harness/ruleChecker.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

#include "harness/catalogue.h"
#include "simhook/gameAnswers.h"
#include "simhook/nativeTable.h"

namespace harness {

using namespace sim;

namespace {

// A control a call names: its index in the catalogue's list, or otherControl.
constexpr int otherControl = controlCount;
// A control's index is its enum value. otherControl, one past the last index, stands for any name
// the catalogue does not have.
constexpr int indexOf(Control control) { return static_cast<int>(control); }

// What a pass with open gates must suppress, in this order: the backing controls unless one of
// them is held, then the rowing controls always.
constexpr Control backingControls[] = {Control::MoveUd, Control::BoatBrake};
constexpr Control rowingControls[] = {Control::MoveUpOnly, Control::BoatAccelerate,
                                      Control::BoatTurnLr, Control::MoveLeftOnly,
                                      Control::MoveRightOnly};

// This is the longest a single bounded wait may take. It is also the most that may pass from the
// ped leaving the boat to the main loop's next pass.
constexpr uint32_t leaveBoundMs = 5000;
constexpr uint32_t longestWaitMs = 2000;  // the seat-settling pause
// The settling pause, then four bounded waits in a row (ForwardStroke: the straight start, its
// arm pose, the steering lead-in, its arm pose) and two 100 ms closing clips.
constexpr uint32_t longestWaitingMs = longestWaitMs + 4 * leaveBoundMs + 2 * 100;
// The waiting limit allows this many frame steps of slack. At 16 ms steps, 2000 + 4·5000 + 200 =
// 22200 ms grows to 22392 ms.
constexpr uint32_t waitingFrames = 12;
// A drain check is due only when strictly more than this many ms have passed since the timer last
// restarted.
constexpr int32_t drainIntervalMs = 1888;
constexpr int maxSuppressed = 8;
constexpr int maxBladePoints = 4;

// The native table by hash, through a small cache: the checker looks up every call.
const NativeInfo* lookup(uint64_t hash) {
    // The cache is direct-mapped with 256 entries, indexed by the low byte of the folded hash. Two
    // hashes with the same index evict each other.
    static std::pair<uint64_t, const NativeInfo*> cache[256];
    auto& entry = cache[(hash ^ (hash >> 29)) & 255];
    // A null entry is looked up again every time, so a hash missing from the table is never cached
    // as missing.
    if (entry.first != hash || entry.second == nullptr) entry = {hash, nativeByHash(hash)};
    return entry.second;
}

// The offsets the game expects, by the bits of the calls' float slots: the blade's point along
// the paddle, then across it its two edges and its tip, and the water's height over the tip.
constexpr uint32_t bladeXBits = bitsOf(asked(paddleQuery.bladeX));
constexpr uint32_t edgeABits = bitsOf(asked(-paddleQuery.edgeY));
constexpr uint32_t edgeBBits = bitsOf(asked(paddleQuery.edgeY));
constexpr uint32_t tipYBits = bitsOf(asked(paddleQuery.tipY));
constexpr float waterAbove = asked(paddleQuery.waterAbove);

// Control names by the address of the text, checked again by content on every use.
int controlOf(const char* name) {
    static std::vector<std::pair<const char*, int>> known;
    for (const auto& [text, control] : known)
        if (text == name) {
            // The same address with different text no longer matches its cached entry, so the name
            // is resolved again by content below.
            if (control == otherControl || std::strcmp(name, controlNames[control]) == 0)
                return control;
            break;
        }
    std::optional<Control> named = controlNamed(name);
    int control = named ? indexOf(*named) : otherControl;
    // A name whose text lives where another lived is not cached: it may change again.
    bool cached = false;
    for (const auto& entry : known) cached = cached || entry.first == name;
    // The list grows by one entry for each new address. An address already listed stays with its
    // first entry and is then checked by content.
    if (!cached) known.emplace_back(name, control);
    return control;
}

StaminaGroup staminaGroupOf(std::string_view clip) {
    const ClipRow* row = clipNamed(clip);
    return row != nullptr ? row->stamina : StaminaGroup::None;
}

// The brake strokes push without a square blade: their clips are the brake family's.
bool isBrakeClip(std::string_view clip) {
    const ClipRow* row = clipNamed(clip);
    // A clip the catalogue does not know is never a brake clip.
    return row != nullptr && maneuverRow(row->maneuver).family == Family::Brake;
}

// Example: the indices of MoveUd and otherControl print as "{<MoveUd's name>, another control}".
std::string listOf(const int* controls, int count) {
    std::string text = "{";
    for (int i = 0; i < count; ++i) {
        if (i > 0) text += ", ";
        text += controls[i] < otherControl ? controlNames[controls[i]] : "another control";
    }
    return text + "}";
}

}  // namespace

// Bookkeeping for one script. A run is all of a script's calls within one frame.
struct RuleChecker::Script {
    int runFrame = -1;
    int run = 0;
    long runCalls = 0;
    int runPasses = 0;
    int runStrokeFrames = 0;
    // scriptWait marks that no call has been seen yet. It is never recorded here because it is not
    // a call the checkers follow.
    Native previous = Native::scriptWait;  // none yet
    uint32_t previousAnswer = 0;
    // The control named by the script's last nameHash, and the hash the game answered. The next
    // control call must use this hash.
    int nameControl = otherControl;
    uint32_t nameHashAnswer = 0;
};

// One pass of a script's loop. The main script opens it at localPlayerPed and the stamina script
// at flag 364. The -1 fields mean that the game was not asked.
struct RuleChecker::Pass {
    bool open = false;
    int32_t ped = 0;
    // The gate phase lasts until the pass's first nameHash. Only seat, model and gate answers
    // within it count toward gatesOpen.
    bool gatePhase = true;
    bool gatesOpen = false;
    int inBoatFirst = -1;
    int inBoatLast = -1;
    int inBoatLastRun = -1;
    bool modelOk = false;
    int stateGate = -1;
    int vehicleGate = -1;
    bool vehicleKnown = false;
    int32_t vehicle = 0;

    // The first controlHeld answers for MoveDownOnly and BoatBrake before any suppress: −1 if not
    // asked, 0 if not held, 1 if held.
    int heldDown = -1;
    int heldBrake = -1;
    bool brakeOutOfTurn = false;
    bool sawSuppress = false;
    int suppressed[maxSuppressed] = {};
    int suppressedCount = 0;

    // The stroke frame of the main script's current run.
    int strokeRun = -1;
    bool brakeStroke = false;
    bool gate = false;
    bool depth = false;
    bool haveEdgeA = false, haveEdgeB = false;
    int32_t edgeEntityA = 0, edgeEntityB = 0;
    uint32_t edgeA[3] = {}, edgeB[3] = {};
    uint32_t blades[maxBladePoints][3] = {};
    int bladeCount = 0;
    int animRun = -1;
    bool animPlaying = false;
    bool animBrake = false;

    // The stamina script's clip tests, drain check and flag.
    bool clipBeforeCheck = false;
    // The count of flag 139 raises in this pass. Exactly one is allowed, and only before the drain
    // check.
    int flags139 = 0;
    int timeReads = 0;
    bool due = false;
    bool cruiseAtCheck = false;
    bool fastAtCheck = false;
    int drains = 0;
};

// passes_[0] follows the main script and passes_[1] the stamina script.
RuleChecker::RuleChecker(float mediumDrain, float veryFastDrain, int mainScript,
                         int staminaScript)
    : mediumDrain_(mediumDrain),
      veryFastDrain_(veryFastDrain),
      mainIndex_(mainScript),
      staminaIndex_(staminaScript),
      passes_(2) {}

RuleChecker::~RuleChecker() = default;

void RuleChecker::fail(int script, const std::string& what) {
    // Only the first failure is kept, with its frame and script. Later failures are dropped.
    if (break_.broken) return;
    break_.broken = true;
    break_.frame = frame_;
    break_.script = script;
    break_.what = what;
}

void RuleChecker::frameBegins(int frame, uint32_t schedulerMs) {
    // Skipped while frame_ is still negative, before any frame has begun, so the first frame has
    // nothing to close.
    if (frame_ >= 0) {
        // The unsigned difference gives the true step even across a scheduler wrap.
        stepMs_ = schedulerMs - nowMs_;
        // The stamina script waits 0 after every pass: one pass in every frame.
        if (staminaSeen_) {
            const Script& stamina = scripts_[static_cast<std::size_t>(staminaIndex_)];
            if (stamina.runFrame != frame_)
                fail(staminaIndex_, "the stamina script did not run in this frame");
            else if (stamina.runPasses != 1)
                fail(staminaIndex_, "the stamina script made " +
                                        std::to_string(stamina.runPasses) + " passes in one run");
            // The stamina script makes one pass per frame, so its pass is closed and judged at the
            // end of every frame.
            closePass(false);
        }
    }
    frame_ = frame;
    nowMs_ = schedulerMs;
    lastScript_ = -1;
    ++figures_.frames;
    // The seat truth left the boat and no main pass has begun since. After leaveBoundMs of this,
    // the main script has missed its deadline.
    if (truthWaitsForPass_ && schedulerMs - truthLeftAtMs_ > leaveBoundMs)
        fail(mainIndex_, "no new pass of the main loop within " + std::to_string(leaveBoundMs) +
                             " ms after the ped left the boat");
    if (mainSeen_) {
        uint32_t waiting = schedulerMs - lastProgressMs_;
        figures_.longestWaitingMs = std::max(figures_.longestWaitingMs, waiting);
        // Progress means a new pass, a stroke frame or an entityPosition call. Anything longer
        // than the longest legal chain of waits plus the slack frames fails.
        if (waiting > longestWaitingMs + waitingFrames * stepMs_)
            fail(mainIndex_, "the main script waited " + std::to_string(waiting) +
                                 " ms without a new pass, a stroke frame or a settling step");
        uint32_t silent = schedulerMs - lastMainMs_;
        if (silent > figures_.longestMainSilenceMs) figures_.longestMainSilenceMs = silent;
        // The main script may stay silent for the settling pause plus one frame step. At 16 ms
        // steps, 2017 ms fails.
        if (silent > longestWaitMs + stepMs_)
            fail(mainIndex_, "the main script has not run for " + std::to_string(silent) + " ms");
    }
}

void RuleChecker::seatTruth(bool seated) {
    // Only a change from seated to not seated starts the deadline and counts as a leave.
    if (truthSeated_ && !seated) {
        truthWaitsForPass_ = true;
        truthLeftAtMs_ = nowMs_;
        ++figures_.seatLeaves;
    }
    // Back in the boat before the plug-in looked: nothing was owed.
    if (seated) truthWaitsForPass_ = false;
    truthSeated_ = seated;
}

void RuleChecker::observe(const NativeCall& call, const uint64_t result[3],
                          const uint32_t outBefore[maxSlots]) {
    const int script = call.script;
    const NativeInfo* info = lookup(call.hash);
    // Calls to natives the table does not know are not counted and not checked.
    if (info == nullptr) return;
    ++figures_.calls;
    // Calls with a negative script index are counted but not followed.
    if (script < 0) return;
    if (static_cast<std::size_t>(script) >= scripts_.size())
        scripts_.resize(static_cast<std::size_t>(script) + 1);
    Script& s = scripts_[static_cast<std::size_t>(script)];
    // The first call in a new frame starts a new run and resets the run's counters.
    if (s.runFrame != frame_) {
        s.runFrame = frame_;
        ++s.run;
        s.runCalls = 0;
        s.runPasses = 0;
        s.runStrokeFrames = 0;
    } else if (lastScript_ != script) {
        fail(script, "the script ran twice in one frame");
    }
    lastScript_ = script;
    // The run is aborted here instead of failing, since a script that never yields would keep the
    // harness in this frame for ever.
    if (++s.runCalls > maxCallsPerRun) {
        // A run that never yields would hang here for ever: say where, and stop.
        std::fprintf(stderr,
                     "%s: frame %d: script %d made %ld native calls without yielding (last: %s)\n",
                     label.c_str(), frame_, script, s.runCalls, formatCall(call).c_str());
        std::fflush(stderr);
        std::abort();
    }

    // Only the low 32 bits are read, because the game may fill the high half of each word with
    // junk.
    const uint32_t answer = lowOf(result, 0);
    // The history stops growing at the first failure, so it ends with the calls that led to it.
    // Only the last historyLength lines are kept.
    if (historyLength > 0 && !break_.broken) {
        char tail[96] = "";
        if (info->result == ResultKind::Vector)
            std::snprintf(tail, sizeof tail, " -> (%.9g, %.9g, %.9g)",
                          static_cast<double>(floatOf(lowOf(result, 0))),
                          static_cast<double>(floatOf(lowOf(result, 1))),
                          static_cast<double>(floatOf(lowOf(result, 2))));
        else if (info->result == ResultKind::Float)
            std::snprintf(tail, sizeof tail, " -> %.9g", static_cast<double>(floatOf(answer)));
        else if (info->result != ResultKind::None)
            std::snprintf(tail, sizeof tail, " -> 0x%08" PRIx32, answer);
        history_.push_back("frame " + std::to_string(frame_) + " script " +
                           std::to_string(script) + ": " + formatCall(call) + tail);
        if (history_.size() > static_cast<std::size_t>(historyLength)) history_.pop_front();
    }

    if (script == mainIndex_)
        mainCall(script, call, answer, result, outBefore);
    else if (script == staminaIndex_)
        staminaCall(script, call, answer);
    // The previous call is recorded only after the handlers ran, so a handler sees the call just
    // before the current one.
    s.previous = info->id;
    s.previousAnswer = answer;
}

void RuleChecker::gateCall(Pass& pass, const NativeCall& call, uint32_t answer, int run) {
    const NativeInfo* info = lookup(call.hash);
    if (!pass.gatePhase) return;
    switch (info->id) {
        case Native::pedIsInBoat:
            // The first seat answer is recorded once, while the last one is updated on every test.
            // Both must be true for the gates to open.
            if (pass.inBoatFirst < 0) pass.inBoatFirst = answer != 0;
            pass.inBoatLast = answer != 0;
            pass.inBoatLastRun = run;
            break;
        case Native::vehicleHasModel:
            // The model test passes if any model query in the gate phase answered true.
            pass.modelOk = pass.modelOk || answer != 0;
            break;
        case Native::pedStateGate:
            pass.stateGate = answer != 0;
            break;
        case Native::pedVehicleGate:
            pass.vehicleGate = answer != 0;
            break;
        default:
            break;
    }
}

bool RuleChecker::controlCall(Script& script, Pass& pass, const NativeCall& call,
                              uint32_t answer) {
    const Native id = lookup(call.hash)->id;
    // The script's index follows from where its entry sits in scripts_.
    const int index = static_cast<int>(&script - scripts_.data());
    if (id == Native::nameHash) {
        script.nameControl = controlOf(stringSlot(call, 0).data());
        script.nameHashAnswer = answer;
        if (pass.gatePhase) {
            pass.gatePhase = false;
            // The gates are open only if both gate natives were asked and answered false. A gate
            // left unasked, at −1, keeps them closed.
            pass.gatesOpen = pass.inBoatFirst == 1 && pass.modelOk && pass.stateGate == 0 &&
                             pass.vehicleGate == 0 && pass.inBoatLast == 1;
            if (!pass.gatesOpen) fail(index, "a control was tested in a pass whose gates were closed");
        }
        return true;
    }
    if (id != Native::controlHeld && id != Native::controlHeldAlt && id != Native::suppressControl)
        return false;
    const char* name = lookup(call.hash)->name;
    // A control call must come straight after its nameHash, use the hash that nameHash answered,
    // and name pad 0.
    if (script.previous != Native::nameHash)
        fail(index, std::string(name) + " without a nameHash just before it");
    else if (hashSlot(call, 1) != script.nameHashAnswer)
        fail(index, std::string(name) + " with another hash than nameHash answered");
    else if (intSlot(call, 0) != 0)
        fail(index, std::string(name) + " on pad " + std::to_string(intSlot(call, 0)));
    const int control = script.nameControl;
    if (id == Native::controlHeld && !pass.sawSuppress) {
        // Only the first answer for each counts, and only before the pass's first suppress.
        if (control == indexOf(Control::MoveDownOnly) && pass.heldDown < 0) {
            pass.heldDown = answer != 0;
        } else if (control == indexOf(Control::BoatBrake) && pass.heldBrake < 0) {
            pass.heldBrake = answer != 0;
            // Down not yet asked (−1) or down held (1) both make brake out of turn. Brake may be
            // asked only after down answered not held.
            pass.brakeOutOfTurn = pass.heldDown != 0;  // asked first, or with down held
        }
    }
    if (id == Native::suppressControl) {
        if (intSlot(call, 2) != 0) fail(index, "suppressControl with a third argument not 0");
        // Suppressing must happen in the same run as the main script's last seat test, so a seat
        // answer from an earlier frame cannot justify it.
        if (index == mainIndex_ && script.run != pass.inBoatLastRun)
            fail(index, "the main script suppressed in another frame than its last seat test");
        pass.sawSuppress = true;
        // Only the first maxSuppressed controls are kept, but all are counted, so an overlong list
        // still fails the comparison.
        if (pass.suppressedCount < maxSuppressed) pass.suppressed[pass.suppressedCount] = control;
        ++pass.suppressedCount;
    }
    return true;
}

void RuleChecker::closePass(bool mainScript) {
    Pass& pass = passes_[mainScript ? 0 : 1];
    if (!pass.open) return;
    pass.open = false;
    const int index = mainScript ? mainIndex_ : staminaIndex_;
    const char* who = mainScript ? "main" : "stamina";
    // A pass that never named a control gets its gates judged here from the answers it collected.
    if (pass.gatePhase)
        pass.gatesOpen = pass.inBoatFirst == 1 && pass.modelOk && pass.stateGate == 0 &&
                         pass.vehicleGate == 0 && pass.inBoatLast == 1;
    // A pass with closed gates may suppress nothing. No other rule applies to it.
    if (!pass.gatesOpen) {
        if (pass.suppressedCount > 0)
            fail(index, std::string("the ") + who + " script suppressed " +
                            listOf(pass.suppressed, std::min(pass.suppressedCount, maxSuppressed)) +
                            " in a pass whose gates were closed");
        return;
    }
    (mainScript ? figures_.openMainPasses : figures_.openStaminaPasses) += 1;
    int expected[maxSuppressed];
    int count = 0;
    if (pass.heldDown < 0) {
        fail(index, std::string("the ") + who + " script did not test " +
                        nameOf(Control::MoveDownOnly));
        return;
    }
    if (pass.brakeOutOfTurn || (pass.heldDown == 0 && pass.heldBrake < 0)) {
        fail(index, std::string("the ") + who + " script tested " + nameOf(Control::BoatBrake) +
                        " out of turn, or not at all");
        return;
    }
    // Example: if neither down nor brake is held, seven are expected: MoveUd, BoatBrake, then the
    // five rowing controls in order. If down is held, brake may go unasked and only the five are
    // expected.
    if (pass.heldDown == 0 && pass.heldBrake == 0)
        for (Control control : backingControls) expected[count++] = indexOf(control);
    for (Control control : rowingControls) expected[count++] = indexOf(control);
    bool same = pass.suppressedCount == count;
    // The order counts as well as the set: the same controls in another order fail.
    for (int i = 0; same && i < count; ++i) same = pass.suppressed[i] == expected[i];
    if (!same)
        fail(index, std::string("the ") + who + " script suppressed " +
                        listOf(pass.suppressed, std::min(pass.suppressedCount, maxSuppressed)) +
                        ", not " + listOf(expected, count) + " (down held " +
                        std::to_string(pass.heldDown) + ", brake held " +
                        std::to_string(pass.heldBrake) + ")");
    if (mainScript) return;

    // These rules apply to open stamina passes only. Each must have one drain check, and a due
    // check must restart the timer and drain if a rowing clip played.
    if (pass.clipBeforeCheck && pass.flags139 == 0)
        fail(index, "no flag 139 though a fast or cruise clip answered playing");
    if (pass.timeReads == 0) fail(index, "an open stamina pass without its drain check");
    if (pass.due && pass.timeReads != 2) fail(index, "the drain timer did not restart");
    if (pass.due && (pass.cruiseAtCheck || pass.fastAtCheck) && pass.drains == 0)
        fail(index, "no drain though the check was due and a clip played");
}

void RuleChecker::mainCall(int index, const NativeCall& call, uint32_t answer,
                           const uint64_t result[3], const uint32_t outBefore[maxSlots]) {
    Script& script = scripts_[static_cast<std::size_t>(index)];
    Pass& pass = passes_[0];
    const Native id = lookup(call.hash)->id;
    const char* name = lookup(call.hash)->name;
    // The main script's first call ever must be localPlayerPed.
    if (!mainSeen_ && id != Native::localPlayerPed)
        fail(index, std::string("the main script began with ") + name);
    mainSeen_ = true;
    lastMainMs_ = nowMs_;
    // These three natives count as progress for the waiting limit in frameBegins.
    if (id == Native::localPlayerPed || id == Native::boatPaddles || id == Native::entityPosition)
        lastProgressMs_ = nowMs_;

    // After a false seat answer, the main script may only test the seat again or start a new pass,
    // and the new pass must come within leaveBoundMs.
    if (leavePending_) {
        if (id == Native::localPlayerPed) {
            if (nowMs_ - leftAtMs_ > leaveBoundMs)
                fail(index, "a new pass only " + std::to_string(nowMs_ - leftAtMs_) +
                                " ms after the ped left the boat");
            leavePending_ = false;
        } else if (id != Native::pedIsInBoat) {
            fail(index, std::string("after pedIsInBoat answered false the main script went on "
                                    "with ") + name + " instead of a new pass");
        }
    }

    const bool pedFirst = id == Native::pedIsInBoat || id == Native::pedStateGate ||
                          id == Native::pedVehicleGate || id == Native::pedSpeed ||
                          id == Native::entityAnimActive || id == Native::startPedAnim ||
                          id == Native::bonePosition || id == Native::vehicleOfPed;
    // Each of these natives takes the ped in slot 0. Once a pass is open, it must be the ped that
    // the pass's localPlayerPed answered.
    if (pedFirst && pass.open && intSlot(call, 0) != pass.ped)
        fail(index, std::string(name) + " on another ped than the pass's");

    // Control calls are fully handled by controlCall and skip the gate and stroke checks.
    if (controlCall(script, pass, call, answer)) return;
    gateCall(pass, call, answer, script.run);

    switch (id) {
        case Native::localPlayerPed:
            if (truthWaitsForPass_) {
                truthWaitsForPass_ = false;
                figures_.longestLeaveToPassMs =
                    std::max(figures_.longestLeaveToPassMs, nowMs_ - truthLeftAtMs_);
            }
            closePass(true);
            pass = Pass{};
            pass.open = true;
            pass.ped = static_cast<int32_t>(answer);
            // The stamina script's flag 364 must name this ped.
            sharedPed_ = pass.ped;
            ++figures_.mainPasses;
            if (++script.runPasses > 1) fail(index, "two passes of the main loop in one run");
            break;
        case Native::pedIsInBoat:
            if (answer == 0 && !leavePending_) {
                leavePending_ = true;
                leftAtMs_ = nowMs_;
            }
            if (answer == 0 && mainInBoat_) ++figures_.leaves;
            mainInBoat_ = answer != 0;
            // A true answer cancels the pending leave. A later false starts a new deadline.
            if (answer != 0) leavePending_ = false;
            break;
        case Native::vehicleOfPed:
            // Only the first vehicle answer in the gate phase becomes the pass's vehicle. The
            // model and gate tests must name it.
            if (pass.gatePhase && !pass.vehicleKnown) {
                pass.vehicleKnown = true;
                pass.vehicle = static_cast<int32_t>(answer);
            }
            break;
        case Native::vehicleHasModel:
            if (intSlot(call, 0) != pass.vehicle || !pass.vehicleKnown)
                fail(index, "the model test on another entity than the ped's vehicle");
            break;
        case Native::pedVehicleGate:
            if (intSlot(call, 1) != pass.vehicle || !pass.vehicleKnown)
                fail(index, "pedVehicleGate with another vehicle than the ped's");
            break;
        case Native::entityAnimActive:
            pass.animRun = script.run;
            pass.animPlaying = answer != 0;
            pass.animBrake = isBrakeClip(stringSlot(call, 2));
            break;
        case Native::boatPaddles:
            ++figures_.strokeFrames;
            if (++script.runStrokeFrames > 1) fail(index, "two stroke frames in one run");
            if (pass.animRun != script.run || !pass.animPlaying)
                fail(index, "a stroke frame whose clip was not just reported playing");
            pass.strokeRun = script.run;
            pass.brakeStroke = pass.animBrake;
            pass.gate = pass.depth = false;
            pass.haveEdgeA = pass.haveEdgeB = false;
            pass.bladeCount = 0;
            break;
        case Native::worldPointOfOffset: {
            // Blade points count only in the run that made the stroke frame.
            if (pass.strokeRun != script.run) break;
            const uint32_t point[3] = {lowOf(result, 0), lowOf(result, 1), lowOf(result, 2)};
            // Calls whose x offset is not the blade's are ignored. The y offset then picks edge A,
            // edge B or the tip.
            if (bitsOf(floatSlot(call, 1)) != bladeXBits) break;
            const uint32_t offsetY = bitsOf(floatSlot(call, 2));
            if (offsetY == edgeABits) {
                pass.haveEdgeA = true;
                pass.edgeEntityA = intSlot(call, 0);
                std::memcpy(pass.edgeA, point, sizeof point);
            } else if (offsetY == edgeBBits) {
                pass.haveEdgeB = true;
                pass.edgeEntityB = intSlot(call, 0);
                std::memcpy(pass.edgeB, point, sizeof point);
            } else if (offsetY == tipYBits && pass.bladeCount < maxBladePoints) {
                // Tip points queue in call order, up to maxBladePoints. Each water query later
                // takes the oldest.
                std::memcpy(pass.blades[pass.bladeCount++], point, sizeof point);
            }
            break;
        }
        case Native::pointDistance: {
            if (pass.strokeRun != script.run || !pass.haveEdgeA || !pass.haveEdgeB) break;
            // The distance counts as the edge test only with the bits of both edges, taken on one
            // entity, and 0 in slot 6.
            bool edges = pass.edgeEntityA == pass.edgeEntityB && intSlot(call, 6) == 0;
            for (int i = 0; i < 3; ++i)
                edges = edges && bitsOf(floatSlot(call, i)) == pass.edgeA[i] &&
                        bitsOf(floatSlot(call, 3 + i)) == pass.edgeB[i];
            if (!edges) break;
            pass.haveEdgeA = pass.haveEdgeB = false;
            // The comparison is in double. A 0.1f answer is slightly above 0.1, so it does not
            // make the blade square.
            if (static_cast<double>(floatOf(answer)) < 0.1) pass.gate = true;
            break;
        }
        case Native::waterSurfaceAt: {
            if (pass.strokeRun != script.run) {
                fail(index, "a water query outside a stroke frame");
                break;
            }
            if (pass.bladeCount == 0) {
                fail(index, "a water query without a blade point before it");
                break;
            }
            uint32_t blade[3];
            std::memcpy(blade, pass.blades[0], sizeof blade);
            // Pops the front of the tip queue by shifting the remaining points down.
            std::memmove(pass.blades[0], pass.blades[1], sizeof pass.blades[0] * (maxBladePoints - 1));
            --pass.bladeCount;
            float raised = floatOf(blade[2]) + waterAbove;
            float queried = floatSlot(call, 2);
            // A NaN blade height gives a NaN target, and any NaN in the query matches it, since
            // NaN bits may differ.
            bool sameHeight = std::isnan(raised) ? std::isnan(queried) : bitsOf(raised) == bitsOf(queried);
            if (bitsOf(floatSlot(call, 0)) != blade[0] || bitsOf(floatSlot(call, 1)) != blade[1] ||
                !sameHeight || intSlot(call, 3) != 1) {
                char above[32];
                std::snprintf(above, sizeof above, "%.1f", static_cast<double>(waterAbove));
                fail(index, std::string("a water query not ") + above +
                                " above its blade point: " + formatCall(call));
            }
            // The out slot's bits must be those of +0.0 before the query, so -0.0 fails too.
            if (outBefore[4] != bitsOf(0.0f))
                fail(index, "the water height was not 0.0 before its query");
            // The blade is deep when its height is below the water height read back from out slot
            // 4 after the game answered.
            if (floatOf(blade[2]) < floatOf(readOut(call, 4))) pass.depth = true;
            break;
        }
        case Native::pushEntity:
            ++figures_.pushes;
            // Only the first broken rule is reported. A brake stroke needs depth but not square
            // edges.
            if (pass.strokeRun != script.run)
                fail(index, "a push outside a stroke frame");
            else if (!pass.depth)
                fail(index, "a push in a frame whose blade was not below the water");
            else if (!pass.gate && !pass.brakeStroke)
                fail(index, "a push in a frame whose blade was not square");
            else if (script.previous != Native::vehicleOfPed ||
                     intSlot(call, 0) != static_cast<int32_t>(script.previousAnswer))
                fail(index, "a push on another entity than the ped's vehicle, just asked for");
            if (pass.brakeStroke) ++figures_.brakePushes;
            break;
        case Native::raisePedFlag:
        case Native::adjustPedStamina:
        case Native::gameTimeMs:
        default:
            break;
    }
    // Setting flags and draining stamina belong to the stamina script only.
    if (id == Native::raisePedFlag || id == Native::adjustPedStamina)
        fail(index, std::string("the main script called ") + name);
}

void RuleChecker::staminaCall(int index, const NativeCall& call, uint32_t answer) {
    Script& script = scripts_[static_cast<std::size_t>(index)];
    Pass& pass = passes_[1];
    const Native id = lookup(call.hash)->id;
    const char* name = lookup(call.hash)->name;
    // The stamina script's first call ever must be gameTimeMs.
    if (!staminaSeen_ && id != Native::gameTimeMs)
        fail(index, std::string("the stamina script began with ") + name);
    staminaSeen_ = true;

    const bool pedFirst = id == Native::pedIsInBoat || id == Native::pedStateGate ||
                          id == Native::pedVehicleGate || id == Native::entityAnimActive ||
                          id == Native::adjustPedStamina || id == Native::raisePedFlag;
    // Every ped native but raisePedFlag needs a pass already opened by flag 364.
    if (pedFirst && id != Native::raisePedFlag && !pass.open)
        fail(index, std::string(name) + " before the pass's flag 364");
    if (pedFirst && pass.open && intSlot(call, 0) != pass.ped)
        fail(index, std::string(name) + " on another ped than the pass's");

    if (controlCall(script, pass, call, answer)) return;
    gateCall(pass, call, answer, script.run);

    switch (id) {
        case Native::gameTimeMs:
            // The first game time read ever only sets the drain timer, with no pass rules.
            if (!drainTimerSet_) {
                drainTimerSet_ = true;
                lastDrainCheck_ = static_cast<int32_t>(answer);
            } else if (!pass.open || pass.gatePhase || !pass.gatesOpen) {
                fail(index, "game time read outside an open stamina pass");
            } else if (pass.timeReads == 0) {
                // The signed difference survives a wrap. For example, a timer at 0xFFFFFF00 and an
                // answer of 0x700 give 0x800, which is 2048 ms and is due.
                int32_t waited = static_cast<int32_t>(answer - static_cast<uint32_t>(lastDrainCheck_));
                pass.due = waited > drainIntervalMs;
            } else if (pass.timeReads == 1 && pass.due) {
                lastDrainCheck_ = static_cast<int32_t>(answer);
            } else {
                fail(index, "the drain timer restarted without a due check");
            }
            ++pass.timeReads;
            break;
        case Native::raisePedFlag:
            if (intSlot(call, 2) != 1) fail(index, "raisePedFlag with a third argument not 1");
            if (intSlot(call, 1) == 364) {
                closePass(false);
                pass = Pass{};
                pass.open = true;
                pass.ped = sharedPed_;
                if (intSlot(call, 0) != sharedPed_)
                    fail(index, "flag 364 on another ped than the main script's latest");
                ++figures_.staminaPasses;
                ++script.runPasses;
                // Flag 364 must be the run's first call. In run 1 it may be the second call, after
                // the first time read.
                if (script.runCalls != 1 && !(script.runCalls == 2 && script.run == 1))
                    fail(index, "flag 364 not first in the stamina script's run");
            } else if (intSlot(call, 1) == 139) {
                if (pass.gatePhase || !pass.gatesOpen || pass.timeReads > 0 || pass.flags139 > 0 ||
                    !pass.clipBeforeCheck)
                    fail(index, "flag 139 where no fast or cruise clip had just answered playing");
                ++pass.flags139;
            } else {
                fail(index, "raisePedFlag with flag " + std::to_string(intSlot(call, 1)));
            }
            break;
        case Native::entityAnimActive: {
            StaminaGroup group = staminaGroupOf(stringSlot(call, 2));
            bool rowing = answer != 0 && group != StaminaGroup::None;
            // Clip answers before the time read decide flag 139. Those after it decide whether the
            // drain is owed and how much.
            if (pass.timeReads == 0) {
                pass.clipBeforeCheck = pass.clipBeforeCheck || rowing;
            } else {
                pass.cruiseAtCheck =
                    pass.cruiseAtCheck || (rowing && group == StaminaGroup::Cruise);
                pass.fastAtCheck = pass.fastAtCheck || (rowing && group == StaminaGroup::Fast);
            }
            break;
        }
        case Native::adjustPedStamina: {
            ++figures_.drains;
            // The post-increment lets exactly one drain through per due check.
            if (pass.timeReads != 1 || !pass.due || pass.drains++ > 0) {
                fail(index, "a drain outside a due drain check");
                break;
            }
            uint32_t expected = 0;
            // The expected amount is the drain with its sign bit flipped. A medium drain of 0.5
            // must arrive as −0.5. Cruise takes precedence over fast.
            if (pass.cruiseAtCheck)
                expected = bitsOf(mediumDrain_) ^ 0x80000000u;
            else if (pass.fastAtCheck)
                expected = bitsOf(veryFastDrain_) ^ 0x80000000u;
            else
                fail(index, "a drain while neither a fast nor a cruise clip played");
            if (bitsOf(floatSlot(call, 1)) != expected && (pass.cruiseAtCheck || pass.fastAtCheck))
                fail(index, "a drain of the wrong amount: " + formatCall(call));
            break;
        }
        case Native::vehicleHasModel:
        case Native::pedVehicleGate: {
            // The model test takes the boat in slot 0 and the vehicle gate in slot 1. Either must
            // come straight after localPlayerBoat and use its answer.
            int slot = id == Native::vehicleHasModel ? 0 : 1;
            if (script.previous != Native::localPlayerBoat ||
                intSlot(call, slot) != static_cast<int32_t>(script.previousAnswer))
                fail(index, std::string(name) + " not on the boat localPlayerBoat just gave");
            break;
        }
        case Native::pedIsInBoat:
        case Native::pedStateGate:
        case Native::localPlayerBoat:
            break;
        default:
            fail(index, std::string("the stamina script called ") + name);
            break;
    }
}

void CheckedGame::beginFrame(int frame, uint32_t schedulerMs) {
    checker_.frameBegins(frame, schedulerMs);
    // The checker closes the previous frame before the game moves on, and reads the seat truth
    // only after the game's new frame has set it.
    inner_.beginFrame(frame, schedulerMs);
    if (seated_ != nullptr) checker_.seatTruth(seated_(inner_));
}

void CheckedGame::answer(const NativeCall& call, uint64_t result[3]) {
    // The out slots are snapshot before the game answers, so the checker can tell what the caller
    // put there from what the game wrote.
    uint32_t before[maxSlots] = {};
    const NativeInfo* info = lookup(call.hash);
    if (info != nullptr)
        for (int i = 0; i < info->slotCount && i < call.slotCount; ++i)
            if (info->kinds[i] == SlotKind::OutPointer) before[i] = readOut(call, i);
    inner_.answer(call, result);
    checker_.observe(call, result, before);
}

}  // namespace harness
