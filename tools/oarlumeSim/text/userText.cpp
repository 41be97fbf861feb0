// Escaping and shortening a user's text for the messages that repeat it.
// Takes any bytes; gives valid UTF-8 with no control and nothing that reorders or hides text,
// cut short past a limit of characters.
#include "tools/oarlumeSim/text/userText.h"

#include <cstdio>

namespace oarlumeSim {

namespace {

// The length of the valid UTF-8 sequence text begins with (RFC 3629: no overlong form, no
// surrogate, nothing past U+10FFFF) and its code point; 0 when it begins with none.
std::size_t decoded(std::string_view text, char32_t& point) {
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = at(0);
    std::size_t length;
    unsigned char low = 0x80, high = 0xbf;  // the second byte's range
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        point = lead & 0x1f;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        point = lead & 0x0f;
        if (lead == 0xe0) low = 0xa0;   // overlong below
        if (lead == 0xed) high = 0x9f;  // surrogates above
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        point = lead & 0x07;
        if (lead == 0xf0) low = 0x90;   // overlong below
        if (lead == 0xf4) high = 0x8f;  // past U+10FFFF above
    } else {
        return 0;
    }
    if (text.size() < length || at(1) < low || at(1) > high) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((at(i) & 0xc0) != 0x80) return 0;
        point = (point << 6) | (at(i) & 0x3f);
    }
    return length;
}

// C1 controls, and the format characters that reorder text (bidirectional embeddings,
// overrides, isolates and marks), hide it (zero-width characters, invisible operators, tags,
// the soft hyphen) or break a line (the line and paragraph separators).
bool shownAsEscape(char32_t point) {
    return (point >= 0x80 && point <= 0x9f) || point == 0xad || point == 0x61c ||
           point == 0x180e || (point >= 0x200b && point <= 0x200f) ||
           (point >= 0x2028 && point <= 0x202e) || (point >= 0x2060 && point <= 0x206f) ||
           point == 0xfeff || (point >= 0xfff9 && point <= 0xfffb) ||
           (point >= 0x1d173 && point <= 0x1d17a) || (point >= 0xe0000 && point <= 0xe007f);
}

std::string escaped(std::string_view text, std::size_t limit, bool doubleBackslash) {
    std::string out;
    std::size_t at = 0;
    for (std::size_t shown = 0; at < text.size() && shown < limit; ++shown) {
        const auto byte = static_cast<unsigned char>(text[at]);
        switch (byte) {
            case '\0': out += "\\0"; ++at; continue;
            case '\t': out += "\\t"; ++at; continue;
            case '\n': out += "\\n"; ++at; continue;
            case '\r': out += "\\r"; ++at; continue;
            case '\\': out += doubleBackslash ? "\\\\" : "\\"; ++at; continue;
            default: break;
        }
        if (byte >= 0x20 && byte < 0x7f) {
            out += static_cast<char>(byte);
            ++at;
            continue;
        }
        char32_t point = 0;
        const std::size_t length = byte < 0x80 ? 0 : decoded(text.substr(at), point);
        char escape[16];
        if (length == 0) {
            std::snprintf(escape, sizeof escape, "\\x%02x", byte);
            out += escape;
            ++at;
        } else if (shownAsEscape(point)) {
            std::snprintf(escape, sizeof escape, "\\u{%04X}", static_cast<unsigned>(point));
            out += escape;
            at += length;
        } else {
            out.append(text.substr(at, length));
            at += length;
        }
    }
    if (at < text.size()) out += "...";
    return out;
}

// Where '\' separates folders, a path's backslash is a separator, never the start of an escape.
#ifdef _WIN32
constexpr bool backslashInPathsDoubled = false;
#else
constexpr bool backslashInPathsDoubled = true;
#endif

}  // namespace

std::string printable(std::string_view text, std::size_t limit) {
    return escaped(text, limit, true);
}

std::string quotedText(std::string_view text, std::size_t limit) {
    return "'" + printable(text, limit) + "'";
}

std::string printablePath(std::string_view path, std::size_t limit) {
    return escaped(path, limit, backslashInPathsDoubled);
}

std::string quotedPath(std::string_view path, std::size_t limit) {
    return "'" + printablePath(path, limit) + "'";
}

}  // namespace oarlumeSim
