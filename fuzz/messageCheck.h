// What the fuzz targets ask of every message the tools print: valid UTF-8 with no control but
// our own line breaks and nothing that reorders or hides text, and a bounded length. Fails the
// run with the message and the input as escapes.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/oarlumeSim/text/tests/terminalSafe.h"
#include "tools/oarlumeSim/text/userText.h"

namespace fuzzCheck {

// Longer than any message needs, in characters: 80 characters of the user's text, ours around
// it, and the list of control names an unknown control is told with.
constexpr std::size_t longestMessage = 1200;

[[noreturn]] inline void fail(const char* what, const std::string& input,
                              const std::string& message = "") {
    std::fprintf(stderr, "fuzz: %s\n  message: %s\n  input: %s\n", what,
                 oarlumeSim::printable(message, 400).c_str(),
                 oarlumeSim::printable(input, 400).c_str());
    std::abort();
}

inline void message(const std::string& text, const std::string& input) {
    if (terminalSafe::firstUnsafe(text)) fail("a control or invalid byte in a message", input, text);
    std::size_t characters = 0;  // valid UTF-8 by now: every byte but a continuation starts one
    for (char c : text) characters += (static_cast<unsigned char>(c) & 0xc0) != 0x80;
    if (characters > longestMessage) fail("a message past its bound", input, text);
}

}  // namespace fuzzCheck
