// Escaping for SVG and HTML: the five markup characters as entities, and whatever XML cannot
// hold (control characters, broken UTF-8) as U+FFFD.
#include "tools/oarlumeSim/text/markup.h"

#include <algorithm>

namespace oarlumeSim {

namespace {

// The length of the well-formed UTF-8 sequence at text[at], or 0 where none starts: a stray
// byte, a cut sequence, an overlong form, a surrogate or a code point past U+10FFFF.
std::size_t utf8Length(const std::string& text, std::size_t at) {
    const auto byte = [&](std::size_t i) {
        return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u;
    };
    const unsigned lead = byte(at);
    if (lead < 0x80) return 1;
    std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                         : lead >= 0xE0 && lead <= 0xEF ? 3
                         : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                        : 0;
    if (length == 0) return 0;
    // The second byte's range narrows after E0, ED, F0 and F4.
    const unsigned second = byte(at + 1);
    const unsigned low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
    const unsigned high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
    if (second < low || second > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
    return length;
}


}  // namespace

std::string markupEscape(const std::string& text) {
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        const char c = text[at];
        const std::size_t length = utf8Length(text, at);
        // Neither XML nor a reader has a use for control characters or broken UTF-8 (a file
        // name or a key as a player's editor saved it): they show as U+FFFD.
        const bool control = static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n';
        if (length == 0 || control) {
            out += "\xEF\xBF\xBD";
            at += std::max<std::size_t>(length, 1);
            continue;
        }
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out.append(text, at, length);
        }
        at += length;
    }
    return out;
}

}  // namespace oarlumeSim
