// RowingSettings: every force and drain value of the plug-in, read once from the ini at load.
// The file holds thousandths: 1500 is 1.5. Everything else only reads these values.
#pragma once
#include <cstdint>

struct RowingSettings {
    float backTurnForceLeft;
    float backTurnForceLeftMiddle;
    float backTurnForceRight;
    float backTurnForceRightMiddle;
    float veryFastStaminaDrain;
    float mediumStaminaDrain;
    float veryFastStraightForce;
    float veryFastTurnForwardForce;
    float veryFastTurnSideForce;
    float veryFastTurnSideMiddleForce;
    float cruiseStraightForce;
    float cruiseTurnForwardForce;
    float cruiseTurnSideForce;
    float cruiseTurnSideMiddleForce;
    float slowSpeedBackwardsForce;
    float slowSpeedTurnSideForce;
    float slowSpeedTurnSideMiddleForce;
    float fastSpeedBackwardsForce;
    float fastSpeedTurnSideForce;
    float fastSpeedTurnSideMiddleForce;
    bool disableWreckedSinking;
    float forwardStraightForce;
    float forwardTurnForwardForce;
    float forwardTurnSideForce;
    float forwardTurnSideMiddleForce;
};

// One setting: where it sits in the file and which field it fills.
struct SettingRow {
    const char* section;
    const char* key;
    float RowingSettings::*number;  // null for the one switch
    bool RowingSettings::*flag;     // null for the forces and drains
};

#define FORCE(section, key, field) {section, key, &RowingSettings::field, nullptr}

// In reading order. The four force keys of MEDIUM are read twice, once for the cruise
// stroke and once for the forward stroke.
inline constexpr SettingRow settingRows[] = {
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

constexpr int settingCount = sizeof settingRows / sizeof settingRows[0];
static_assert(settingCount == 25, "the ini holds 25 values, MEDIUM's four forces read twice");

// What the plug-in makes of the integer found for row: thousandths for a force or a drain, on
// for the switch when not 0. Unsigned on purpose: a "-1" in the file becomes 4294967295 before
// scaling. readRowingSettings stores every row through this; oarlume-sim's checker too.
inline void storeSetting(RowingSettings& settings, const SettingRow& row, uint32_t found) {
    if (row.flag)
        settings.*row.flag = found != 0;
    else
        settings.*row.number = static_cast<float>(found) * 0.001f;
}

extern const char settingsPath[];

// Reads all 25 rows from the ini file at path, in table order; a missing value reads as 0.
RowingSettings readRowingSettings(const char* path);

// Filled from settingsPath while the DLL loads, before DllMain runs.
extern RowingSettings rowingSettings;
