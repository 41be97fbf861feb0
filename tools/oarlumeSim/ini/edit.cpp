// Finds a key as the plug-in's reader finds it (platform/iniReader.cpp states its rules) and
// replaces its value in place. Takes ini text and changes; gives the patched text.
#include "tools/oarlumeSim/ini/edit.h"

#include "platform/iniCharacters.h"
#include "tools/oarlumeSim/ini/lines.h"

namespace oarlumeSim {

namespace {

// The file's own line end; a file without one yet gets Windows', where the game reads it.
std::string lineEndOf(std::string_view text) {
    std::size_t at = text.find_first_of("\r\n");
    if (at == std::string_view::npos) return "\r\n";
    if (text[at] == '\n') return "\n";
    return at + 1 < text.size() && text[at + 1] == '\n' ? "\r\n" : "\r";
}

// Where a key line's value stands: what replace() overwrites, and what must come before it.
struct ValueSpan {
    std::size_t at = 0;
    std::size_t length = 0;
    const char* before = "";  // "=" for a key line without one
};

// The value as a player sees it: inside its quotes when quoted, else its first word, so that
// "1500 ; bow push" keeps its remark.
ValueSpan valueSpan(std::string_view text, const IniLine& line) {
    if (!line.equals) return {line.value.at, 0, "="};
    if (line.quoted) return {line.value.at, line.value.length, ""};
    const std::size_t end = line.value.at + line.value.length;
    std::size_t word = line.value.at;
    while (word < end && !isIniBlank(static_cast<unsigned char>(text[word])) && text[word] != '\0')
        ++word;
    return {line.value.at, word - line.value.at, ""};
}

// The first section of this name, and the first key of that name in it, as line indexes.
struct KeyPlace {
    std::ptrdiff_t section = -1;
    std::ptrdiff_t key = -1;
    std::ptrdiff_t lastKey = -1;  // the section's last key line: where a missing key goes
};

KeyPlace findKey(std::string_view text, const std::vector<IniLine>& lines,
                 const IniChange& change) {
    KeyPlace place;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const IniLine& line = lines[i];
        const std::string_view name = readerName(spanText(text, line.name));
        if (line.kind == IniLine::Kind::section) {
            if (place.section >= 0) break;  // the reader searches the first such section only
            if (sameName(name, change.section))
                place.section = place.lastKey = static_cast<std::ptrdiff_t>(i);
            continue;
        }
        if (place.section < 0 || line.kind != IniLine::Kind::key) continue;
        place.lastKey = static_cast<std::ptrdiff_t>(i);
        if (place.key < 0 && sameName(name, change.key))
            place.key = static_cast<std::ptrdiff_t>(i);
    }
    return place;
}

void applyChange(std::string& text, const IniChange& change) {
    const std::vector<IniLine> lines = iniLines(text);
    const KeyPlace place = findKey(text, lines, change);
    const std::string value = std::to_string(change.raw);
    const std::string eol = lineEndOf(text);
    if (place.key >= 0) {
        ValueSpan span = valueSpan(text, lines[place.key]);
        text.replace(span.at, span.length, span.before + value);
        return;
    }
    const std::string entry = change.key + "=" + value;
    if (place.section >= 0) {
        std::size_t end = lines[place.lastKey].end;
        if (end == text.size()) {
            text += eol + entry;  // the file ends without a line end: it still does
            return;
        }
        std::size_t next = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        text.insert(next, entry + eol);
        return;
    }
    if (!text.empty() && text.back() != '\n' && text.back() != '\r') text += eol;
    if (!text.empty()) text += eol;
    text += "[" + change.section + "]" + eol + entry + eol;
}

}  // namespace

IniPatch patchIni(std::string_view text, const std::vector<IniChange>& changes) {
    IniPatch patch;
    if (isUtf16(text)) {
        patch.problem =
            "the file is UTF-16 text; save it as UTF-8 or ANSI in an editor to change it here";
        return patch;
    }
    patch.text = std::string(text);
    for (const IniChange& change : changes) applyChange(patch.text, change);
    patch.ok = true;
    return patch;
}

}  // namespace oarlumeSim
