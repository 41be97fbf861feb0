// The character rules of an ini line as the Windows profile reader applies them: what a blank
// is, what ends a line, which quotes a value may wear, how names fold case. Takes one character
// (a byte, or a UTF-16 unit); gives the answer. The plug-in's reader (iniReader.cpp) and
// oarlume-sim's line classifier both take them from here, so the two cannot drift apart.
#pragma once

// What names and values lose at their ends; ^Z is the DOS end-of-file mark.
constexpr bool isIniBlank(unsigned c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == 0x1a;
}

constexpr bool isIniLineEnd(unsigned c) { return c == '\n' || c == '\r'; }

// One pair of these around a value is dropped when both ends wear the same one.
constexpr bool isIniQuote(unsigned c) { return c == '"' || c == '\''; }

// Names match ignoring the case of ASCII letters only: other bytes stay as they are.
constexpr unsigned lowerAscii(unsigned c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }
