// Builds the ride and compare JSON documents with nlohmann-json. Numbers are rounded to what
// the simulation can tell apart, so documents stay small and diff cleanly.
#include "tools/oarlumeSim/report/jsonDocument.h"

#include <cmath>
#include <cstdlib>
#include <iterator>

#include "tools/oarlumeSim/ride/verdicts.h"

#ifndef OARLUME_VERSION
// When the build defines no OARLUME_VERSION, "unknown" is used instead, so header() always has a
// string for "oarlume_sim".
#define OARLUME_VERSION "unknown"
#endif

namespace oarlumeSim {

namespace {

using nlohmann::json;

// What the simulation can tell apart, unless a field says otherwise.
double rounded(double value, int decimals = keptDecimals) { return roundedTo(value, decimals); }

// A setting as the plug-in uses it, in the float's own shortest digits (1.5000001, not
// 1.5000001192092896).
double settingNumber(float value) { return std::strtod(floatText(value).c_str(), nullptr); }

// The scenario block shared by ride documents and each comparison. The seconds value is passed
// through unrounded.
json scenarioJson(const Scenario& scenario, double seconds) {
    return {{"name", scenario.name}, {"description", scenario.description}, {"seconds", seconds}};
}

// A figure, or its difference, with decimals digits; none: an integer.
json numberWith(double value, int decimals) {
    // With zero decimals the cast truncates toward zero rather than rounding, so 12.7 is written
    // as 12 and -3.9 as -3.
    if (decimals == 0) return static_cast<long long>(value);
    return rounded(value, decimals);
}

// A figure that may be lacking: null then.
json numberWith(std::optional<double> value, int decimals) {
    // An empty optional becomes a default-constructed json, which is null, so a missing figure
    // keeps its place in per-file arrays.
    return value ? numberWith(*value, decimals) : json();
}

json summaryJson(const RideResult& ride) {
    json summary = json::object();
    // A ride with no frames gets an empty summary object, and totalsOf is never called on it.
    if (ride.frames.empty()) return summary;
    const RideTotals totals = totalsOf(ride);
    for (const TotalColumn& column : totalColumns)
        summary[column.shown.key] = numberWith(totalOf(column, totals), column.jsonDecimals);
    return summary;
}

json measuresJson(const ManeuverMeasures& m) {
    const harness::ManeuverRow& row = harness::maneuverRow(m.maneuver);
    json out = {{"maneuver", row.name},       {"colour", row.colour},
                {"first_at_s", rounded(m.firstAt, 3)}, {"stretches", m.stretches},
                {"pushes", m.pushes},         {"stamina_spent", rounded(m.staminaSpent)}};
    // Every measure column uses keptDecimals, unlike totals, which carry per-column decimals.
    for (const MeasureColumn& column : measureColumns)
        out[column.key] = numberWith(measureOf(column, m), keptDecimals);
    return out;
}

// A sample every seriesStepSeconds: the first frame at or after each multiple of it.
json seriesJson(const RideResult& ride) {
    json time = json::array(), x = json::array(), y = json::array(), heading = json::array(),
         speed = json::array(), stamina = json::array(), maneuver = json::array();
    // samplesEvery yields frame indices, and each one appends to all seven arrays, so they always
    // have equal length and index i is one sample across them.
    for (std::size_t i : samplesEvery(ride.frames, seriesStepSeconds)) {
        const FrameSample& f = ride.frames[i];
        time.push_back(rounded(f.seconds, 3));
        x.push_back(rounded(f.x, 3));
        y.push_back(rounded(f.y, 3));
        heading.push_back(rounded(f.headingDegrees, 2));
        speed.push_back(rounded(f.speed, 3));
        stamina.push_back(rounded(f.stamina, 2));
        maneuver.push_back(harness::maneuverRow(f.maneuver).name);
    }
    // The output is parallel arrays rather than an object per sample, so each key appears once
    // however long the ride is.
    return {{"step_s", seriesStepSeconds}, {"time_s", time},      {"x_m", x},
            {"y_m", y},                    {"heading_deg", heading}, {"speed_m_s", speed},
            {"stamina", stamina},          {"maneuver", maneuver}};
}

json runJson(const RiddenFile& file, bool withSeries) {
    json maneuvers = json::array();
    for (const ManeuverMeasures& m : file.ride.maneuvers) maneuvers.push_back(measuresJson(m));
    // The run's "file" is the ride's label; the settings block carries the settings path
    // separately.
    json run = {{"file", file.label},
                {"settings", settingsJson(file)},
                {"summary", summaryJson(file.ride)},
                {"off_scale", file.ride.offScale()},
                {"maneuvers", maneuvers}};
    // The series is the bulk of a run, so it is optional; rideDocument always asks for it.
    if (withSeries) run["series"] = seriesJson(file.ride);
    return run;
}

json header(const char* kind) {
    // Every document starts with these three keys, and "kind" tells readers such as the HTML
    // report whether it is a ride or a compare document.
    return {{"oarlume_sim", OARLUME_VERSION}, {"schema", documentSchema}, {"kind", kind}};
}

// A figure's differences per file, as the comparison keeps them: null for the first and where a
// file has none, else {abs, pct}, pct null where the reference is 0.
json differencesJson(const ComparedFigure& figure, int decimals) {
    json perFile = json::array();
    for (const std::optional<Difference>& d : figure.differences)
        perFile.push_back(d ? json{{"abs", numberWith(d->absolute, decimals)},
                                   {"pct", d->percent ? json(*d->percent) : json()}}
                            : json());
    return perFile;
}

json comparedManeuver(const ComparedManeuver& compared) {
    const harness::ManeuverRow& row = harness::maneuverRow(compared.maneuver);
    json values = json::object(), differences = json::object();
    // compared.measures is read by column position, so it must hold one figure per measureColumns
    // entry, in the same order.
    for (std::size_t c = 0; c < std::size(measureColumns); ++c) {
        const ComparedFigure& figure = compared.measures[c];
        json perFile = json::array();
        for (const std::optional<double>& value : figure.values)
            perFile.push_back(numberWith(value, keptDecimals));
        values[measureColumns[c].key] = perFile;
        // Values and differences share the column key, so a reader pairs values[key][i] with
        // differences[key][i].
        differences[measureColumns[c].key] = differencesJson(figure, keptDecimals);
    }
    return {{"maneuver", row.name}, {"colour", row.colour}, {"fed", compared.fed},
            {"values", values}, {"differences", differences}};
}

json summaryDifferences(const std::vector<ComparedFigure>& totals) {
    json differences = json::object();
    // totals is read by position and must line up with totalColumns. Each difference uses that
    // column's jsonDecimals, matching summaryJson.
    for (std::size_t t = 0; t < std::size(totalColumns); ++t)
        differences[totalColumns[t].shown.key] =
            differencesJson(totals[t], totalColumns[t].jsonDecimals);
    return differences;
}

std::vector<std::string> filesOf(const std::vector<RiddenFile>& files) {
    std::vector<std::string> labels;
    for (const RiddenFile& file : files) labels.push_back(file.label);
    return labels;
}

json keysJson(const std::vector<KeyDifference>& differing) {
    json keys = json::array();
    for (const KeyDifference& key : differing) {
        json values = json::array();
        // Each float goes through settingNumber, so the JSON shows the float's shortest digits
        // rather than its widened double expansion.
        for (float value : key.value) values.push_back(settingNumber(value));
        keys.push_back({{"section", key.row->section},
                        {"key", key.row->key},
                        {"raw", key.raw},
                        {"value", values},
                        {"feeds", key.feeds}});
    }
    return keys;
}

// What one scenario's rides tell: the scenario, the runs, every maneuver's figures with their
// differences and whether a differing key feeds it, the totals' differences, the verdicts.
json comparisonJson(const Scenario& scenario, double seconds, const std::vector<RiddenFile>& files,
                    const Comparison& comparison, bool withSeries,
                    const std::vector<std::string>& names) {
    json runs = json::array(), maneuvers = json::array();
    for (const RiddenFile& file : files) runs.push_back(runJson(file, withSeries));
    for (const ComparedManeuver& compared : comparison.maneuvers)
        maneuvers.push_back(comparedManeuver(compared));
    // Without given names, the verdict lines call the files by fileLetters for their count.
    return {{"scenario", scenarioJson(scenario, seconds)},
            {"runs", runs},
            {"maneuvers", maneuvers},
            {"summary_differences", summaryDifferences(comparison.totals)},
            {"verdicts", verdictLines(comparison, files,
                                      names.empty() ? fileLetters(files.size()) : names)}};
}

}  // namespace

json settingsJson(const RiddenFile& file) {
    json rows = json::array(), warnings = json::array();
    for (const SettingValue& value : file.ini.values)
        rows.push_back({{"section", value.row->section},
                        {"key", value.row->key},
                        {"raw", value.raw},
                        {"value", settingNumber(value.value)}});
    for (const IniWarning& warning : file.ini.warnings) {
        // An empty section or key becomes null rather than an empty string, so a warning not tied
        // to a key reads as such.
        auto orNull = [](const std::string& text) { return text.empty() ? json() : json(text); };
        // A line number of zero or less means no line, written as null.
        warnings.push_back({{"line", warning.line > 0 ? json(warning.line) : json()},
                            {"section", orNull(warning.section)},
                            {"key", orNull(warning.key)},
                            {"message", warning.text}});
    }
    // Past the first warnings, one that tells how many more there are.
    if (std::string more = moreWarningsText(file.ini); !more.empty())
        warnings.push_back({{"line", nullptr}, {"section", nullptr}, {"key", nullptr},
                            {"message", more}});
    // An empty ini path gives a null "file", so settings that were not read from a file are told
    // apart from a named one.
    return {{"file", file.ini.path.empty() ? json() : json(file.ini.path)},
            {"rows", rows},
            {"warnings", warnings}};
}

std::string documentText(const json& document) {
    // The document is written with a one-space indent and without escaping non-ASCII characters.
    // Invalid UTF-8 in any text is replaced with U+FFFD instead of making dump throw.
    return document.dump(1, ' ', false, json::error_handler_t::replace);
}

json rideDocument(const Scenario& scenario, double seconds, const RiddenFile& file) {
    json document = header("ride");
    document["scenario"] = scenarioJson(scenario, seconds);
    // update merges the run's keys into the top level beside the header and scenario, so a ride
    // document has no nested "run" object.
    document.update(runJson(file, true));
    return document;
}

json compareDocument(const Scenario& scenario, double seconds,
                     const std::vector<RiddenFile>& files, bool withSeries,
                     const std::vector<std::string>& names) {
    // The comparison is computed once and used both for differing_keys and for the per-maneuver
    // figures and verdicts.
    const Comparison comparison = compareFiles(files);
    json document = header("compare");
    document["files"] = filesOf(files);
    document["differing_keys"] = keysJson(comparison.keys);
    // The single-scenario compare is flat: scenario, runs, maneuvers, summary_differences and
    // verdicts sit at the top level beside files and differing_keys.
    document.update(comparisonJson(scenario, seconds, files, comparison, withSeries, names));
    return document;
}

json chosenCompareDocument(const std::vector<RiddenScenario>& sections, bool withSeries,
                           const std::vector<std::string>& names) {
    // A compare that chose its scenarios instead nests one comparisonJson entry per section under
    // "comparisons", in the order of sections.
    json document = header("compare"), comparisons = json::array();
    for (const RiddenScenario& section : sections) {
        const Comparison comparison = compareFiles(section.files);
        json entry = comparisonJson(section.scenario, section.seconds, section.files, comparison,
                                    withSeries, names);
        json isolates = json::array();
        for (Maneuver maneuver : section.isolates)
            isolates.push_back(harness::maneuverRow(maneuver).name);
        // "chosen_for" lists the names of the maneuvers that section isolates, which may be an
        // empty array.
        entry["chosen_for"] = isolates;
        comparisons.push_back(std::move(entry));
        // files and differing_keys are taken from the first section only; later sections add
        // nothing to them. With no sections, neither key is written and "comparisons" is empty.
        if (document.contains("files")) continue;
        document["files"] = filesOf(section.files);
        document["differing_keys"] = keysJson(comparison.keys);
    }
    document["comparisons"] = comparisons;
    return document;
}

}  // namespace oarlumeSim
