// Settings files ridden through one scenario, and what tells them apart: the keys whose values
// differ, the maneuvers any of them rode, each total's and measure's difference from the first
// file's, from the unrounded figures. The reports only format what it gives.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/oarlumeSim/ini/inspection.h"
#include "tools/oarlumeSim/ride/ride.h"
#include "tools/oarlumeSim/ride/scenario.h"

namespace oarlumeSim {

// One settings file ridden through the scenario.
struct RiddenFile {
    std::string label;     // the file as given; "none" when the scenario rides without one
    IniInspection ini;     // empty values when the scenario rides without a file
    RideResult ride;
};

// The files ridden through one scenario: one section of a compare's report.
struct RiddenScenario {
    Scenario scenario;
    double seconds = 0.0;  // the ride's length
    std::vector<RiddenFile> files;
    // The maneuvers it was chosen to isolate, when compare chose it; empty when it was named.
    std::vector<Maneuver> isolates;
};

// A key of the file whose value differs between the files, as the plug-in reads it.
struct KeyDifference {
    const SettingRow* row = nullptr;  // its first row (MEDIUM's forces have two)
    std::vector<uint32_t> raw;        // per file
    std::vector<float> value;
    std::vector<std::string> feeds;  // the maneuvers it feeds
};

std::vector<KeyDifference> differingKeys(const std::vector<RiddenFile>& files);

// The scenarios that isolate the maneuvers the differing keys feed, in the built-in list's
// order, each with the maneuvers it was chosen for; the tour alone where no key feeds one.
struct ChosenScenario {
    std::string name;
    std::vector<Maneuver> isolates;
};
std::vector<ChosenScenario> scenariosFor(const std::vector<KeyDifference>& keys);
// Those of the keys that differ between the files (inspected, not yet ridden): what compare
// rides when no scenario is named, and the tuning page for "the maneuvers I changed".
std::vector<ChosenScenario> scenariosIsolating(const std::vector<RiddenFile>& files);

struct Difference {
    double absolute = 0.0;
    std::optional<double> percent;  // of the reference's size; none where the reference is 0
};

Difference differenceOf(double value, double reference);

// A comparison keeps each difference as the JSON documents do: the absolute part to its
// figure's kept decimals, the percentage to percentDecimals. Every report prints its digits
// from those, so the text, the HTML and the page agree to the last one.
inline constexpr int percentDecimals = 2;

// One figure of every file, unrounded, and its difference from the first file's, computed from
// the unrounded values and then kept as above.
struct ComparedFigure {
    std::vector<std::optional<double>> values;  // per file; none where a file has no such figure
    std::vector<std::optional<Difference>> differences;  // none for the first file, and where
                                                         // it or the reference has no value
};

// A maneuver any file rode: its figure per entry of measureColumns, in that order.
struct ComparedManeuver {
    Maneuver maneuver = Maneuver::Ashore;
    // A key that differs feeds it. The others are knock-on: whatever changed in them, what
    // rode before them changed it.
    bool fed = false;
    std::vector<ComparedFigure> measures = {};
};

// Everything that tells the files apart, computed once for every report.
struct Comparison {
    std::vector<KeyDifference> keys;
    std::vector<ComparedFigure> totals;  // per entry of totalColumns, in that order
    // Every maneuver any file rode: in the order the first file first met them, then the others'.
    std::vector<ComparedManeuver> maneuvers;
    std::vector<bool> offScale;  // per file: its ride went off the scale
};

Comparison compareFiles(const std::vector<RiddenFile>& files);

// A, B, C... for the files, as the text heads its columns and the verdicts name them.
std::string fileLetter(std::size_t index);

// The difference as the reports print it: "+0.52 (+9.1%)", the absolute part with decimals
// digits, the percentage with one; noPercent in its place where the reference is 0.
std::string differenceText(const Difference& difference, int decimals, const char* noPercent);

}  // namespace oarlumeSim
