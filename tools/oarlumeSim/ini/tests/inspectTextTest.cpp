// The inspection of text in memory against a file's: over every ini fixture and the shipped
// file, the same values and warnings as inspecting the file, and the same values as the
// plug-in's own reading of that file. Takes inspection.h, readRowingSettings and profileInt.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "settings/rowingSettings.h"
#include "tools/oarlumeSim/ini/inspection.h"
#include "tools/oarlumeSim/text/userText.h"

namespace {

namespace fs = std::filesystem;
using oarlumeSim::IniInspection;

std::string fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<fs::path> settingsFiles() {
    std::vector<fs::path> files = {fs::path(OARLUME_SOURCE_DIR) / "Oarlume.ini"};
    for (const auto& entry :
         fs::directory_iterator(fs::path(OARLUME_SOURCE_DIR) / "tests/fixtures/ini"))
        if (entry.path().extension() == ".ini") files.push_back(entry.path());
    return files;
}

// The float's bits: -0 and 0, or two NaNs, are not one value the plug-in uses.
uint32_t bits(float value) {
    uint32_t out;
    std::memcpy(&out, &value, sizeof out);
    return out;
}

void expectSameValues(const IniInspection& a, const IniInspection& b) {
    ASSERT_EQ(a.values.size(), b.values.size());
    for (std::size_t i = 0; i < a.values.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(a.values[i].row, b.values[i].row);
        EXPECT_EQ(a.values[i].raw, b.values[i].raw);
        EXPECT_EQ(bits(a.values[i].value), bits(b.values[i].value));
    }
    for (const SettingRow& row : settingRows) {
        if (row.flag)
            EXPECT_EQ(a.settings.*row.flag, b.settings.*row.flag) << row.key;
        else
            EXPECT_EQ(bits(a.settings.*row.number), bits(b.settings.*row.number)) << row.key;
    }
}

std::vector<std::string> warningTexts(const IniInspection& inspection) {
    std::vector<std::string> texts;
    for (const oarlumeSim::IniWarning& w : inspection.warnings)
        texts.push_back(w.section + "|" + w.key + "|" + std::to_string(w.line) + "|" + w.text);
    return texts;
}

TEST(InspectText, givesWhatInspectingTheFileGives) {
    const std::vector<fs::path> files = settingsFiles();
    ASSERT_GT(files.size(), 20u);
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        const IniInspection fromFile = oarlumeSim::inspectIni(file.string());
        const IniInspection fromText = oarlumeSim::inspectText(fileBytes(file), file.string());
        ASSERT_TRUE(fromFile.readable) << fromFile.problem;
        EXPECT_TRUE(fromText.readable);
        EXPECT_EQ(fromText.path, fromFile.path);
        expectSameValues(fromText, fromFile);
        EXPECT_EQ(warningTexts(fromText), warningTexts(fromFile));
    }
}

// The plug-in reads the file itself, row by row through profileInt, and converts as it loads.
TEST(InspectText, valuesAreThePluginsOwnReadingOfTheFile) {
    for (const fs::path& file : settingsFiles()) {
        SCOPED_TRACE(file.filename().string());
        const IniInspection inspection = oarlumeSim::inspectText(fileBytes(file), "x.ini");
        IniInspection plugin;
        plugin.settings = readRowingSettings(file.c_str());
        for (const SettingRow& row : settingRows) {
            const uint32_t raw = profileInt(row.section, row.key, 0, file.c_str());
            const float value = row.flag ? (plugin.settings.*row.flag ? 1.0f : 0.0f)
                                         : plugin.settings.*row.number;
            plugin.values.push_back({&row, raw, value});
        }
        expectSameValues(inspection, plugin);
    }
}

// The tuning page inspects the text it holds under the name of the file it edits: every
// message names that file, where inspecting the file named the file.
TEST(InspectText, namesTheFileItIsToldOf) {
    const fs::path file = fs::path(OARLUME_SOURCE_DIR) / "tests/fixtures/ini/duplicates.ini";
    const std::string label = "my settings/Oarlume.ini";
    const IniInspection fromFile = oarlumeSim::inspectIni(file.string());
    const IniInspection fromText = oarlumeSim::inspectText(fileBytes(file), label);
    ASSERT_FALSE(fromFile.warnings.empty());
    ASSERT_EQ(fromText.warnings.size(), fromFile.warnings.size());
    const std::string from = oarlumeSim::printable(file.string());
    for (std::size_t i = 0; i < fromFile.warnings.size(); ++i) {
        std::string expected = fromFile.warnings[i].text;
        ASSERT_EQ(expected.rfind(from, 0), 0u) << expected;
        expected.replace(0, from.size(), label);
        EXPECT_EQ(fromText.warnings[i].text, expected);
    }
    EXPECT_EQ(fromText.path, label);
}

// An unknown key is told with the known key of its section fewest edits away, when fewer than
// four: a typo, not another word. The edits may sit anywhere in the name.
TEST(InspectText, unknownKeyGuessesTheKeyATypoMeant) {
    struct Case {
        std::string section, key;
        std::string guess;  // empty: none
    };
    const std::vector<Case> cases = {
        {"GENERAL", "DISABLE_WRECKED_BOAT_SINKNG", "DISABLE_WRECKED_BOAT_SINKING"},
        {"GENERAL", "XYZDISABLE_WRECKED_BOAT_SINKING", "DISABLE_WRECKED_BOAT_SINKING"},
        {"GENERAL", "WXYZDISABLE_WRECKED_BOAT_SINKING", ""},
        {"GENERAL", "DISABLE_WRECKED_BOAT_SINK", "DISABLE_WRECKED_BOAT_SINKING"},
        {"GENERAL", "DISABLE_WRECKED_BOAT_SIN", ""},
        {"GENERAL", "disable_wrecked_boat_sinkingX", "DISABLE_WRECKED_BOAT_SINKING"},
        {"GENERAL", "DISABLE_WRECKED_BOAT_SINKING_AND_MORE", ""},
        {"MEDIUM", "TURNING_FORCE_LEFT_RIGH", "TURNING_FORCE_LEFT_RIGHT"},
        {"MEDIUM", "TURNING_FORCE_LEFT_RIGHT_MIDDL", "TURNING_FORCE_LEFT_RIGHT_MIDDLE"},
        {"MEDIUM", "TURNING_FORCE_LEFT", ""},
        {"MEDIUM", "STAMINA_DRAINAGE", "STAMINA_DRAIN"},
        {"MEDIUM", "DISABLE_WRECKED_BOAT_SINKING", ""},
        {"MEDIUM", std::string(5000, 'x'), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.substr(0, 40));
        const std::string text = "[" + c.section + "]\n" + c.key + "=1\n";
        const IniInspection inspection = oarlumeSim::inspectText(text, "x.ini");
        ASSERT_FALSE(inspection.warnings.empty());
        const std::string& warning = inspection.warnings.front().text;
        ASSERT_NE(warning.find("unknown key"), std::string::npos) << warning;
        const std::size_t at = warning.find("(did you mean ");
        EXPECT_EQ(at == std::string::npos ? "" : warning.substr(at + 14, warning.size() - at - 16),
                  c.guess)
            << warning;
    }
}

}  // namespace
