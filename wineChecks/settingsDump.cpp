// Prints the 25 settings that readRowingSettings finds in each ini file named on the command line.
// Built for Linux and for Windows, so that the two ini readers can be compared line by line.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/platform.h"
#include "settings/rowingSettings.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: settings-dump FILE.ini...\n");
        return 2;
    }
    for (int file = 1; file < argc; ++file) {
        RowingSettings settings = readRowingSettings(argv[file]);
        std::printf("file %d\n", file);
        for (int row = 0; row < settingCount; ++row) {
            const SettingRow& setting = settingRows[row];
            // The reader's own integer too: once scaled to a float, large values that differ
            // by less than a float step would print alike.
            uint32_t raw = profileInt(setting.section, setting.key, 0, argv[file]);
            std::printf("%2d [%s] %s = %u -> ", row + 1, setting.section, setting.key,
                        static_cast<unsigned>(raw));
            if (setting.flag) {
                std::printf("%s\n", settings.*setting.flag ? "true" : "false");
                continue;
            }
            float value = settings.*setting.number;
            uint32_t bits;
            std::memcpy(&bits, &value, sizeof bits);
            // The bit pattern makes equal output mean equal floats, whatever the printf.
            std::printf("%.9g (0x%08x)\n", static_cast<double>(value), static_cast<unsigned>(bits));
        }
    }
    return 0;
}
