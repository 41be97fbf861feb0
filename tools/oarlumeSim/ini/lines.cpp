// Splits and classifies an ini text's lines by the reader's rules (platform/iniReader.cpp
// states them). Takes text; gives lines, names and the name comparison.
#include "tools/oarlumeSim/ini/lines.h"

#include "platform/iniCharacters.h"

namespace oarlumeSim {

namespace {

bool blank(char c) { return isIniBlank(static_cast<unsigned char>(c)); }
char lowered(char c) { return static_cast<char>(lowerAscii(static_cast<unsigned char>(c))); }

// The span of text[from, to) without its outer blanks.
IniSpan trimmedSpan(std::string_view text, std::size_t from, std::size_t to) {
    while (from < to && blank(text[from])) ++from;
    while (to > from && blank(text[to - 1])) --to;
    return {from, to - from};
}

// Classifies text[begin, end) in a fixed order: blank, then section, then comment, then key. A
// line that starts with '[' but has no later ']' is not a section and falls through to key, as
// "[MEDIUM" does.
IniLine lineAt(std::string_view text, std::size_t begin, std::size_t end) {
    IniLine line;
    line.begin = begin;
    line.end = end;
    const IniSpan content = trimmedSpan(text, begin, end);
    if (content.length == 0) return line;
    const char lead = text[content.at];
    // rfind works on the line alone, so begin + closing is the absolute offset of the last ']'. It
    // must lie past the '[', so "[]" is a section with an empty name (closing 1 > 0).
    const std::size_t closing = text.substr(begin, end - begin).rfind(']');
    if (lead == '[' && closing != std::string_view::npos && begin + closing > content.at) {
        line.kind = IniLine::Kind::section;
        // The name runs from after the '[' to the last ']', with blanks trimmed inside, so
        // "[MEDIUM ]]" names "MEDIUM ]" and "[ medium ]" names "medium".
        line.name = trimmedSpan(text, content.at + 1, begin + closing);
        return line;
    }
    if (lead == ';' || lead == '#') {
        line.kind = IniLine::Kind::comment;
        return line;
    }
    line.kind = IniLine::Kind::key;
    // Only the first '=' splits the line, so "K=a=b" gives the name K and the value "a=b".
    const std::size_t equals = text.substr(begin, end - begin).find('=');
    line.equals = equals != std::string_view::npos;
    if (!line.equals) {
        line.name = content;
        // With no '=', an empty value sits at the end of the name, so "K  \t" gets value.at 1,
        // right after the K.
        line.value = {content.at + content.length, 0};
        return line;
    }
    line.name = trimmedSpan(text, begin, begin + equals);
    line.value = trimmedSpan(text, begin + equals + 1, end);
    if (line.value.length == 0) {
        // trimmedSpan leaves an all-blank value at the end of its blanks, so it is moved back to
        // just after the '='. For "K=   " that is at 2, not 5.
        line.value.at = begin + equals + 1;
        return line;
    }
    const char quote = text[line.value.at];
    // Quotes are dropped only when there are at least two characters and both ends hold the same
    // quote. "K=\"" (length 1) and "K=\"5'" keep theirs.
    if (line.value.length >= 2 && isIniQuote(static_cast<unsigned char>(quote)) &&
        text[line.value.at + line.value.length - 1] == quote) {
        line.quoted = true;
        line.value = {line.value.at + 1, line.value.length - 2};
    }
    return line;
}

}  // namespace

std::vector<IniLine> iniLines(std::string_view text) {
    std::vector<IniLine> lines;
    // The UTF-8 mark is skipped only at offset 0. A mark further on stays part of its line.
    std::size_t begin = text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    // Using <= lets empty text give one blank line, and lets a text that ends in a line end give a
    // final empty line ("a\n" gives "a" and "").
    while (begin <= text.size()) {
        std::size_t end = begin;
        while (end < text.size() && !isIniLineEnd(static_cast<unsigned char>(text[end]))) ++end;
        lines.push_back(lineAt(text, begin, end));
        if (end == text.size()) break;
        // "\r\n" counts as one line end, but "\r\r\n" gives three lines: a lone '\r', then "\r\n".
        begin = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

std::string_view spanText(std::string_view text, IniSpan span) {
    return text.substr(span.at, span.length);
}

std::string_view trimBlanks(std::string_view text) {
    return spanText(text, trimmedSpan(text, 0, text.size()));
}

// With no NUL, find returns npos and substr keeps the whole name.
std::string_view readerName(std::string_view name) { return name.substr(0, name.find('\0')); }

bool sameName(std::string_view a, std::string_view b) {
    // Comparing lengths first lets the loop index both names up to a.size().
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowered(a[i]) != lowered(b[i])) return false;
    return true;
}

std::string foldedName(std::string_view name) {
    std::string folded(name);
    for (char& c : folded) c = lowered(c);
    return folded;
}

bool isUtf16(std::string_view bytes) {
    return bytes.size() >= 2 && ((bytes[0] == '\xff' && bytes[1] == '\xfe') ||
                                 (bytes[0] == '\xfe' && bytes[1] == '\xff'));
}

// Each two-byte unit after the mark becomes one character. Units below 0x80 stay as they are and
// any other unit becomes 0x80. The i + 1 < size test drops an odd last byte.
std::string readerText(std::string_view bytes) {
    if (!isUtf16(bytes)) return std::string(bytes);
    const bool little = bytes[0] == '\xff';
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    std::string text;
    text.reserve(bytes.size() / 2);
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
        // For big-endian, "\x20\xac" builds 0x20AC, which turns into 0x80.
        unsigned unit = little ? byte(i) | byte(i + 1) << 8 : byte(i) << 8 | byte(i + 1);
        text += unit < 0x80 ? static_cast<char>(unit) : '\x80';
    }
    return text;
}

}  // namespace oarlumeSim
