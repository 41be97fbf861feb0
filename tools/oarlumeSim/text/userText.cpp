// Escaping and shortening a user's text for the messages that repeat it.
// Takes any bytes; gives printable ASCII, cut short past a limit.
#include "tools/oarlumeSim/text/userText.h"

#include <cstdio>

namespace oarlumeSim {

std::string printable(std::string_view text, std::size_t limit) {
    std::string out;
    const std::size_t shown = text.size() > limit ? limit : text.size();
    for (std::size_t i = 0; i < shown; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        switch (byte) {
            case '\0': out += "\\0"; continue;
            case '\t': out += "\\t"; continue;
            case '\n': out += "\\n"; continue;
            case '\r': out += "\\r"; continue;
            case '\\': out += "\\\\"; continue;
            default: break;
        }
        if (byte >= 0x20 && byte < 0x7f) {
            out += static_cast<char>(byte);
            continue;
        }
        char escape[5];
        std::snprintf(escape, sizeof escape, "\\x%02x", byte);
        out += escape;
    }
    if (shown < text.size()) out += "...";
    return out;
}

std::string quotedText(std::string_view text, std::size_t limit) {
    return "'" + printable(text, limit) + "'";
}

}  // namespace oarlumeSim
