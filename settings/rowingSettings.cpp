// The settings' one reading loop, run during the DLL's static initialisation.
// Takes the table of rows and profileInt from the platform seam; gives rowingSettings.
#include "settings/rowingSettings.h"

#include <cstdint>

#include "plugin/platform.h"

const char settingsPath[] = ".\\Oarlume.ini";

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
