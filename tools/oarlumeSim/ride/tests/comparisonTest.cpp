// What tells settings files apart, on made-up files and rides: the keys that differ, each
// difference from the unrounded figures and its text, and maneuvers only some files rode.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tools/oarlumeSim/ride/comparison.h"
#include "tools/oarlumeSim/ride/tests/madeRide.h"

namespace {

using harness::Maneuver;
using oarlumeSim::ComparedFigure;
using oarlumeSim::Comparison;
using oarlumeSim::RiddenFile;

// A file as the plug-in reads it: every value 1000 but the ones given by "SECTION KEY", which
// every reading of that key finds, as the reader does for MEDIUM's forces read twice.
RiddenFile fileWith(const std::map<std::string, uint32_t>& raws) {
    RiddenFile file;
    for (const SettingRow& row : settingRows) {
        auto given = raws.find(std::string(row.section) + " " + row.key);
        uint32_t raw = given != raws.end() ? given->second : 1000;
        file.ini.values.push_back({&row, raw, raw * 0.001f});
    }
    return file;
}

// A file whose ride measured only these maneuvers, each with this mean speed.
RiddenFile rodeWith(const std::vector<std::pair<Maneuver, double>>& meanSpeeds) {
    RiddenFile file;
    for (const auto& [maneuver, speed] : meanSpeeds)
        file.ride.maneuvers.push_back({.maneuver = maneuver, .meanSpeed = speed});
    return file;
}

constexpr std::size_t meanSpeedColumn = 1;
static_assert(oarlumeSim::measureColumns[meanSpeedColumn].field ==
              &oarlumeSim::ManeuverMeasures::meanSpeed);

TEST(Comparison, keysThatDifferAsThePluginReadsThem) {
    struct Want {
        const char* key;  // "SECTION KEY"
        std::vector<uint32_t> raw;
        std::vector<std::string> feeds;
    };
    struct Case {
        const char* name;
        std::vector<std::map<std::string, uint32_t>> files;
        std::vector<Want> want;
    } cases[] = {
        {"the same values", {{}, {}}, {}},
        {"a key read twice is listed once, with both maneuvers it feeds",
         {{}, {{"MEDIUM TURNING_FORCE_LEFT_RIGHT", 1800}}},
         {{"MEDIUM TURNING_FORCE_LEFT_RIGHT",
           {1000, 1800},
           {"steer left", "steer right", "cruise left", "cruise right"}}}},
        {"only the third file differs, in the plug-in's reading order",
         {{}, {}, {{"GENERAL DISABLE_WRECKED_BOAT_SINKING", 0}, {"VERY_FAST STAMINA_DRAIN", 5}}},
         {{"VERY_FAST STAMINA_DRAIN", {1000, 1000, 5}, {"fast", "fast left", "fast right"}},
          {"GENERAL DISABLE_WRECKED_BOAT_SINKING", {1000, 1000, 0}, {}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<RiddenFile> files;
        for (const auto& raws : c.files) files.push_back(fileWith(raws));
        const Comparison comparison = oarlumeSim::compareFiles(files);
        ASSERT_EQ(comparison.keys.size(), c.want.size());
        for (std::size_t i = 0; i < c.want.size(); ++i) {
            const oarlumeSim::KeyDifference& got = comparison.keys[i];
            EXPECT_EQ(std::string(got.row->section) + " " + got.row->key, c.want[i].key);
            EXPECT_EQ(got.raw, c.want[i].raw);
            EXPECT_EQ(got.feeds, c.want[i].feeds);
        }
    }
}

// The difference is the file's value minus the reference's, in % of the reference's size,
// taken from the unrounded figures: never from the values as printed, and with a percentage
// wherever the reference is not 0 as the document keeps it (4 decimals). The text prints it;
// a zero is never "-0.0".
TEST(Comparison, differencesFromTheUnroundedFigures) {
    struct Case {
        double reference, value;
        double absolute;
        std::optional<double> percent;
        int decimals;
        const char* text;
    } cases[] = {
        {5.0, 5.52, 0.52, 10.4, 2, "+0.52 (+10.4%)"},
        {5.0, 4.0, -1.0, -20.0, 1, "-1.0 (-20.0%)"},
        {0.0, 2.0, 2.0, std::nullopt, 1, "+2.0 (n/a)"},
        {-4.0, -6.0, -2.0, -50.0, 2, "-2.00 (-50.0%)"},
        {-4.0, -2.0, 2.0, 50.0, 2, "+2.00 (+50.0%)"},
        // As printed these are 1.23 and 2.00: +62.6%.
        {1.23456789, 2.0, 0.7654, 62.0, 2, "+0.77 (+62.0%)"},
        // Printed as 0.00, yet not 0.
        {0.004, 0.0, -0.004, -100.0, 2, "+0.00 (-100.0%)"},
        {0.1, 0.09996, 0.0, -0.04, 2, "+0.00 (+0.0%)"},
        // Rounding noise is no size: no percentage of it.
        {1e-14, 0.6, 0.6, std::nullopt, 1, "+0.6 (n/a)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " against " << c.reference);
        const Comparison comparison = oarlumeSim::compareFiles(
            {rodeWith({{Maneuver::Forward, c.reference}}), rodeWith({{Maneuver::Forward, c.value}})});
        ASSERT_EQ(comparison.maneuvers.size(), 1u);
        const ComparedFigure& figure = comparison.maneuvers[0].measures[meanSpeedColumn];
        EXPECT_FALSE(figure.differences[0]);
        ASSERT_TRUE(figure.differences[1]);
        const oarlumeSim::Difference& d = *figure.differences[1];
        EXPECT_DOUBLE_EQ(d.absolute, c.absolute);
        EXPECT_EQ(d.percent.has_value(), c.percent.has_value());
        if (d.percent && c.percent) {
            EXPECT_DOUBLE_EQ(*d.percent, *c.percent);
        }
        EXPECT_EQ(oarlumeSim::differenceText(d, c.decimals, " (n/a)"), c.text);
    }
}

TEST(Comparison, aManeuverOneFileNeverRodeHasNoDifference) {
    const Comparison comparison = oarlumeSim::compareFiles(
        {rodeWith({{Maneuver::Forward, 1.0}, {Maneuver::Coasting, 2.0}}),
         rodeWith({{Maneuver::SteerLeft, 3.0}, {Maneuver::Forward, 1.5}})});
    std::vector<Maneuver> order;
    for (const oarlumeSim::ComparedManeuver& m : comparison.maneuvers) order.push_back(m.maneuver);
    EXPECT_EQ(order, (std::vector<Maneuver>{Maneuver::Forward, Maneuver::Coasting,
                                            Maneuver::SteerLeft}));
    struct Want {
        std::optional<double> first, second;
        bool differs;
    } want[] = {{1.0, 1.5, true}, {2.0, std::nullopt, false}, {std::nullopt, 3.0, false}};
    for (std::size_t i = 0; i < order.size(); ++i) {
        const ComparedFigure& figure = comparison.maneuvers[i].measures[meanSpeedColumn];
        EXPECT_EQ(figure.values, (std::vector<std::optional<double>>{want[i].first,
                                                                      want[i].second}))
            << i;
        EXPECT_EQ(figure.differences[1].has_value(), want[i].differs) << i;
    }
}

// The ride's totals compare as the measures do; a ride without frames has none.
TEST(Comparison, totalsPerFile) {
    using madeRide::measured;
    std::vector<RiddenFile> files(3);
    files[0].ride = measured({{0, Maneuver::Forward, 2, 0, 100, 5}, {2, Maneuver::Forward, 2}});
    files[1].ride = measured({{0, Maneuver::Forward, 3, 0, 100, 6}, {4, Maneuver::Forward, 3}});
    const Comparison comparison = oarlumeSim::compareFiles(files);
    ASSERT_EQ(comparison.totals.size(), std::size(oarlumeSim::totalColumns));
    for (std::size_t t = 0; t < comparison.totals.size(); ++t) {
        const char* key = oarlumeSim::totalColumns[t].shown.key;
        const ComparedFigure& figure = comparison.totals[t];
        EXPECT_FALSE(figure.values[2]) << key;
        EXPECT_FALSE(figure.differences[2]) << key;
        if (std::string(key) == "time_s") {
            EXPECT_EQ(figure.values[0], 2.0);
            EXPECT_EQ(figure.differences[1]->absolute, 2.0);
            EXPECT_EQ(figure.differences[1]->percent, 100.0);
        }
        if (std::string(key) == "pushes") {
            EXPECT_EQ(figure.differences[1]->percent, 20.0);
        }
    }
}

}  // namespace
