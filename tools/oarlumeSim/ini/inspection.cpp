// Reads a settings file as the plug-in does and finds what would surprise a player in it.
// Takes the plug-in's own reader, settings table and conversion, and the tools' line rules;
// gives inspectIni and inspectText.
#include "tools/oarlumeSim/ini/inspection.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/iniReader.h"
#include "settings/rowingSettings.h"
#include "tools/oarlumeSim/files/inputs.h"
#include "tools/oarlumeSim/ini/lines.h"
#include "tools/oarlumeSim/ini/settingUses.h"
#include "tools/oarlumeSim/text/userText.h"

namespace oarlumeSim {

namespace {

// The edit distance between a and b when it is below limit, else limit. Only the cells less
// than limit off the table's diagonal can lie on such a path, and no row has a smaller minimum
// than the row before it: a key of junk thousands of characters long costs a few cells.
size_t editDistanceBelow(const std::string& a, const std::string& b, size_t limit) {
    if (std::max(a.size(), b.size()) - std::min(a.size(), b.size()) >= limit) return limit;
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = std::min(j, limit);
    for (size_t i = 1; i <= a.size(); ++i) {
        // row[first] is the cell just left of this row's band: limit, or the table's edge.
        const size_t first = i > limit ? i - limit : 0;
        const size_t last = std::min(b.size(), i + limit - 1);
        size_t diagonal = row[first];
        row[first] = first == 0 ? std::min(i, limit) : limit;
        size_t least = row[first];
        for (size_t j = first + 1; j <= last; ++j) {
            const size_t above = row[j];
            row[j] = std::min({std::min(above, row[j - 1]) + 1,
                               diagonal + (a[i - 1] != b[j - 1] ? 1 : 0), limit});
            diagonal = above;
            least = std::min(least, row[j]);
        }
        if (least >= limit) return limit;
    }
    return row[b.size()];
}

// Where the reader finds one key: the first of its name in the first section of its name.
struct KeyEntry {
    int line;
    std::string value;  // trimmed, one pair of outer quotes dropped as the reader does
};

struct FileScan {
    std::map<std::pair<std::string, std::string>, KeyEntry> keys;  // folded section, key
    std::map<std::string, int> sectionLines;  // folded known section -> line of its header
};

// The settings' names measured once: a file of a million lines asks about each line.
struct RowNames {
    std::string_view section, key;
};
const std::vector<RowNames>& rowNames() {
    static const std::vector<RowNames> names = [] {
        std::vector<RowNames> all;
        for (const SettingRow& row : settingRows) all.push_back({row.section, row.key});
        return all;
    }();
    return names;
}

// Warnings as they are found: the first warningLimit kept, with their text made only then (a
// guess at a typo costs an edit distance per setting), the rest counted. For every warning,
// kept or not, it remembers whether it concerns one of the settings, which later checks ask.
class Warnings {
public:
    template <typename Text>
    void add(const std::string& section, const std::string& key, int line, Text text) {
        noteSetting(section, key);
        if (kept_.size() < warningLimit)
            kept_.push_back({section, key, line, text()});
        else
            ++more_;
    }
    // One per setting warned about, without its text, as settingsWarnings takes them.
    const std::vector<IniWarning>& aboutSettings() const { return aboutSettings_; }
    void moveInto(IniInspection& inspection) {
        inspection.warnings = std::move(kept_);
        inspection.moreWarnings = more_;
    }

private:
    void noteSetting(const std::string& section, const std::string& key) {
        if (key.empty()) return;
        for (const IniWarning& known : aboutSettings_)
            if (known.key == key && known.section == section) return;
        for (const RowNames& row : rowNames())
            if (row.key == key && row.section == section) {
                aboutSettings_.push_back({section, key, 0, ""});
                return;
            }
    }

    std::vector<IniWarning> kept_;
    std::size_t more_ = 0;
    std::vector<IniWarning> aboutSettings_;
};

bool knownSection(const std::string& section) {
    for (const RowNames& row : rowNames())
        if (sameName(row.section, section)) return true;
    return false;
}

std::optional<std::string> closestKey(const std::string& section, const std::string& key) {
    std::optional<std::string> best;
    size_t bestDistance = 4;  // further than this is not a typo but another word
    const std::string folded = foldedName(key);
    for (const SettingRow& row : settingRows) {
        if (!sameName(row.section, section)) continue;
        size_t distance = editDistanceBelow(folded, foldedName(row.key), bestDistance);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = row.key;
        }
    }
    return best;
}

bool knownKey(const std::string& section, const std::string& key) {
    for (const RowNames& row : rowNames())
        if (sameName(row.key, key) && sameName(row.section, section)) return true;
    return false;
}

// The light scan for what the reader silently ignores: sections and keys it never asks for.
// Names are compared and quoted as written, NULs included.
FileScan scanFile(const std::string& name, std::string_view text, Warnings& warnings) {
    FileScan scan;
    enum class Place { beforeAny, known, skipped };
    Place place = Place::beforeAny;
    std::string section;
    std::map<std::string, int>& sectionLines = scan.sectionLines;
    const std::vector<IniLine> lines = iniLines(text);
    for (size_t index = 0; index < lines.size(); ++index) {
        const IniLine& line = lines[index];
        int lineNumber = static_cast<int>(index) + 1;
        auto where = [&] { return name + ":" + std::to_string(lineNumber) + ": "; };
        if (line.kind == IniLine::Kind::blank || line.kind == IniLine::Kind::comment) continue;

        if (line.kind == IniLine::Kind::section) {
            section = spanText(text, line.name);
            auto earlier = sectionLines.find(foldedName(section));
            if (!knownSection(section)) {
                warnings.add(section, "", lineNumber, [&] {
                    return where() + "unknown section [" + printable(section) +
                           "]; the plug-in reads nothing from it";
                });
                place = Place::skipped;
            } else if (earlier != sectionLines.end()) {
                warnings.add(section, "", lineNumber, [&] {
                    return where() + "[" + printable(section) +
                           "] again; the plug-in reads only the first one (line " +
                           std::to_string(earlier->second) + ")";
                });
                place = Place::skipped;
            } else {
                sectionLines[foldedName(section)] = lineNumber;
                place = Place::known;
            }
            continue;
        }
        if (place == Place::beforeAny) {
            warnings.add("", "", lineNumber, [&] {
                return where() +
                       quotedText(trimBlanks(text.substr(line.begin, line.end - line.begin))) +
                       " is outside any section; the plug-in ignores it";
            });
            continue;
        }
        if (place == Place::skipped) continue;

        std::string key(spanText(text, line.name));
        if (!knownKey(section, key)) {
            warnings.add(section, key, lineNumber, [&] {
                std::string warning = where() + "unknown key " + printable(key) + " in [" +
                                      printable(section) + "]; the plug-in ignores it";
                if (auto guess = closestKey(section, key))
                    warning += " (did you mean " + *guess + "?)";
                return warning;
            });
            continue;
        }
        auto id = std::make_pair(foldedName(section), foldedName(key));
        auto earlier = scan.keys.find(id);
        if (earlier != scan.keys.end()) {
            warnings.add(section, key, lineNumber, [&] {
                return where() + printable(key) + " again in [" + printable(section) +
                       "]; the plug-in uses the first one (line " +
                       std::to_string(earlier->second.line) + ")";
            });
            continue;
        }
        scan.keys[id] = KeyEntry{lineNumber, std::string(spanText(text, line.value))};
    }
    return scan;
}

bool plainInteger(const std::string& text) {
    size_t at = text.size() > 0 && (text[0] == '+' || text[0] == '-') ? 1 : 0;
    if (at == text.size()) return false;
    for (; at < text.size(); ++at)
        if (text[at] < '0' || text[at] > '9') return false;
    return true;
}

// The decimal digits of a plain integer without sign or leading zeros ("0" for zero).
std::string magnitude(const std::string& text) {
    size_t at = text[0] == '+' || text[0] == '-' ? 1 : 0;
    while (at + 1 < text.size() && text[at] == '0') ++at;
    return text.substr(at);
}

// What the checker says about value (the key's value as the reader trims it), which the reader
// turned into found, without where it stands: "[MEDIUM] STAMINA_DRAIN = 1.5 is not a whole
// number; ..."; empty when the reader takes the value as written.
std::string valueWarning(const SettingRow& row, const std::string& value, uint32_t found) {
    const std::string what = "[" + std::string(row.section) + "] " + row.key + " = " +
                             (value.empty() ? "(nothing)" : printable(value));
    std::string reads = std::to_string(found);
    std::string used = row.flag ? (found != 0 ? "on" : "off")
                                : floatText(static_cast<float>(found) * 0.001f);
    if (value.empty()) return what + " has no value; the plug-in uses 0";
    if (!plainInteger(value))
        return what + " is not a whole number; the plug-in reads " + reads + " from it and uses " +
               used;
    std::string digits = magnitude(value);
    if (value[0] == '-' && digits != "0") {
        if (row.flag) return what + " is negative; any value but 0 turns the switch on";
        return what + " is negative; it wraps to " + reads + " and is used as " + used;
    }
    if (digits != reads) return what + " is too large; it wraps to " + reads + " and is used as " + used;
    return "";
}

// The warning about one key's value, with its file and line.
void checkValue(const SettingRow& row, const KeyEntry& entry, uint32_t found,
                const std::string& fileName, Warnings& warnings) {
    std::string warning = valueWarning(row, entry.value, found);
    if (warning.empty()) return;
    warnings.add(row.section, row.key, entry.line, [&] {
        return fileName + ":" + std::to_string(entry.line) + ": " + warning;
    });
}

// The warnings of the file's lines and keys: what the reader skips, misses or misreads.
void fileWarnings(const std::string& fileName, std::string_view bytes,
                  const std::vector<SettingValue>& values, Warnings& warnings) {
    FileScan scan = scanFile(fileName, readerText(bytes), warnings);
    std::vector<std::string> missingSections;
    for (std::size_t index = 0; index < values.size(); ++index) {
        const SettingValue& value = values[index];
        const SettingRow& row = *value.row;
        if (firstReadingOf(index) != index) continue;  // a key read twice is warned about once
        auto id = std::make_pair(foldedName(row.section), foldedName(row.key));
        if (scan.sectionLines.count(id.first) == 0) {
            // One line for a whole section rather than one per key of it.
            if (std::find(missingSections.begin(), missingSections.end(), id.first) ==
                missingSections.end()) {
                missingSections.push_back(id.first);
                warnings.add(row.section, "", 0, [&] {
                    return fileName + ": section [" + row.section +
                           "] is missing; the plug-in uses 0 for all its keys";
                });
            }
            continue;
        }
        auto entry = scan.keys.find(id);
        if (entry == scan.keys.end()) {
            warnings.add(row.section, row.key, 0, [&] {
                return fileName + ": [" + row.section + "] " + row.key +
                       " is missing; the plug-in uses 0";
            });
            continue;
        }
        checkValue(row, entry->second, value.raw, fileName, warnings);
    }
}

}  // namespace

std::size_t firstReadingOf(std::size_t rowIndex) {
    const SettingRow& row = settingRows[rowIndex];
    for (std::size_t i = 0; i < rowIndex; ++i)
        if (std::string_view(settingRows[i].section) == row.section &&
            std::string_view(settingRows[i].key) == row.key)
            return i;
    return rowIndex;
}

std::string floatText(float value) {
    std::array<char, 32> buffer{};
    auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

IniInspection inspectText(std::string_view bytes, const std::string& path) {
    IniInspection inspection;
    inspection.path = path;
    inspection.readable = true;
    // Exactly the plug-in's reading: its own table, its own reader over these bytes, and the
    // conversion readRowingSettings stores each row with.
    for (const SettingRow& row : settingRows) {
        uint32_t raw = iniTextInt(bytes.data(), bytes.size(), row.section, row.key, 0);
        storeSetting(inspection.settings, row, raw);
        float value = row.flag ? (inspection.settings.*row.flag ? 1.0f : 0.0f)
                               : inspection.settings.*row.number;
        inspection.values.push_back({&row, raw, value});
    }
    const std::string fileName = printablePath(path);
    Warnings warnings;
    fileWarnings(fileName, bytes, inspection.values, warnings);
    for (IniWarning& warning :
         settingsWarnings(fileName, inspection.settings, warnings.aboutSettings()))
        warnings.add(warning.section, warning.key, warning.line, [&] { return warning.text; });
    warnings.moveInto(inspection);
    return inspection;
}

std::string usedText(const SettingValue& value) {
    if (value.row->flag != nullptr) return value.value != 0.0f ? "true" : "false";
    return floatText(value.value);
}

ValueReading readValueText(const SettingRow& row, std::string_view text) {
    const std::string file = "[" + std::string(row.section) + "]\n" + row.key + "=" +
                             std::string(text) + "\n";
    const IniInspection inspection = inspectText(file, "");
    ValueReading reading;
    for (const SettingValue& value : inspection.values)
        if (value.row == &row) {
            reading.raw = value.raw;
            reading.used = usedText(value);
        }
    // The value as the reader trims it, found by the same scan as a whole file's.
    Warnings ignored;
    const FileScan scan = scanFile("", readerText(file), ignored);
    auto entry = scan.keys.find({foldedName(row.section), foldedName(row.key)});
    if (entry != scan.keys.end()) reading.warning = valueWarning(row, entry->second.value, reading.raw);
    return reading;
}

std::string moreWarningsText(const IniInspection& inspection) {
    if (inspection.moreWarnings == 0) return "";
    return printablePath(inspection.path) + ": " + std::to_string(inspection.moreWarnings) +
           " more warning" + (inspection.moreWarnings == 1 ? "" : "s") +
           ", not listed (only the first " + std::to_string(warningLimit) + " are)";
}

IniInspection inspectIni(const std::string& path) {
    // Checked before anything reads it: a FIFO or a device would never end.
    std::string bytes, problem;
    if (readInput(path, iniFileLimit, bytes, problem)) return inspectText(bytes, path);
    // A file the plug-in cannot read gives it every value as 0.
    IniInspection inspection;
    inspection.path = path;
    inspection.problem = problem;
    for (const SettingRow& row : settingRows) inspection.values.push_back({&row, 0, 0.0f});
    inspection.warnings.push_back(
        {"", "", 0,
         "cannot read " + quotedPath(path) + " (" + problem +
             "): the plug-in reads every value as 0, so every force is 0 and the boat "
             "cannot move"});
    return inspection;
}

}  // namespace oarlumeSim
