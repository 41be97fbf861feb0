// Every module-wide value of the plug-in in one place, set back to its state at load.
// Takes the rig, the seat flag, the key log and the settings; gives resetPluginState.
#include <cstring>

#include "plugin/plugin.h"
#include "rowing/boatControlLoop.h"
#include "rowing/paddleRig.h"
#include "settings/rowingSettings.h"

void resetPluginState(const RowingSettings& settings) {
    paddleRig = {};
    seatSettled = false;
    std::memset(keyLog, 0, sizeof keyLog);
    rowingSettings = settings;
}
