// BackwardTurn: while backing, one steering clip turns the boat with sideways pushes only.
// Takes the TURNING_ROWING_BACKWARDS forces; runs until the ped's clip ends, whatever is held.
#include "bridge/idioms.h"
#include "bridge/scriptHook.h"
#include "rowing/maneuvers.h"
#include "rowing/paddleRig.h"
#include "rowing/waitBound.h"
#include "settings/rowingSettings.h"

namespace {

struct BackTurnSide {
    const char* clip;
    Entity PaddleRig::*paddle;  // gate and depth test alike
};

const BackTurnSide rightBackTurn = {"steer_right_cruise", &PaddleRig::paddle1};
const BackTurnSide leftBackTurn = {"steer_left_cruise", &PaddleRig::paddle2};

}  // namespace

void BackwardTurn() {
    const Entity ped = paddleRig.ped;
    const RowingSettings& s = rowingSettings;
    const BackTurnSide* turn;
    float side, centreSide;
    if (controlHeldByName("INPUT_VEH_MOVE_RIGHT_ONLY")) {
        turn = &rightBackTurn;
        side = s.backTurnForceRight;
        centreSide = s.backTurnForceRightMiddle;
    } else if (controlHeldByName("INPUT_VEH_MOVE_LEFT_ONLY")) {
        turn = &leftBackTurn;
        side = negated(s.backTurnForceLeft);
        centreSide = negated(s.backTurnForceLeftMiddle);
    } else {
        return;
    }
    if (entityAnimActive(ped, turn->clip)) return;

    loadDictionaries();
    startEntityAnim(localPlayerBoat(), turn->clip, 2.0f, 1, 1);
    int32_t begun = waitBegin();
    while (!entityAnimActive(ped, turn->clip)) {
        startPedAnim(ped, turn->clip, 1.8f, 1500, 1);
        scriptWait(0);
        if (waitGivenUp(begun)) return;
    }

    // No control is tested here: letting go does not shorten the turn.
    while (entityAnimActive(ped, turn->clip)) {
        refreshPaddles();
        if (bladeSquare(paddleRig.*turn->paddle) && bladeWet(paddleRig.*turn->paddle))
            strokePush(side, 0.0f, centreSide);
        scriptWait(0);
    }
    endEntityAnim(localPlayerBoat(), boatDictionary, turn->clip);
}
