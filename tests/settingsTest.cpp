// Tests of readRowingSettings over the ini fixtures: which key fills which field, the scaling by
// 0.001f of the unsigned result, the switch, and the settings path relative to the current folder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "settings/rowingSettings.h"

namespace {

const std::filesystem::path fixtureDir =
    std::filesystem::path(__FILE__).parent_path() / "fixtures" / "ini";

RowingSettings readFixture(const char* name) {
    return readRowingSettings((fixtureDir / name).c_str());
}

// What the plug-in makes of an integer N in the file.
float scaled(uint32_t fileInteger) { return static_cast<float>(fileInteger) * 0.001f; }

struct FieldCase {
    float RowingSettings::*field;
    float expected;
};

TEST(Settings, missingFileGivesZerosAndFalse) {
    RowingSettings settings = readRowingSettings("/nonexistent/oarlume/Oarlume.ini");
    for (const SettingRow& row : settingRows) {
        if (row.number) {
            EXPECT_EQ(settings.*row.number, 0.0f) << row.section << " " << row.key;
        }
    }
    EXPECT_FALSE(settings.disableWreckedSinking);
}

// mapping.ini gives the k-th key of the file (in file order) the value 1001 * k, so a key read
// into another field, or a section mixed up, shows as a wrong number.
const FieldCase mappingCases[] = {
    {&RowingSettings::backTurnForceLeft, scaled(1001)},
    {&RowingSettings::backTurnForceLeftMiddle, scaled(2002)},
    {&RowingSettings::backTurnForceRight, scaled(3003)},
    {&RowingSettings::backTurnForceRightMiddle, scaled(4004)},
    {&RowingSettings::veryFastStaminaDrain, scaled(5005)},
    {&RowingSettings::veryFastStraightForce, scaled(6006)},
    {&RowingSettings::veryFastTurnForwardForce, scaled(7007)},
    {&RowingSettings::veryFastTurnSideForce, scaled(8008)},
    {&RowingSettings::veryFastTurnSideMiddleForce, scaled(9009)},
    {&RowingSettings::mediumStaminaDrain, scaled(10010)},
    // The four force keys of MEDIUM fill the cruise set and the forward set alike.
    {&RowingSettings::cruiseStraightForce, scaled(11011)},
    {&RowingSettings::cruiseTurnForwardForce, scaled(12012)},
    {&RowingSettings::cruiseTurnSideForce, scaled(13013)},
    {&RowingSettings::cruiseTurnSideMiddleForce, scaled(14014)},
    {&RowingSettings::forwardStraightForce, scaled(11011)},
    {&RowingSettings::forwardTurnForwardForce, scaled(12012)},
    {&RowingSettings::forwardTurnSideForce, scaled(13013)},
    {&RowingSettings::forwardTurnSideMiddleForce, scaled(14014)},
    {&RowingSettings::slowSpeedBackwardsForce, scaled(15015)},
    {&RowingSettings::slowSpeedTurnSideForce, scaled(16016)},
    {&RowingSettings::slowSpeedTurnSideMiddleForce, scaled(17017)},
    {&RowingSettings::fastSpeedBackwardsForce, scaled(18018)},
    {&RowingSettings::fastSpeedTurnSideForce, scaled(19019)},
    {&RowingSettings::fastSpeedTurnSideMiddleForce, scaled(20020)},
};

// The same values in other clothes: lower-case names, blanks and tabs, comments, another
// section order and CRLF (layout.ini), or another encoding or line end.
TEST(Settings, eachFieldReadsItsOwnKeyWhateverTheLayout) {
    for (const char* file : {"mapping.ini", "layout.ini", "utf8Bom.ini", "utf16Le.ini",
                             "utf16Be.ini", "crOnly.ini", "noFinalNewlineValue.ini"}) {
        SCOPED_TRACE(file);
        RowingSettings settings = readFixture(file);
        for (const FieldCase& c : mappingCases) EXPECT_EQ(settings.*c.field, c.expected);
        EXPECT_TRUE(settings.disableWreckedSinking);  // 21021
    }
}

TEST(Settings, valuesScaleAsUnsignedThousandths) {
    RowingSettings settings = readFixture("conversions.ini");
    const FieldCase cases[] = {
        {&RowingSettings::backTurnForceLeft, 0.001f},                   // "1"
        // "1500": 1500 * 0.001f rounds to one step above 1.5f.
        {&RowingSettings::backTurnForceLeftMiddle, scaled(1500)},
        // "-1": its 32 bits count as 4294967295.
        {&RowingSettings::backTurnForceRight, static_cast<float>(4294967295u) * 0.001f},
        {&RowingSettings::backTurnForceRightMiddle, 0.0f},              // "abc"
        {&RowingSettings::veryFastStaminaDrain, scaled(5)},              // "+5"
        {&RowingSettings::veryFastStraightForce, 0.0f},                 // " -0"
        {&RowingSettings::veryFastTurnForwardForce, scaled(12)},         // "12abc"
        {&RowingSettings::mediumStaminaDrain, scaled(7)},                // "'7'"
        {&RowingSettings::cruiseStraightForce, scaled(250)},             // tab, "250", tab
        {&RowingSettings::slowSpeedBackwardsForce, 0.0f},               // "- 5"
        {&RowingSettings::slowSpeedTurnSideForce, scaled(300)},          // "300 ; a note"
        {&RowingSettings::slowSpeedTurnSideMiddleForce, 0.0f},          // empty
    };
    for (const FieldCase& c : cases) EXPECT_EQ(settings.*c.field, c.expected);
    // The product is taken in single precision; in double it would have come out as 1.5f.
    EXPECT_EQ(settings.backTurnForceLeftMiddle, std::nextafter(1.5f, 2.0f));
}

TEST(Settings, switchIsOnForAnyNonZeroInteger) {
    EXPECT_TRUE(readFixture("conversions.ini").disableWreckedSinking);      // 2
    EXPECT_TRUE(readFixture("switchMinusOne.ini").disableWreckedSinking);   // -1
    EXPECT_TRUE(readFixture("noFinalNewline.ini").disableWreckedSinking);   // 3, no newline
    EXPECT_FALSE(readFixture("switchZero.ini").disableWreckedSinking);      // 0
    EXPECT_FALSE(readFixture("empty.ini").disableWreckedSinking);
}

// ".\Oarlume.ini" is the file in the current folder, whichever folder that is.
TEST(Settings, settingsPathIsRelativeToCurrentFolder) {
    EXPECT_STREQ(settingsPath, ".\\Oarlume.ini");
    std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("oarlumeSettings" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "other");
    std::ofstream(dir / "Oarlume.ini") << "[VERY_FAST]\nSTAMINA_DRAIN=2500\n";
    std::ofstream(dir / "other" / "Oarlume.ini") << "[VERY_FAST]\nSTAMINA_DRAIN=4000\n";

    std::filesystem::current_path(dir);
    float here = readRowingSettings(settingsPath).veryFastStaminaDrain;
    std::filesystem::current_path(dir / "other");
    float other = readRowingSettings(settingsPath).veryFastStaminaDrain;
    std::filesystem::current_path(before);
    std::filesystem::remove_all(dir);

    EXPECT_EQ(here, scaled(2500));
    EXPECT_EQ(other, scaled(4000));
}

}  // namespace
