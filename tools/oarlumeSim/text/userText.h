// Text a user wrote, made safe to print: control bytes, NUL and non-ASCII shown as escapes,
// long text cut short. Every message that repeats a file name, a word or a line goes through it.
#pragma once
#include <string>
#include <string_view>

namespace oarlumeSim {

// How much of a user's text a message repeats.
constexpr std::size_t quotedLimit = 80;

// The text with every byte outside printable ASCII as an escape (\0, \t, \n, \r, \x1b, \xc3)
// and a backslash doubled, cut after limit characters of the original with "...".
std::string printable(std::string_view text, std::size_t limit = quotedLimit);

// printable(text) between single quotes: 'INPUT_JMUP'.
std::string quotedText(std::string_view text, std::size_t limit = quotedLimit);

}  // namespace oarlumeSim
