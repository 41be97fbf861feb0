// What tells settings files apart: differing keys with the maneuvers they feed, the union of
// maneuvers ridden, every total's and measure's difference and its text. Takes ridden files;
// gives the comparison.
#include "tools/oarlumeSim/ride/comparison.h"

#include <algorithm>
#include <cmath>

#include "tools/oarlumeSim/ini/settingUses.h"
#include "tools/oarlumeSim/text/format.h"

namespace oarlumeSim {

// Walks the first file's values by index and reads the same index in every file with at(), which
// throws if a file holds fewer values. Gives nothing when there are no files or the first file
// rode without a settings file.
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
        // The comparison is on raw, not value, so a key is dropped only when every file's raw word
        // equals the first file's. With a single file, no key is listed.
        if (std::all_of(key.raw.begin(), key.raw.end(),
                        [&](uint32_t r) { return r == key.raw[0]; }))
            continue;
        // feeds holds maneuver names as strings; compareFiles matches them against each maneuver's
        // row name.
        key.feeds = maneuversFed(row->section, row->key);
        keys.push_back(std::move(key));
    }
    return keys;
}

// Collects, without repeats, every maneuver any differing key feeds. It then keeps each built-in
// whose isolates meet that set, carrying only the overlap. For example, keys feeding only
// SteerLeft give steer-from-4 with isolates {SteerLeft}.
std::vector<ChosenScenario> scenariosFor(const std::vector<KeyDifference>& keys) {
    std::vector<Maneuver> fed;
    for (const KeyDifference& key : keys)
        for (Maneuver maneuver : maneuversFedBy(key.row->section, key.row->key))
            if (std::find(fed.begin(), fed.end(), maneuver) == fed.end()) fed.push_back(maneuver);
    std::vector<ChosenScenario> chosen;
    for (const BuiltinScenario& builtin : builtinScenarios()) {
        ChosenScenario scenario{builtin.name, {}};
        for (Maneuver maneuver : builtin.isolates)
            if (std::find(fed.begin(), fed.end(), maneuver) != fed.end())
                scenario.isolates.push_back(maneuver);
        if (!scenario.isolates.empty()) chosen.push_back(std::move(scenario));
    }
    // No key differed, or none feeds a maneuver any built-in isolates.
    if (chosen.empty()) chosen.push_back({"tour", {}});
    return chosen;
}

std::vector<ChosenScenario> scenariosIsolating(const std::vector<RiddenFile>& files) {
    return scenariosFor(differingKeys(files));
}

Difference differenceOf(double value, double reference) {
    Difference difference;
    difference.absolute = value - reference;
    if (reference != 0.0) difference.percent = 100.0 * difference.absolute / std::fabs(reference);
    return difference;
}

namespace {

// The first file, and any file where it or the reference has no value, gets an empty entry, so
// differences stays parallel to values.
ComparedFigure comparedFigure(std::vector<std::optional<double>> values, int decimals) {
    ComparedFigure figure;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i == 0 || !values[i] || !values[0]) {
            figure.differences.emplace_back();
            continue;
        }
        Difference d = differenceOf(*values[i], *values[0]);
        // A reference the document keeps as 0 (rounding noise, 1e-14 deg of a closing turn)
        // has no size to take a percentage of.
        if (roundedTo(*values[0], decimals) == 0.0) d.percent.reset();
        // Rounded only after the percentage is taken, so the percentage comes from the unrounded
        // absolute.
        d.absolute = roundedTo(d.absolute, decimals);
        if (d.percent) d.percent = roundedTo(*d.percent, percentDecimals);
        figure.differences.emplace_back(d);
    }
    figure.values = std::move(values);
    return figure;
}

}  // namespace

Comparison compareFiles(const std::vector<RiddenFile>& files) {
    Comparison comparison;
    comparison.keys = differingKeys(files);
    std::vector<std::optional<RideTotals>> totals;
    for (const RiddenFile& file : files)
        totals.push_back(file.ride.frames.empty() ? std::nullopt
                                                  : std::optional(totalsOf(file.ride)));
    for (const TotalColumn& column : totalColumns) {
        std::vector<std::optional<double>> values;
        for (const std::optional<RideTotals>& total : totals)
            values.push_back(total ? totalOf(column, *total) : std::nullopt);
        comparison.totals.push_back(comparedFigure(std::move(values), column.jsonDecimals));
    }
    for (const RiddenFile& file : files) comparison.offScale.push_back(file.ride.offScale());
    for (Maneuver maneuver : maneuversFirstSeen(files, &RiddenFile::ride)) {
        ComparedManeuver& compared = comparison.maneuvers.emplace_back();
        compared.maneuver = maneuver;
        const std::string name = harness::maneuverRow(maneuver).name;
        // The maneuver counts as fed if any differing key lists its name.
        for (const KeyDifference& key : comparison.keys)
            compared.fed = compared.fed || std::find(key.feeds.begin(), key.feeds.end(), name) !=
                                               key.feeds.end();
        for (const MeasureColumn& column : measureColumns) {
            std::vector<std::optional<double>> values;
            for (const RiddenFile& file : files) {
                const ManeuverMeasures* m = file.ride.measuresOf(maneuver);
                values.push_back(m != nullptr ? measureOf(column, *m) : std::nullopt);
            }
            compared.measures.push_back(comparedFigure(std::move(values), keptDecimals));
        }
    }
    return comparison;
}

// Indices 0 to 25 give A to Z; from 26 on it is "F" and the one-based number, so index 26 gives
// "F27".
std::string fileLetter(std::size_t index) {
    return index < 26 ? std::string(1, static_cast<char>('A' + index))
                      : "F" + std::to_string(index + 1);
}

// The format always prints a sign, and roundedTo turns -0 into 0, so a change rounded away shows
// "+0.00" rather than "-0.00". For example, 0.5166 and 9.06% with 2 decimals give "+0.52 (+9.1%)".
std::string differenceText(const Difference& difference, int decimals, const char* noPercent) {
    std::string text = format("%+.*f", decimals, roundedTo(difference.absolute, decimals));
    if (!difference.percent) return text + noPercent;
    return text + format(" (%+.1f%%)", roundedTo(*difference.percent, 1));
}

}  // namespace oarlumeSim
