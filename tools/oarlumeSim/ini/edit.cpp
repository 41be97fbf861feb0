// Finds a key as the plug-in's reader finds it (settings/iniReader.cpp states its rules) and
// replaces its value in place. Takes ini text and changes; gives the patched text.
#include "tools/oarlumeSim/ini/edit.h"

namespace oarlumeSim {

namespace {

// Blanks as the reader trims them; ^Z is the DOS end-of-file mark.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\x1a'; }

// A name as the reader compares it: outer blanks dropped, then cut at its first NUL.
std::string readerName(std::string_view text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && isBlank(text[begin])) ++begin;
    while (end > begin && isBlank(text[end - 1])) --end;
    std::string_view name = text.substr(begin, end - begin);
    return std::string(name.substr(0, name.find('\0')));
}

IniLine lineAt(std::string_view text, std::size_t begin, std::size_t end) {
    IniLine line{IniLine::Kind::blank, begin, end, ""};
    std::string_view content = text.substr(begin, end - begin);
    std::size_t first = 0;
    while (first < content.size() && isBlank(content[first])) ++first;
    if (first == content.size()) return line;
    const char lead = content[first];
    std::size_t closing = content.rfind(']');
    if (lead == '[' && closing != std::string_view::npos && closing > first) {
        line.kind = IniLine::Kind::section;
        line.name = readerName(content.substr(first + 1, closing - first - 1));
    } else if (lead == ';' || lead == '#') {
        line.kind = IniLine::Kind::comment;
    } else {
        line.kind = IniLine::Kind::key;
        line.name = readerName(content.substr(0, content.find('=')));
    }
    return line;
}

bool isUtf16(std::string_view text) {
    return text.size() >= 2 && ((text[0] == '\xff' && text[1] == '\xfe') ||
                                (text[0] == '\xfe' && text[1] == '\xff'));
}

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
    std::size_t equals = text.substr(line.begin, line.end - line.begin).find('=');
    if (equals == std::string_view::npos) {
        std::size_t end = line.end;
        while (end > line.begin && isBlank(text[end - 1])) --end;
        return {end, 0, "="};
    }
    std::size_t start = line.begin + equals + 1, end = line.end;
    std::size_t first = start;
    while (first < end && isBlank(text[first])) ++first;
    while (end > first && isBlank(text[end - 1])) --end;
    if (first == end) return {start, 0, ""};
    const char quote = text[first];
    if (end - first >= 2 && (quote == '"' || quote == '\'') && text[end - 1] == quote)
        return {first + 1, end - first - 2, ""};
    std::size_t word = first;
    while (word < end && !isBlank(text[word]) && text[word] != '\0') ++word;
    return {first, word - first, ""};
}

// The first section of this name, and the first key of that name in it, as line indexes.
struct KeyPlace {
    std::ptrdiff_t section = -1;
    std::ptrdiff_t key = -1;
    std::ptrdiff_t lastKey = -1;  // the section's last key line: where a missing key goes
};

KeyPlace findKey(const std::vector<IniLine>& lines, const IniChange& change) {
    KeyPlace place;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const IniLine& line = lines[i];
        if (line.kind == IniLine::Kind::section) {
            if (place.section >= 0) break;  // the reader searches the first such section only
            if (sameIniName(line.name, change.section))
                place.section = place.lastKey = static_cast<std::ptrdiff_t>(i);
            continue;
        }
        if (place.section < 0 || line.kind != IniLine::Kind::key) continue;
        place.lastKey = static_cast<std::ptrdiff_t>(i);
        if (place.key < 0 && sameIniName(line.name, change.key))
            place.key = static_cast<std::ptrdiff_t>(i);
    }
    return place;
}

void applyChange(std::string& text, const IniChange& change) {
    const std::vector<IniLine> lines = iniLines(text);
    const KeyPlace place = findKey(lines, change);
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

bool sameIniName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

std::vector<IniLine> iniLines(std::string_view text) {
    std::vector<IniLine> lines;
    std::size_t begin = text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    while (begin <= text.size()) {
        std::size_t end = text.find_first_of("\r\n", begin);
        if (end == std::string_view::npos) end = text.size();
        lines.push_back(lineAt(text, begin, end));
        if (end == text.size()) break;
        begin = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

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
