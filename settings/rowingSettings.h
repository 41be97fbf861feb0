// RowingSettings: every force and drain value of the plug-in, read once from the ini at load.
// The file holds thousandths: 1500 is 1.5. Everything else only reads these values.
#pragma once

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

constexpr int settingCount = 25;
extern const SettingRow settingRows[settingCount];

extern const char settingsPath[];

// Reads all 25 rows from the ini file at path, in table order; a missing value reads as 0.
RowingSettings readRowingSettings(const char* path);

// Filled from settingsPath while the DLL loads, before DllMain runs.
extern RowingSettings rowingSettings;
