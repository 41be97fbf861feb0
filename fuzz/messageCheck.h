// What the fuzz targets ask of every message the tools print: printable ASCII and our own line
// breaks only, and a bounded length. Fails the run with the message and the input as escapes.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/oarlumeSim/text/userText.h"

namespace fuzzCheck {

// Longer than any message needs: 80 characters of the user's text, ours around it, and the
// list of control names an unknown control is told with.
constexpr std::size_t longestMessage = 1200;

[[noreturn]] inline void fail(const char* what, const std::string& input,
                              const std::string& message = "") {
    std::fprintf(stderr, "fuzz: %s\n  message: %s\n  input: %s\n", what,
                 oarlumeSim::printable(message, 400).c_str(),
                 oarlumeSim::printable(input, 400).c_str());
    std::abort();
}

inline void message(const std::string& text, const std::string& input) {
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && byte != '\n') || byte >= 0x7f)
            fail("a raw byte in a message", input, text);
    }
    if (text.size() > longestMessage) fail("a message past its bound", input, text);
}

}  // namespace fuzzCheck
