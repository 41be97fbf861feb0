// What tells settings files apart: differing keys with the maneuvers they feed, the union of
// maneuvers ridden, differences and their text. Takes ridden files; gives the comparison's parts.
#include "tools/oarlumeSim/ride/comparison.h"

#include <algorithm>
#include <cmath>

#include "tools/oarlumeSim/ini/settingUses.h"
#include "tools/oarlumeSim/text/format.h"

namespace oarlumeSim {

std::vector<KeyDifference> differingKeys(const std::vector<RiddenFile>& files) {
    std::vector<KeyDifference> keys;
    if (files.empty() || files.front().ini.values.empty()) return keys;
    const std::size_t rows = files.front().ini.values.size();
    for (std::size_t i = 0; i < rows; ++i) {
        const SettingRow* row = files.front().ini.values[i].row;
        // A key read twice (MEDIUM's forces) reads the same both times: listed once.
        if (firstReadingOf(i) != i) continue;
        KeyDifference key;
        key.row = row;
        for (const RiddenFile& file : files) {
            const SettingValue& value = file.ini.values.at(i);
            key.raw.push_back(value.raw);
            key.value.push_back(value.value);
        }
        if (std::all_of(key.raw.begin(), key.raw.end(),
                        [&](uint32_t r) { return r == key.raw[0]; }))
            continue;
        key.feeds = maneuversFed(row->section, row->key);
        keys.push_back(std::move(key));
    }
    return keys;
}

Difference differenceOf(double value, double reference) {
    Difference difference;
    difference.absolute = value - reference;
    if (reference != 0.0) difference.percent = 100.0 * difference.absolute / std::fabs(reference);
    return difference;
}

std::string differenceText(const Difference& difference, int decimals, const char* noPercent) {
    std::string text = format("%+.*f", decimals, roundedTo(difference.absolute, decimals));
    if (!difference.percent) return text + noPercent;
    return text + format(" (%+.1f%%)", roundedTo(*difference.percent, 1));
}

}  // namespace oarlumeSim
