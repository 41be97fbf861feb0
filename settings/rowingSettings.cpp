// The settings table and its one reading loop, run during the DLL's static initialisation.
// Takes profileInt from the platform seam; gives rowingSettings.
#include "settings/rowingSettings.h"

#include <cstdint>

#include "plugin/platform.h"

const char settingsPath[] = ".\\Oarlume.ini";

#define FORCE(section, key, field) {section, key, &RowingSettings::field, nullptr}

// In reading order. The four force keys of MEDIUM are read twice, once for the cruise
// stroke and once for the forward stroke.
const SettingRow settingRows[settingCount] = {
    FORCE("TURNING_ROWING_BACKWARDS", "TURNING_FORCE_LEFT", backTurnForceLeft),
    FORCE("TURNING_ROWING_BACKWARDS", "TURNING_FORCE_LEFT_MIDDLE", backTurnForceLeftMiddle),
    FORCE("TURNING_ROWING_BACKWARDS", "TURNING_FORCE_RIGHT", backTurnForceRight),
    FORCE("TURNING_ROWING_BACKWARDS", "TURNING_FORCE_RIGHT_MIDDLE", backTurnForceRightMiddle),
    FORCE("VERY_FAST", "STAMINA_DRAIN", veryFastStaminaDrain),
    FORCE("MEDIUM", "STAMINA_DRAIN", mediumStaminaDrain),
    FORCE("VERY_FAST", "GOING_STRAIGHT_FORCE_FORWARD", veryFastStraightForce),
    FORCE("VERY_FAST", "TURNING_FORCE_FORWARD", veryFastTurnForwardForce),
    FORCE("VERY_FAST", "TURNING_FORCE_LEFT_RIGHT", veryFastTurnSideForce),
    FORCE("VERY_FAST", "TURNING_FORCE_LEFT_RIGHT_MIDDLE", veryFastTurnSideMiddleForce),
    FORCE("MEDIUM", "GOING_STRAIGHT_FORCE_FORWARD", cruiseStraightForce),
    FORCE("MEDIUM", "TURNING_FORCE_FORWARD", cruiseTurnForwardForce),
    FORCE("MEDIUM", "TURNING_FORCE_LEFT_RIGHT", cruiseTurnSideForce),
    FORCE("MEDIUM", "TURNING_FORCE_LEFT_RIGHT_MIDDLE", cruiseTurnSideMiddleForce),
    FORCE("TURNING_NOT_ROWING_FORWARD", "SLOW_SPEED_BACKWARDS_FORCE", slowSpeedBackwardsForce),
    FORCE("TURNING_NOT_ROWING_FORWARD", "SLOW_SPEED_TURNING_FORCE_LEFT_RIGHT", slowSpeedTurnSideForce),
    FORCE("TURNING_NOT_ROWING_FORWARD", "SLOW_SPEED_TURNING_FORCE_LEFT_RIGHT_MIDDLE",
          slowSpeedTurnSideMiddleForce),
    FORCE("TURNING_NOT_ROWING_FORWARD", "FAST_SPEED_BACKWARDS_FORCE", fastSpeedBackwardsForce),
    FORCE("TURNING_NOT_ROWING_FORWARD", "FAST_SPEED_TURNING_FORCE_LEFT_RIGHT", fastSpeedTurnSideForce),
    FORCE("TURNING_NOT_ROWING_FORWARD", "FAST_SPEED_TURNING_FORCE_LEFT_RIGHT_MIDDLE",
          fastSpeedTurnSideMiddleForce),
    {"GENERAL", "DISABLE_WRECKED_BOAT_SINKING", nullptr, &RowingSettings::disableWreckedSinking},
    FORCE("MEDIUM", "GOING_STRAIGHT_FORCE_FORWARD", forwardStraightForce),
    FORCE("MEDIUM", "TURNING_FORCE_FORWARD", forwardTurnForwardForce),
    FORCE("MEDIUM", "TURNING_FORCE_LEFT_RIGHT", forwardTurnSideForce),
    FORCE("MEDIUM", "TURNING_FORCE_LEFT_RIGHT_MIDDLE", forwardTurnSideMiddleForce),
};

#undef FORCE

RowingSettings readRowingSettings(const char* path) {
    RowingSettings settings{};
    for (const SettingRow& row : settingRows) {
        // Unsigned on purpose: a "-1" in the file becomes 4294967295 before scaling.
        uint32_t found = profileInt(row.section, row.key, 0, path);
        if (row.flag)
            settings.*row.flag = found != 0;
        else
            settings.*row.number = static_cast<float>(found) * 0.001f;
    }
    return settings;
}

RowingSettings rowingSettings = readRowingSettings(settingsPath);
