// libFuzzer target for the scenario reader: any bytes as a scenario file's text.
// Takes parseScenario; aborts when a message holds a raw byte or the events break their bounds.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/messageCheck.h"
#include "tools/oarlumeSim/ride/scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    oarlumeSim::Scenario scenario;
    std::string error;
    if (!oarlumeSim::parseScenario(text, "fuzz.txt", scenario, error)) {
        fuzzCheck::message(error, text);
        return 0;
    }
    if (scenario.eventLines.size() != scenario.events.size()) fuzzCheck::fail("lines", text);
    for (const simworld::Event& event : scenario.events)
        if (!(event.atSeconds >= 0.0 && event.atSeconds <= oarlumeSim::longestRideSeconds))
            fuzzCheck::fail("an event outside 0 to 3600 s", text);
    // A short ride, so events after its end are warned about too.
    for (const std::string& warning : oarlumeSim::scenarioWarnings(scenario, 10.0))
        fuzzCheck::message(warning, text);
    return 0;
}
