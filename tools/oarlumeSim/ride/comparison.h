// Settings files ridden through one scenario, and what tells them apart: the keys whose values
// differ, the maneuvers any of them rode, each measure's difference from the first file.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/oarlumeSim/ini/inspection.h"
#include "tools/oarlumeSim/ride/ride.h"

namespace oarlumeSim {

// One settings file ridden through the scenario.
struct RiddenFile {
    std::string label;     // the file as given; "none" when the scenario rides without one
    IniInspection ini;     // empty values when the scenario rides without a file
    RideResult ride;
};

// A key of the file whose value differs between the files, as the plug-in reads it.
struct KeyDifference {
    const SettingRow* row = nullptr;  // its first row (MEDIUM's forces have two)
    std::vector<uint32_t> raw;        // per file
    std::vector<float> value;
    std::vector<std::string> feeds;  // the maneuvers it feeds
};

std::vector<KeyDifference> differingKeys(const std::vector<RiddenFile>& files);

struct Difference {
    double absolute = 0.0;
    std::optional<double> percent;  // none where the reference is 0
};

Difference differenceOf(double value, double reference);

// The difference as the reports print it: "+0.52 (+9.1%)", the absolute part with decimals
// digits, the percentage with one; noPercent in its place where the reference is 0.
std::string differenceText(const Difference& difference, int decimals, const char* noPercent);

}  // namespace oarlumeSim
