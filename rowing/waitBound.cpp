// Gives up a maneuver's wait when the ped leaves the boat or the wait outlasts its limit.
// Takes pedIsInBoat and gameTimeMs; gives waitBegin and waitGivenUp.
#include "rowing/waitBound.h"

#include "bridge/natives.h"
#include "rowing/paddleRig.h"

int32_t waitBegin() { return gameTimeMs(); }

bool waitGivenUp(int32_t begunMs) {
    if (!pedIsInBoat(paddleRig.ped)) return true;
    // Unsigned subtraction, then signed: game time may wrap.
    int32_t waited = static_cast<int32_t>(static_cast<uint32_t>(gameTimeMs()) -
                                          static_cast<uint32_t>(begunMs));
    return waited >= waitLimitMs || waited < 0;
}
