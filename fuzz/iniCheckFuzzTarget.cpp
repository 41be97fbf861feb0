// libFuzzer target for the ini checker: any bytes as a settings file, read as `oarlume-sim ini`
// reads it. Takes inspectIni; aborts when a warning holds a raw byte or runs past its bound.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/messageCheck.h"
#include "tools/oarlumeSim/ini/inspection.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The checker reads a file, as the plug-in's reader does: one of this process's own.
    static const std::string path = "/tmp/oarlume-ini-check-fuzz-" + std::to_string(getpid());
    // Gone when the fuzzer exits normally, as its run of a corpus or its -runs bound ends.
    static const bool removedAtExit = std::atexit([] { std::remove(path.c_str()); }) == 0;
    (void)removedAtExit;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    const std::string text(reinterpret_cast<const char*>(data), size);
    oarlumeSim::IniInspection inspection = oarlumeSim::inspectIni(path);
    for (const oarlumeSim::IniWarning& warning : inspection.warnings)
        fuzzCheck::message(warning.text, text);
    if (inspection.values.size() != 25) fuzzCheck::fail("not 25 values", text);
    return 0;
}
