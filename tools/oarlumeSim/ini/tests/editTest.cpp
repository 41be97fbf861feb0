// The ini patcher behind serve's Save: on every fixture the plug-in's own reader finds the new
// value and nothing else moves; on small texts, exactly what a player's file becomes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/iniReader.h"
#include "settings/rowingSettings.h"
#include "tools/oarlumeSim/ini/edit.h"

namespace {

namespace fs = std::filesystem;
using oarlumeSim::IniChange;
using oarlumeSim::patchIni;

// readerValue returns this value for a key the text lacks, and the replace-only check below relies
// on that.
constexpr int32_t fallback = 7;  // not 0, so a key read as missing shows

std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint32_t readerValue(const std::string& text, const SettingRow& row) {
    return iniTextInt(text.data(), text.size(), row.section, row.key, fallback);
}

// The text between the common head and tail of two texts, in each.
std::pair<std::string, std::string> changedPart(const std::string& a, const std::string& b) {
    // head is the length of the common prefix of a and b.
    std::size_t head = 0;
    while (head < a.size() && head < b.size() && a[head] == b[head]) ++head;
    std::size_t tail = 0;
    // tail is bounded by what is left after head, so the prefix and suffix never overlap. For "ab"
    // against "abb", head is 2 and tail is 0, which gives ("", "b").
    while (tail < a.size() - head && tail < b.size() - head &&
           a[a.size() - 1 - tail] == b[b.size() - 1 - tail])
        ++tail;
    return {a.substr(head, a.size() - head - tail), b.substr(head, b.size() - head - tail)};
}

// Every setting of every fixture a player may produce (duplicates, odd line ends, NULs, junk):
// the reader reads the new value for that key and the old one for every other, and where the
// key was there, the change stays inside its line.
TEST(IniEdit, readerFindsEachNewValueAndNothingElseMoves) {
    // The shipped file comes first. Fixtures whose names start with "utf16" are left out because
    // patchIni refuses UTF-16 text, as refusesUtf16Text shows.
    std::vector<fs::path> files = {fs::path(OARLUME_SOURCE_DIR) / "Oarlume.ini"};
    for (const auto& entry : fs::directory_iterator(fs::path(OARLUME_SOURCE_DIR) / "tests/fixtures/ini"))
        if (entry.path().extension() == ".ini" &&
            entry.path().filename().string().rfind("utf16", 0) != 0)
            files.push_back(entry.path());
    // A wrong fixture path would give an almost empty list and pass without checking anything, so
    // the count is asserted first.
    ASSERT_GT(files.size(), 15u);
    for (const fs::path& file : files) {
        const std::string before = fileText(file);
        for (const SettingRow& row : settingRows) {
            SCOPED_TRACE(file.filename().string() + " [" + row.section + "] " + row.key);
            // Each row is patched on its own copy of the original text, so any other change the
            // reader sees comes from this one patch.
            auto patch = patchIni(before, {{row.section, row.key, 4321}});
            ASSERT_TRUE(patch.ok) << patch.problem;
            for (const SettingRow& other : settingRows) {
                bool same = std::string(other.section) == row.section &&
                            std::string(other.key) == row.key;
                // Every other setting must still read exactly as it did before the patch,
                // including keys that read as the fallback.
                EXPECT_EQ(readerValue(patch.text, other),
                          same ? 4321u : readerValue(before, other))
                    << "[" << other.section << "] " << other.key;
            }
            // A key that read as the fallback was missing and got appended, so its change may add
            // line ends. Only replaced keys are held to one line.
            if (readerValue(before, row) == fallback) continue;  // appended, not replaced
            auto [was, now] = changedPart(before, patch.text);
            // Neither side of the difference holds a line end, so the edit stayed inside the key's
            // line.
            EXPECT_EQ(was.find_first_of("\r\n"), std::string::npos) << was;
            EXPECT_EQ(now.find_first_of("\r\n"), std::string::npos) << now;
        }
    }
}

struct PatchCase {
    const char* name;
    std::string before;
    std::string after;
};

TEST(IniEdit, keepsWhatAPlayerWroteAroundTheValue) {
    // Each case shows that only the value's span is replaced, keeping blanks, quotes and trailing
    // remarks. With no '=', the patch inserts "=250" at the end of the name. A missing key goes
    // after the section's last key line, before blank or comment lines. A missing section is
    // appended using the file's own line end, or "\r\n" for an empty file.
    const std::vector<PatchCase> cases = {
        {"spacing and quotes", "[MEDIUM]\r\n  STAMINA_DRAIN = \"1000\"  \r\n",
         "[MEDIUM]\r\n  STAMINA_DRAIN = \"250\"  \r\n"},
        {"a remark after the value", "[MEDIUM]\nSTAMINA_DRAIN=1000 ; per stroke\n",
         "[MEDIUM]\nSTAMINA_DRAIN=250 ; per stroke\n"},
        {"names in any case", "[medium]\nstamina_drain=1\n", "[medium]\nstamina_drain=250\n"},
        {"not a whole number", "[MEDIUM]\nSTAMINA_DRAIN=1.5\n", "[MEDIUM]\nSTAMINA_DRAIN=250\n"},
        {"no value", "[MEDIUM]\nSTAMINA_DRAIN=\n", "[MEDIUM]\nSTAMINA_DRAIN=250\n"},
        {"no equals sign", "[MEDIUM]\nSTAMINA_DRAIN  \n", "[MEDIUM]\nSTAMINA_DRAIN=250  \n"},
        {"a comment is not the key", "[MEDIUM]\n;STAMINA_DRAIN=5\nSTAMINA_DRAIN=7\n",
         "[MEDIUM]\n;STAMINA_DRAIN=5\nSTAMINA_DRAIN=250\n"},
        {"the first of two keys", "[MEDIUM]\nSTAMINA_DRAIN=5\nSTAMINA_DRAIN=7\n",
         "[MEDIUM]\nSTAMINA_DRAIN=250\nSTAMINA_DRAIN=7\n"},
        {"missing from the first of two sections", "[MEDIUM]\nA=1\n[MEDIUM]\nSTAMINA_DRAIN=5\n",
         "[MEDIUM]\nA=1\nSTAMINA_DRAIN=250\n[MEDIUM]\nSTAMINA_DRAIN=5\n"},
        {"missing key before the next section's comments",
         "[MEDIUM]\r\nA=1\r\n\r\n; fast pace\r\n[VERY_FAST]\r\n",
         "[MEDIUM]\r\nA=1\r\nSTAMINA_DRAIN=250\r\n\r\n; fast pace\r\n[VERY_FAST]\r\n"},
        {"missing key, no final line end", "[MEDIUM]\nA=1", "[MEDIUM]\nA=1\nSTAMINA_DRAIN=250"},
        {"missing section, carriage returns", "[GENERAL]\rX=1",
         "[GENERAL]\rX=1\r\r[MEDIUM]\rSTAMINA_DRAIN=250\r"},
        {"empty file", "", "[MEDIUM]\r\nSTAMINA_DRAIN=250\r\n"},
        {"UTF-8 mark", "\xEF\xBB\xBF[MEDIUM]\nSTAMINA_DRAIN=1\n",
         "\xEF\xBB\xBF[MEDIUM]\nSTAMINA_DRAIN=250\n"},
    };
    for (const PatchCase& c : cases) {
        // Every case gets the same single change, so each expected text differs from its input
        // only where the patch acted.
        auto patch = patchIni(c.before, {{"MEDIUM", "STAMINA_DRAIN", 250}});
        ASSERT_TRUE(patch.ok) << c.name;
        EXPECT_EQ(patch.text, c.after) << c.name;
    }
}

// Both keys are missing, so one new [MEDIUM] header is appended after a blank line, and the keys
// follow in the order they were given.
TEST(IniEdit, twoMissingKeysOfOneSectionShareItsHeader) {
    auto patch = patchIni("[GENERAL]\nDISABLE_WRECKED_BOAT_SINKING=0\n",
                          {{"MEDIUM", "STAMINA_DRAIN", 1}, {"MEDIUM", "TURNING_FORCE_FORWARD", 2}});
    ASSERT_TRUE(patch.ok);
    EXPECT_EQ(patch.text,
              "[GENERAL]\nDISABLE_WRECKED_BOAT_SINKING=0\n\n[MEDIUM]\nSTAMINA_DRAIN=1\n"
              "TURNING_FORCE_FORWARD=2\n");
}

TEST(IniEdit, refusesUtf16Text) {
    // The explicit length of 8 keeps the embedded NULs after the FF FE mark in the string.
    auto patch = patchIni(std::string("\xff\xfe[\0M\0]\0", 8), {{"MEDIUM", "STAMINA_DRAIN", 1}});
    EXPECT_FALSE(patch.ok);
    EXPECT_NE(patch.problem.find("UTF-16"), std::string::npos);
}

}  // namespace
