// printable(): letters of every script as letters; controls, invalid UTF-8 and the characters
// that reorder or hide text as escapes; the cut after 80 characters, never inside one.
#include <gtest/gtest.h>

#include <string>

#include "tools/oarlumeSim/text/tests/terminalSafe.h"
#include "tools/oarlumeSim/text/userText.h"

namespace {

using oarlumeSim::printable;

// Each case pairs raw bytes with the exact form printable() must give, then judges that output
// with terminalSafe, a check written apart from printable().
TEST(Printable, ShowsLettersAndEscapesTheRest) {
    struct Case {
        const char* what;
        std::string text, shown;
    };
    // The case with an embedded NUL passes an explicit length of 11, since a plain literal would
    // end the std::string at the \0.
    const Case cases[] = {
        {"ASCII", "INPUT_JMUP = 1.5 (x86)", "INPUT_JMUP = 1.5 (x86)"},
        {"a backslash", "a\\b", "a\\\\b"},
        {"Latin", "J\xc3\xb6rg \xc3\x9c", "J\xc3\xb6rg \xc3\x9c"},
        {"Cyrillic", "\xd0\x98\xd0\xb3\xd1\x80\xd1\x8b", "\xd0\x98\xd0\xb3\xd1\x80\xd1\x8b"},
        {"CJK", "\xe6\x97\xa5\xe6\x9c\xac", "\xe6\x97\xa5\xe6\x9c\xac"},
        {"fullwidth digits", "\xef\xbc\x8b\xef\xbc\x91", "\xef\xbc\x8b\xef\xbc\x91"},
        {"an emoji", "boat \xf0\x9f\x9a\xa3", "boat \xf0\x9f\x9a\xa3"},
        {"C0 controls and DEL", std::string("a\0b\t\n\r\x1b[2J\x7f", 11),
         "a\\0b\\t\\n\\r\\x1b[2J\\x7f"},
        {"a C1 control (NEL)", "a\xc2\x85z", "a\\u{0085}z"},
        {"a Latin-1 byte", "J\xf6rg", "J\\xf6rg"},
        {"a lone continuation byte", "a\x80z", "a\\x80z"},
        {"a sequence cut short", "\xe6\x97", "\\xe6\\x97"},
        {"a cut sequence before a letter", "\xe6\x97Z", "\\xe6\\x97Z"},
        {"overlong '/'", "\xc0\xaf", "\\xc0\\xaf"},
        {"overlong NUL in three bytes", "\xe0\x80\x80", "\\xe0\\x80\\x80"},
        {"overlong in four bytes", "\xf0\x8f\xbf\xbf", "\\xf0\\x8f\\xbf\\xbf"},
        {"a surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
        {"past U+10FFFF", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
        {"bytes no UTF-8 has", "\xfe\xff", "\\xfe\\xff"},
        {"a right-to-left override", "abc\xe2\x80\xaegpj.exe", "abc\\u{202E}gpj.exe"},
        {"an isolate and its end", "\xe2\x81\xa6x\xe2\x81\xa9", "\\u{2066}x\\u{2069}"},
        {"zero-width space and joiner", "a\xe2\x80\x8b\xe2\x80\x8d", "a\\u{200B}\\u{200D}"},
        {"a byte-order mark", "\xef\xbb\xbfkey", "\\u{FEFF}key"},
        {"a line separator", "a\xe2\x80\xa8z", "a\\u{2028}z"},
        {"a tag character", "a\xf3\xa0\x80\x81", "a\\u{E0001}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(printable(c.text), c.shown);
        // Whatever the input, printable()'s output must pass firstUnsafe.
        EXPECT_EQ(terminalSafe::firstUnsafe(printable(c.text)), std::nullopt);
        // What needed an escape is what the check of every message refuses raw.
        const bool escaped = c.shown != c.text && c.text.find('\\') == std::string::npos;
        // A backslash is doubled without being unsafe, so "a\\b" differs from its output yet
        // firstUnsafe finds nothing; excluding inputs with a backslash keeps "escaped" true only
        // for text the check must refuse raw.
        EXPECT_EQ(terminalSafe::firstUnsafe(c.text).has_value(), escaped);
    }
}

TEST(Printable, CutsAfterItsLimitOfCharactersNeverInsideOne) {
    const std::string nihon = "\xe6\x97\xa5";  // 3 bytes, one character
    std::string eighty, ninety;
    // 80 copies make 240 bytes but 80 characters, so the limit counts characters, not bytes.
    for (int i = 0; i < 80; ++i) eighty += nihon;
    ninety = eighty;
    for (int i = 0; i < 10; ++i) ninety += nihon;
    EXPECT_EQ(printable(eighty), eighty) << "80 characters are shown whole";
    // Ten more characters pass the default limit of 80, so the output is the first 80 whole, then
    // "...".
    EXPECT_EQ(printable(ninety), eighty + "...");
    // An escape or an invalid byte is one character of the original.
    EXPECT_EQ(printable("ab\xe2\x80\xae" "cd", 3), "ab\\u{202E}...");
    // With limit 2, each invalid \xff counts as one character: two escapes, then "..." because a
    // third byte remains.
    EXPECT_EQ(printable("\xff\xff\xff", 2), "\\xff\\xff...");
    // Limit 2 keeps "J" and the two-byte ö whole; "rg" remains, so "..." follows.
    EXPECT_EQ(printable("J\xc3\xb6rg", 2), "J\xc3\xb6...");
}

TEST(Printable, PathsAreNamedWholeWithTheirSeparators) {
#ifdef _WIN32
    // Under _WIN32 a backslash separates folders and stays single.
    EXPECT_EQ(oarlumeSim::quotedPath("C:\\Games\\J\xc3\xb6rg"), "'C:\\Games\\J\xc3\xb6rg'");
#else
    // Elsewhere a backslash in a path is doubled, as printable() does.
    EXPECT_EQ(oarlumeSim::quotedPath("my\\J\xc3\xb6rg"), "'my\\\\J\xc3\xb6rg'");
#endif
    // Under either rule, a control byte in a path is still escaped.
    EXPECT_EQ(oarlumeSim::quotedPath("a\x1b" "b"), "'a\\x1bb'");
    const std::string steam = "/home/J\xc3\xb6rg \xc3\x9c/.steam/steam/steamapps/common/"
                              "Red Dead Redemption 2/Oarlume.ini.bak";
    EXPECT_EQ(oarlumeSim::printablePath(steam), steam);
    // 300 bytes pass pathLimit of 260, so the cut falls after 260 with "...".
    EXPECT_EQ(oarlumeSim::printablePath(std::string(300, 'a')), std::string(260, 'a') + "...");
}

}  // namespace
