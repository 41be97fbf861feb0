// What oarlume-sim knows about a settings file: the 25 values as the plug-in reads them, and the
// warnings about what would surprise a player. Shared by the ini, ride and compare commands.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "settings/rowingSettings.h"

namespace oarlumeSim {

// One row of the plug-in's settings table and what the plug-in reads for it.
struct SettingValue {
    const SettingRow* row = nullptr;
    uint32_t raw = 0;  // the integer the reader found (0 when missing)
    float value = 0.0f;  // as the plug-in uses it: raw x 0.001, or 0/1 for the switch
};

// One warning. section and key are empty, line 0, where it concerns no single setting or line.
struct IniWarning {
    std::string section;
    std::string key;
    int line = 0;
    std::string text;  // the whole message, "FILE:LINE: ..."
};

// The most warnings an inspection keeps; past them it only counts. A file of a million
// unknown keys gives a hundred lines and a count, not a million lines.
constexpr std::size_t warningLimit = 100;

struct IniInspection {
    std::string path;             // as given
    bool readable = false;        // false: the plug-in reads every value as 0
    std::string problem;          // why it cannot be read
    RowingSettings settings{};    // exactly what the plug-in loads
    std::vector<SettingValue> values;  // one per settingRows row, in its order
    std::vector<IniWarning> warnings;  // the first warningLimit
    std::size_t moreWarnings = 0;      // found past those, counted only
};

// The line that stands for the warnings not kept ("FILE: 999900 more warnings, not listed");
// empty when every warning was kept.
std::string moreWarningsText(const IniInspection& inspection);

// Reads path (a regular file, bounded by iniFileLimit) and inspects its bytes as inspectText
// does; a bare file name means the current folder, as ".\Oarlume.ini" does for the plug-in.
IniInspection inspectIni(const std::string& path);

// The settings file's bytes read with the plug-in's own table, reader and conversion, and the
// warnings about them, naming the file as path: exactly what inspectIni gives for a file that
// holds these bytes.
IniInspection inspectText(std::string_view bytes, const std::string& path);

// A setting's value as the ini command prints it: the float's shortest digits ("1.5"), or
// "true" / "false" for the switch.
std::string usedText(const SettingValue& value);

// What the plug-in reads from text as the value of row's key in a file that holds
// "[SECTION]\nKEY=text" (text on one line), by inspectText's own reading and checks.
struct ValueReading {
    uint32_t raw = 0;     // the integer the reader finds
    std::string used;     // as usedText gives it
    // The checker's warning about the value, without a file or line ("[MEDIUM] STAMINA_DRAIN =
    // 1.5 is not a whole number; ..."); empty when the reader takes the text as the number
    // written: no sign that wraps, no fraction, nothing past 4294967295.
    std::string warning;
};
ValueReading readValueText(const SettingRow& row, std::string_view text);

// The shortest decimal that gives back the same float: 1500 shows as 1.5, not 1.50000000.
std::string floatText(float value);

// The first row of settingRows that reads the same section and key as row rowIndex: rowIndex
// itself, or an earlier row for a key read twice (MEDIUM's forces).
std::size_t firstReadingOf(std::size_t rowIndex);

}  // namespace oarlumeSim
