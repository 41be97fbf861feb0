// The model behind the ini fuzzer: the profile reader's rules written out step by step.
// Takes a text and a query; gives the answer the reader must agree with.
//
// Slow and simple on purpose: it decodes the whole text first, splits it into lines and keeps
// every piece in its own vector, where the reader streams bytes through a state machine. The
// rules are those the reader documents, read from the behaviour of the Windows profile reader:
// 1. Encoding: EF BB BF starts a byte file and is dropped; FF FE and FE FF start a UTF-16 file
//    (little or big end first) and are dropped; anything else is a byte file. A UTF-16 unit
//    beyond ASCII becomes 0x80; an odd last byte is a unit of its own.
// 2. Lines end at '\n' and at '\r'. Blanks are space, '\t', '\v', '\f' and 0x1A.
// 3. A line whose first non-blank is '[' and which has a ']' after it is a section header,
//    named by the text between that '[' and its last ']'. Every other non-blank line is a key:
//    its name is the text before its first '=' (all of it when there is none), its value the
//    text after.
// 4. A name or a value loses its outer blanks, then ends at its first NUL. Names compare with
//    ASCII letters folded to lower case; every other character only equals itself.
// 5. The text before the first header is a section of the empty name. The first section whose
//    name is the wanted one is searched and no other: the next header ends the search. In it,
//    the first key of the wanted name gives the answer: the fallback when it has no '='.
// 6. The value is copied as the Windows reader copies it into its 30-character buffer: at most
//    29 characters; a value in matching quotes (first and last character, two at least) is
//    copied from after the opening quote, and when all of that fits in 30 characters the last
//    character copied is dropped, as the closing quote it was meant to be. An empty copy gives
//    the fallback.
// 7. The copy is read as a number with base 0: characters up to ' ' skipped, one sign, a "0b",
//    "0o" or "0x" prefix, then digits of the base (letters either case), wrapping modulo 2^32.
// 8. The wanted names lose blanks and line ends at both ends; an empty wanted name (before
//    that trimming) gives the fallback.
#include "fuzz/iniModel.h"

#include <algorithm>
#include <string>
#include <vector>

namespace iniModel {

namespace {

using Text = std::vector<unsigned>;

constexpr std::size_t copyLimit = 29;   // characters the reader's buffer keeps
constexpr std::size_t bufferSize = 30;  // with its terminating NUL

bool blank(unsigned c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == 0x1a; }

unsigned folded(unsigned c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

Text decode(std::string_view bytes) {
    auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    Text text;
    if (bytes.size() >= 3 && at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF) {
        for (std::size_t i = 3; i < bytes.size(); ++i) text.push_back(at(i));
        return text;
    }
    bool little = bytes.size() >= 2 && at(0) == 0xFF && at(1) == 0xFE;
    bool big = bytes.size() >= 2 && at(0) == 0xFE && at(1) == 0xFF;
    if (!little && !big) {
        for (std::size_t i = 0; i < bytes.size(); ++i) text.push_back(at(i));
        return text;
    }
    std::size_t i = 2;
    for (; i + 1 < bytes.size(); i += 2) {
        unsigned unit = little ? at(i) | at(i + 1) << 8 : at(i) << 8 | at(i + 1);
        text.push_back(unit < 0x80 ? unit : 0x80);
    }
    if (i < bytes.size()) text.push_back(at(i) < 0x80 ? at(i) : 0x80);
    return text;
}

std::vector<Text> splitLines(const Text& text) {
    std::vector<Text> lines(1);
    for (unsigned c : text) {
        if (c == '\n' || c == '\r')
            lines.emplace_back();
        else
            lines.back().push_back(c);
    }
    return lines;
}

Text trimmed(const Text& piece) {
    std::size_t begin = 0;
    std::size_t end = piece.size();
    while (begin < end && blank(piece[begin])) ++begin;
    while (end > begin && blank(piece[end - 1])) --end;
    return Text(piece.begin() + static_cast<long>(begin), piece.begin() + static_cast<long>(end));
}

// Rule 4: outer blanks go first, then the NUL cuts.
Text cleaned(const Text& piece) {
    Text text = trimmed(piece);
    auto nul = std::find(text.begin(), text.end(), 0u);
    text.erase(nul, text.end());
    return text;
}

Text wantedName(const char* name) {
    Text text;
    for (const char* c = name; *c != 0; ++c) text.push_back(static_cast<unsigned char>(*c));
    auto edge = [](unsigned c) { return blank(c) || c == '\n' || c == '\r'; };
    while (!text.empty() && edge(text.back())) text.pop_back();
    while (!text.empty() && edge(text.front())) text.erase(text.begin());
    return text;
}

bool sameName(const Text& a, const Text& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (folded(a[i]) != folded(b[i])) return false;
    return true;
}

Text copiedValue(const Text& value) {
    Text from = value;
    bool quoted = value.size() >= 2 && (value[0] == '"' || value[0] == '\'') &&
                  value.back() == value[0];
    if (quoted) from.erase(from.begin());
    Text copy(from.begin(), from.begin() + static_cast<long>(std::min(from.size(), copyLimit)));
    if (quoted && from.size() <= bufferSize && !copy.empty()) copy.pop_back();
    return copy;
}

uint32_t number(const Text& text) {
    std::size_t i = 0;
    std::size_t n = text.size();
    while (i < n && text[i] <= ' ') ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    uint32_t base = 10;
    if (n - i >= 2 && text[i] == '0') {
        if (text[i + 1] == 'b') base = 2;
        if (text[i + 1] == 'o') base = 8;
        if (text[i + 1] == 'x') base = 16;
        if (base != 10) i += 2;
    }
    uint32_t total = 0;
    for (; i < n; ++i) {
        unsigned c = text[i];
        uint32_t digit = 99;
        if (c >= '0' && c <= '9') digit = c - '0';
        if (c >= 'a' && c <= 'z') digit = c - 'a' + 10;
        if (c >= 'A' && c <= 'Z') digit = c - 'A' + 10;
        if (digit >= base) break;
        total = total * base + digit;
    }
    return negative ? 0u - total : total;
}

}  // namespace

uint32_t profileInt(std::string_view bytes, const char* section, const char* key,
                    int32_t fallback) {
    const auto missing = static_cast<uint32_t>(fallback);
    if (section == nullptr || key == nullptr || *section == 0 || *key == 0) return missing;
    const Text wantedSection = wantedName(section);
    const Text wantedKey = wantedName(key);

    bool searching = wantedSection.empty();
    for (const Text& whole : splitLines(decode(bytes))) {
        auto first = std::find_if(whole.begin(), whole.end(), [](unsigned c) { return !blank(c); });
        if (first == whole.end()) continue;
        const Text line(first, whole.end());

        auto close = std::find(line.rbegin(), line.rend() - 1, static_cast<unsigned>(']'));
        if (line[0] == '[' && close != line.rend() - 1) {
            if (searching) return missing;
            const Text name(line.begin() + 1, close.base() - 1);
            searching = sameName(cleaned(name), wantedSection);
            continue;
        }
        if (!searching) continue;

        auto equals = std::find(line.begin(), line.end(), static_cast<unsigned>('='));
        if (!sameName(cleaned(Text(line.begin(), equals)), wantedKey)) continue;
        if (equals == line.end()) return missing;
        const Text copy = copiedValue(cleaned(Text(equals + 1, line.end())));
        return copy.empty() ? missing : number(copy);
    }
    return missing;
}

}  // namespace iniModel
