// libFuzzer target for the ini checker: any bytes as a settings file's text, inspected as
// `oarlume-sim ini` inspects a file's bytes. Takes inspectText; aborts when a warning holds a raw
// byte or runs past its bound.
#include <cstdint>
#include <string>

#include "fuzz/messageCheck.h"
#include "tools/oarlumeSim/ini/inspection.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    oarlumeSim::IniInspection inspection = oarlumeSim::inspectText(text, "Oarlume.ini");
    for (const oarlumeSim::IniWarning& warning : inspection.warnings)
        fuzzCheck::message(warning.text, text);
    if (inspection.values.size() != 25) fuzzCheck::fail("not 25 values", text);
    return 0;
}
