// Text a user wrote, made safe to print: letters of any script as they are, control bytes,
// invalid UTF-8 and characters that reorder or hide text as escapes, long text cut short. Every
// message that repeats a file name, a word or a line goes through it.
#pragma once
#include <string>
#include <string_view>

namespace oarlumeSim {

// How much of a user's text a message repeats, in characters.
constexpr std::size_t quotedLimit = 80;
// How much of a path: as much as most Windows programs take (MAX_PATH), so that a game's folder
// (C:\Program Files (x86)\Steam\steamapps\common\...) is named whole.
constexpr std::size_t pathLimit = 260;

// The text with valid UTF-8 kept as it is, a backslash doubled and escapes for the rest: C0
// controls and DEL as bytes (\0, \t, \n, \r, \x1b, \x7f), a byte that is no part of valid
// UTF-8 (overlong forms and surrogates included) as \xc3, and C1 controls and the format
// characters that could reorder, hide or break a line (bidirectional overrides and isolates,
// zero-width ones, the byte-order mark) as \u{202E}. Cut after limit characters of the original
// with "...", never inside one; an invalid byte counts as one character.
std::string printable(std::string_view text, std::size_t limit = quotedLimit);

// printable(text) between single quotes: 'INPUT_JMUP'.
std::string quotedText(std::string_view text, std::size_t limit = quotedLimit);

// A file's path as printable() shows it, but cut only past pathLimit and, where '\' separates
// folders (Windows), with '\' single, so the name reads as the user typed it (no name there
// may hold a control).
std::string printablePath(std::string_view path, std::size_t limit = pathLimit);
std::string quotedPath(std::string_view path, std::size_t limit = pathLimit);

}  // namespace oarlumeSim
