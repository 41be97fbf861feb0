// Checks, call by call, the rules the plug-in keeps whatever the game answers.
// Takes every native call with its answer and calling script; gives the first broken rule.
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "simhook/simHook.h"

namespace harness {

// What a checked run went through, so a test can tell that the rules had something to bite on.
struct RuleFigures {
    long frames = 0;
    long calls = 0;
    long mainPasses = 0;
    long staminaPasses = 0;
    long openMainPasses = 0;     // main passes that found both gates open and suppressed
    long openStaminaPasses = 0;  // the same for the stamina script
    long strokeFrames = 0;
    long pushes = 0;
    long brakePushes = 0;        // pushes of brake strokes, which have no gate
    long leaves = 0;             // times pedIsInBoat answered the main script false after true
    long seatLeaves = 0;         // times the ped left the boat, by seatTruth
    uint32_t longestLeaveToPassMs = 0;
    long drains = 0;
    uint32_t longestMainSilenceMs = 0;
    uint32_t longestWaitingMs = 0;  // without a pass, a stroke frame or a settling step
};

struct RuleBreak {
    bool broken = false;
    int frame = 0;
    int script = -1;
    std::string what;
};

// The rules, as seen from the calls and answers alone (only seatTruth hears the game's state):
// - every script's run in a frame ends with a yield: the main script begins at most one pass
//   and makes at most one stroke frame per run and runs again at the latest one frame after
//   2000 ms; the stamina script runs once in every frame, as one pass;
// - after pedIsInBoat answers false to the main script it begins a new pass (localPlayerPed)
//   within 5000 ms of the scheduler's time, calling nothing but pedIsInBoat before it (a true
//   answer there means the ped is back); so it reads no game time in between either; and,
//   where the game tells the truth about the seat (seatTruth), the new pass comes within
//   5000 ms of the ped leaving, whatever held the main script then;
// - every wait inside a maneuver ends within 5000 ms of game time: so the main script goes at
//   most 22200 ms and 12 frames (the settling pause, four waits one after another, two closing
//   clips) without a new pass, a stroke frame or a step of the seat-settling wait;
// - a push comes in a stroke frame (after refreshPaddles, in the same run) in which a blade
//   edge gap, widened to double, was below 0.1 (brake strokes have no gate: their frame's
//   clip is one of the catalogue's brake clips) and a blade point lay below the height that
//   its water query left (set to 0.0 before the query), on the vehicle the ped was just found
//   in;
// - a pass suppresses the game's boat controls only when its gates are open, and then
//   exactly the list that the answers to its backing-control tests call for;
// - the stamina script raises flag 139 exactly when a fast or cruise clip answered playing,
//   and drains only after more than 1888 ms (signed) of game time since its last check, the
//   cruise amount before the fast amount, restarting its timer from a fresh time read;
// - every control is tested or suppressed on pad 0 with the hash its name had just now, and
//   both scripts use the ped of the main script's latest pass.
class RuleChecker {
public:
    // The two drain settings, for the amounts the stamina script must take; the scripts' index
    // as the hook numbers them, in order of registration (-1 when absent).
    RuleChecker(float mediumDrain, float veryFastDrain, int mainScript = 0,
                int staminaScript = 1);
    ~RuleChecker();
    RuleChecker(const RuleChecker&) = delete;
    RuleChecker& operator=(const RuleChecker&) = delete;

    void frameBegins(int frame, uint32_t schedulerMs);
    // The truth about the seat in the frame just begun, from a game that answers truthfully:
    // after the ped leaves the boat the main script must begin a new pass within 5000 ms of
    // game time (the game's own, which its answers report between jumps), however it was
    // holding the main script (a stroke, a wait, the seat-settling pause).
    void seatTruth(bool seated);
    // After the game answered a call of call.script. outBefore: the 32 bits behind each
    // out-pointer slot before the game answered; the checker reads them again now.
    void observe(const sim::NativeCall& call, const uint64_t result[3],
                 const uint32_t outBefore[sim::maxSlots]);

    const RuleBreak& firstBreak() const { return break_; }
    const RuleFigures& figures() const { return figures_; }

    // Printed with a run that never yields, before the process aborts: "chaos seed 17".
    std::string label;
    // More native calls than this in one script's run can only be a loop that never yields.
    long maxCallsPerRun = 5000;
    // Keeps the calls up to the first break, formatted, for a replay to print.
    int historyLength = 0;
    const std::deque<std::string>& history() const { return history_; }

private:
    struct Script;
    struct Pass;

    void fail(int script, const std::string& what);
    void closePass(bool mainScript);
    void mainCall(int index, const sim::NativeCall& call, uint32_t answer, const uint64_t result[3],
                  const uint32_t outBefore[sim::maxSlots]);
    void staminaCall(int index, const sim::NativeCall& call, uint32_t answer);
    bool controlCall(Script& script, Pass& pass, const sim::NativeCall& call, uint32_t answer);
    void gateCall(Pass& pass, const sim::NativeCall& call, uint32_t answer, int run);

    float mediumDrain_;
    float veryFastDrain_;
    int mainIndex_;
    int staminaIndex_;

    RuleBreak break_;
    RuleFigures figures_;
    std::deque<std::string> history_;

    int frame_ = -1;
    uint32_t nowMs_ = 0;
    uint32_t stepMs_ = 0;

    std::vector<Script> scripts_;
    int lastScript_ = -1;

    std::vector<Pass> passes_;  // [0] the main script's current pass, [1] the stamina's
    int32_t sharedPed_ = 0;     // the ped of the main script's latest pass

    // Main script.
    bool leavePending_ = false;
    bool truthSeated_ = true;
    bool truthWaitsForPass_ = false;
    uint32_t truthLeftAtMs_ = 0;
    bool mainInBoat_ = true;
    uint32_t leftAtMs_ = 0;
    bool mainSeen_ = false;
    uint32_t lastMainMs_ = 0;
    uint32_t lastProgressMs_ = 0;

    // Stamina script.
    bool staminaSeen_ = false;
    bool drainTimerSet_ = false;
    int32_t lastDrainCheck_ = 0;
};

// Wraps a game for a checker: passes every call on, then shows it with its answer to the
// checker.
class CheckedGame : public sim::Game {
public:
    // seated, when given, tells the truth about the seat for RuleChecker::seatTruth.
    CheckedGame(sim::Game& inner, RuleChecker& checker, bool (*seated)(const sim::Game&) = nullptr)
        : inner_(inner), checker_(checker), seated_(seated) {}
    void beginFrame(int frame, uint32_t schedulerMs) override;
    void answer(const sim::NativeCall& call, uint64_t result[3]) override;

private:
    sim::Game& inner_;
    RuleChecker& checker_;
    bool (*seated_)(const sim::Game&);
};

}  // namespace harness
