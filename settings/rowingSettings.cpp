// The settings' one reading loop, run during the DLL's static initialisation.
// Takes the table of rows with storeSetting, and profileInt from the platform seam; gives
// rowingSettings.
#include "settings/rowingSettings.h"

#include "platform/platform.h"

const char settingsPath[] = ".\\Oarlume.ini";

RowingSettings readRowingSettings(const char* path) {
    RowingSettings settings{};
    for (const SettingRow& row : settingRows)
        storeSetting(settings, row, profileInt(row.section, row.key, 0, path));
    return settings;
}

RowingSettings rowingSettings = readRowingSettings(settingsPath);
