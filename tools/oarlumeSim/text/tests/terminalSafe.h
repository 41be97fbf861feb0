// What every message the tools print must be, for the tests and the fuzzers that check them:
// valid UTF-8 with no control but the line end and none of the characters that reorder or hide
// text on a terminal. Written apart from printable(), whose output it judges. Takes text; gives
// the offset of the first unsafe byte.
#pragma once
#include <cstddef>
#include <optional>
#include <string_view>

namespace terminalSafe {

// Bidirectional overrides, embeddings and isolates, zero-width characters, line and paragraph
// separators, the byte-order mark, tags: each could reorder, hide or break what follows it.
inline bool reordersOrHides(char32_t point) {
    return (point >= 0x200b && point <= 0x200f) || (point >= 0x2028 && point <= 0x202e) ||
           (point >= 0x2066 && point <= 0x2069) || point == 0x061c || point == 0xfeff ||
           (point >= 0xe0000 && point <= 0xe007f);
}

inline std::optional<std::size_t> firstUnsafe(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            if ((lead < 0x20 && lead != '\n') || lead == 0x7f) return i;
            ++i;
            continue;
        }
        const std::size_t length = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc0 ? 2 : 0;
        if (length == 0 || lead >= 0xf8 || i + length > text.size()) return i;
        char32_t point = lead & (0x7f >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next >> 6) != 2) return i;
            point = (point << 6) | (next & 0x3f);
        }
        const char32_t shortest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        if (point < shortest || point > 0x10ffff || (point >= 0xd800 && point <= 0xdfff) ||
            point <= 0x9f || reordersOrHides(point))
            return i;
        i += length;
    }
    return std::nullopt;
}

}  // namespace terminalSafe
