// Tests of the Linux ini reader against what the Windows profile reader answers (each expected
// value below was observed from GetPrivateProfileIntA under wine 8.0 on the same bytes).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "platform/iniReader.h"
#include "settings/rowingSettings.h"

using namespace std::string_literals;

namespace {

// Seven, not 0, so that a missing key and a value that reads as 0 give different results.
constexpr int32_t fallback = 7;  // not 0, so that "missing" and "reads as 0" differ

// Section and key default to "S" and "K". `expected` is unsigned because a read value wraps modulo
// 2^32; for example "-1" reads as 4294967295.
struct IniCase {
    const char* name;
    std::string text;
    uint32_t expected;
    const char* section = "S";
    const char* key = "K";
};

// The result starts with FF FE for little-endian or FE FF for big-endian. Each ASCII byte then
// gets a zero byte after it (little) or before it (big), so "K" becomes "K\0" or "\0K".
std::string utf16(const std::string& ascii, bool little) {
    std::string out = little ? "\xff\xfe" : "\xfe\xff";
    for (char c : ascii) {
        out += little ? c : '\0';
        out += little ? '\0' : c;
    }
    return out;
}

// A line of 100000 bytes spans many of the file reader's chunks.
const std::string hugeLine(100000, 'x');
// The byte values 0 to 255 repeated four times in order, so the junk contains NUL, CR, LF, '[',
// ']', ';' and '=' many times.
const std::string junk = [] {
    std::string bytes;
    for (int i = 0; i < 1024; ++i) bytes += static_cast<char>(i & 0xff);
    return bytes;
}();

// Every case runs through both the text reader and the file reader. Worked wraps: "-0x10" gives
// 2^32 - 16 = 4294967280, "0x123456789" keeps its low 32 bits 0x23456789 = 591751049, and
// "-2147483649" gives 2^32 - 2147483649 = 2147483647.
const IniCase iniCases[] = {
    // Finding the key.
    {"plain", "[S]\nK=5\n", 5},
    {"missingKey", "[S]\nX=5\n", fallback},
    {"missingSection", "[T]\nK=5\n", fallback},
    {"emptyText", "", fallback},
    {"namesIgnoreCase", "[s]\nk=5\n", 5},
    {"blanksAroundEverything", "  [S]  \n \t K \t = \t 5 \t \n", 5},
    {"blanksInsideBrackets", "[ \tS ]\nK=5\n", 5},
    {"verticalTabFormFeedAndCtrlZAreBlanks", "[\vS\x1a]\n\vK\x1a=\f5\f\n", 5},
    {"nbspIsNotBlank", "[S]\nK\xa0=5\n", fallback},
    {"innerBlanksCount", "[S]\nK K=5\n", fallback},
    {"textAfterHeader", "[S] ; note\nK=5\n", 5},
    {"headerEndsAtLastBracket", "[S]]\nK=5\n", fallback},
    {"headerEndsAtLastBracketNamed", "[S]junk]x\nK=5\n", 5, "S]junk"},
    {"bracketWithoutCloseIsAKey", "[S]\n[K=5\n", 5, "S", "[K"},
    {"unclosedHeaderStartsNoSection", "[S\nK=5\n", fallback},
    {"keyBeforeAnySection", "K=5\n[S]\nK=6\n", 6},
    {"commentLine", "[S]\n;K=9\n  ; K=8\nK=5\n", 5},
    {"commentedHeader", "[T]\n;[S]\nK=9\n[S]\nK=5\n", 5},
    {"crlf", "[S]\r\nK=5\r\n", 5},
    {"crOnly", "[S]\r\r\rK=5\r", 5},
    {"noFinalNewline", "[S]\nK=5", 5},
    {"firstKeyWins", "[S]\nK=5\nK=6\n", 5},
    {"keyWithoutEqualsWins", "[S]\nK\nK=6\n", fallback},
    {"emptyValueWins", "[S]\nK=\nK=6\n", fallback},
    {"onlyFirstSectionSearched", "[S]\nX=5\n[S]\nK=6\n", fallback},
    {"firstSectionWins", "[S]\nK=5\n[s]\nK=6\n", 5},
    {"emptyFirstSectionStillWins", "[S]\n[T]\n[S]\nK=6\n", fallback},
    {"laterSection", "[S]\nX=1\n[T]\nK=2\n", 2, "T"},
    {"queryNamesTrimmed", "[S]\nK=5\n", 5, " S\t", " K "},
    {"blankQueryKeyFindsEmptyName", "[S]\nK=6\n=5\n", 5, "S", " "},
    {"blankQuerySectionIsTextBeforeHeaders", "K=5\n[S]\nK=6\n", 5, " "},
    {"blankQuerySectionNeverReachesEmptyHeader", "[]\nK=5\n", fallback, " "},
    // Reading the number.
    {"plus", "[S]\nK=+5\n", 5},
    {"minusZero", "[S]\nK= -0\n", 0},
    {"minusOne", "[S]\nK=-1\n", 4294967295u},
    {"trailingText", "[S]\nK=12abc\n", 12},
    {"trailingComment", "[S]\nK=5 ; note\n", 5},
    {"secondEquals", "[S]\nK=5=6\n", 5},
    {"valueStartsWithEquals", "[S]\nK==5\n", 0},
    {"notANumber", "[S]\nK=abc\n", 0},
    {"signOnly", "[S]\nK=-\n", 0},
    {"blankAfterSign", "[S]\nK=- 5\n", 0},
    {"twoSigns", "[S]\nK=--5\n", 0},
    {"leadingZero", "[S]\nK=010\n", 10},
    {"hex", "[S]\nK=0x10\n", 16},
    {"hexUpperDigits", "[S]\nK=0xFF\n", 255},
    {"hexWraps", "[S]\nK=0x123456789\n", 591751049},
    {"hexNeedsLowerX", "[S]\nK=0X10\n", 0},
    {"negativeHex", "[S]\nK=-0x10\n", 4294967280u},
    {"octal", "[S]\nK=0o17\n", 15},
    {"binary", "[S]\nK=0b101\n", 5},
    {"binaryStopsAtTwo", "[S]\nK=0b2\n", 0},
    {"zeroXAlone", "[S]\nK=0x\n", 0},
    {"controlCharsBeforeNumber", "[S]\nK=\x01-5\n", 4294967291u},
    {"tabs", "[S]\nK\t=\t5\t\n", 5},
    {"wrapAt2Pow32", "[S]\nK=4294967296\n", 0},
    {"wrapPast2Pow32", "[S]\nK=4294967297\n", 1},
    {"wrapNegative", "[S]\nK=-4294967297\n", 4294967295u},
    {"wrapBelowIntMin", "[S]\nK=-2147483649\n", 2147483647},
    // Only 29 characters of a value count: 12345678901234567890123456789 mod 2^32.
    {"fortyDigits", "[S]\nK=1234567890123456789012345678901234567890\n", 1849262357},
    {"thirtyDigits", "[S]\nK=123456789012345678901234567891\n", 1849262357},
    {"windowCutsHexMark", "[S]\nK=" + std::string(28, '\x01') + "0x5\n", 0},
    // Quotes.
    {"doubleQuoted", "[S]\nK=\"5\"\n", 5},
    {"singleQuoted", "[S]\nK='5'\n", 5},
    {"quotedHex", "[S]\nK=\"0x10\"\n", 16},
    {"quotedBlankThenNumber", "[S]\nK=\" 5\"\n", 5},
    {"quoteThenBlanks", "[S]\nK=\"5\"  \n", 5},
    {"blanksThenQuoted", "[S]\nK= \t\"5\"\n", 5},
    {"unclosedQuote", "[S]\nK=\"5\n", 0},
    {"mixedQuotes", "[S]\nK=\"5'\n", 0},
    {"emptyQuotes", "[S]\nK=\"\"\n", fallback},
    {"emptySingleQuotes", "[S]\nK=''\n", fallback},
    {"loneQuote", "[S]\nK=\"\n", 0},
    {"threeQuotes", "[S]\nK=\"\"\"\n", 0},
    {"quotedThirtyOnesWrap", "[S]\nK=\"" + std::string(35, '1') + "\"\n", 1729917383},
    // Between quotes exactly 30 long: the reader drops the closing quote it never copied,
    // that is the last digit it did.
    {"quotedWindowPlusOne", "[S]\nK=\"" + std::string(27, '\x01') + "12\"\n", 1},
    {"quotedWindowPlusTwo", "[S]\nK=\"" + std::string(28, '\x01') + "12\"\n", 1},
    // NUL bytes end a name or a value after its blanks are trimmed.
    {"nulEndsKey", "[S]\nK\0junk=5\n"s, 5},
    {"nulAfterBlankKeepsBlank", "[S]\nK \0junk=5\n"s, fallback},
    {"nulEndsValue", "[S]\nK=5\0" "9\n"s, 5},
    {"nulStartsValue", "[S]\nK=\0" "9\n"s, fallback},
    {"nulEndsSection", "[S\0junk]\nK=5\n"s, 5},
    {"nulAfterSectionBlank", "[S \0junk]\nK=5\n"s, fallback},
    {"nulBeforeSectionBlank", "[S\0 ]\nK=5\n"s, 5},
    {"nulBeforeClosingQuote", "[S]\nK=\"5\0\"\n"s, 0},
    {"nulAfterClosingQuote", "[S]\nK=\"5\"\0x\n"s, 5},
    {"nulAfterQuoteAndBlank", "[S]\nK=\"5\" \0x\n"s, 0},
    // Encodings.
    {"utf8Bom", "\xef\xbb\xbf[S]\nK=5\n", 5},
    {"utf8BomOnly", "\xef\xbb\xbf", fallback},
    {"bomTwice", "\xef\xbb\xbf\xef\xbb\xbf[S]\nK=5\n", fallback},
    {"bomInsideText", "[S]\n\xef\xbb\xbfK=5\n", fallback},
    {"halfBom", "\xef\xbb", fallback},
    {"utf16Le", utf16("[S]\r\nK=5\r\n", true), 5},
    {"utf16Be", utf16("[S]\r\nK=5\r\n", false), 5},
    {"utf16WithoutBom", utf16("[S]\r\nK=5\r\n", true).substr(2), fallback},
    {"utf16UnitsBeyondAscii", "\xff\xfe[\0S\0]\0\n\0K\0=\0" "5\0\x35\x0a"s, 5},
    {"utf16NulInKey", utf16("[S]\nK", true) + "\0\0"s + utf16("x=5\n", true).substr(2), 5},
    // Wine pairs an odd last byte with whatever follows it in memory, mostly a zero (57 here).
    {"utf16OddLastByte", utf16("[S]\nK=5", true) + "7", 57},
    {"utf16BomOnly", "\xff\xfe", fallback},
    {"utf8WithoutBomStaysBytes", "[S]\nK\xc3=5\n", fallback},
    // Junk and size.
    {"binaryJunkBeforeSection", junk + "\n[S]\nK=5\n", 5},
    {"binaryJunkInSection", "[S]\n" + junk + "\nK=5\n", 5},
    {"hugeLineBeforeKey", "[S]\n" + hugeLine + "\nK=5\n", 5},
    {"hugeValueAfterNumber", "[S]\nK=5" + hugeLine + "\n", 5},
    {"hugeKeyName", "[S]\nK" + hugeLine + "=6\nK=5\n", 5},
    {"hugeSectionName", "[S" + hugeLine + "]\nK=6\n[S]\nK=5\n", 5},
};

// gtest calls this PrintTo when it prints a failing case, so the case name is shown rather than
// the raw bytes of the struct.
void PrintTo(const IniCase& c, std::ostream* out) { *out << c.name; }

class IniReader : public testing::TestWithParam<IniCase> {};

TEST_P(IniReader, textReadsLikeWindows) {
    const IniCase& c = GetParam();
    // The text goes in with an explicit size, so NUL bytes inside it reach the reader rather than
    // ending the string.
    EXPECT_EQ(iniTextInt(c.text.data(), c.text.size(), c.section, c.key, fallback), c.expected);
}

// The file reader streams the file in chunks of its own; the huge cases span many of them.
TEST_P(IniReader, fileReadsLikeText) {
    const IniCase& c = GetParam();
    // The process id and the case name make the file name unique, so cases and parallel runs do
    // not overwrite one another's files.
    std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("oarlumeIni" + std::to_string(getpid()) + "_" + c.name + ".ini");
    // Binary mode writes CR, NUL and BOM bytes unchanged. The temporary stream is flushed and
    // closed at the end of the statement, before the read.
    std::ofstream(path, std::ios::binary).write(c.text.data(), c.text.size());
    EXPECT_EQ(iniFileInt(path.c_str(), c.section, c.key, fallback), c.expected);
    std::filesystem::remove(path);
}

// The case names become the test names, so they have to stay unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, IniReader, testing::ValuesIn(iniCases),
                         [](const testing::TestParamInfo<IniCase>& info) {
                             return std::string(info.param.name);
                         });

// A missing file, a directory, an empty path and a 5000-character path all give the fallback. The
// fallback -3 comes back as 4294967293, unsigned like any read value.
TEST(IniFile, missingOrUnreadableFileGivesFallback) {
    EXPECT_EQ(iniFileInt("/nonexistent/oarlume/Oarlume.ini", "S", "K", fallback), 7u);
    EXPECT_EQ(iniFileInt("/tmp", "S", "K", fallback), 7u);  // a directory
    EXPECT_EQ(iniFileInt("", "S", "K", -3), static_cast<uint32_t>(-3));
    EXPECT_EQ(iniFileInt(std::string(5000, 'a').c_str(), "S", "K", fallback), 7u);
}

// A backslash before the file name must work as a path separator: the file written through dir /
// "Oarlume.ini" is found through the backslash form.
TEST(IniFile, backslashIsASeparator) {
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("oarlumeIniDir" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "Oarlume.ini") << "[S]\nK=5\n";
    std::string windowsPath = dir.string() + "\\Oarlume.ini";
    EXPECT_EQ(iniFileInt(windowsPath.c_str(), "S", "K", fallback), 5u);
    std::filesystem::remove_all(dir);
}

// A null pointer with size 0 reads as empty text, so only the fallback can come back.
TEST(IniText, nullTextIsEmpty) {
    EXPECT_EQ(iniTextInt(nullptr, 0, "S", "K", fallback), 7u);
}

// An empty name asks the Windows reader for a list of names instead; nothing here does that,
// so it is simply missing.
TEST(IniText, emptyQueryNameGivesFallback) {
    // The text has a K before any section and an entry with an empty name in [S], yet an empty or
    // null section or key still gives the fallback.
    const std::string text = "K=5\n[S]\n=6\n";
    EXPECT_EQ(iniTextInt(text.data(), text.size(), "", "K", fallback), 7u);
    EXPECT_EQ(iniTextInt(text.data(), text.size(), "S", "", fallback), 7u);
    EXPECT_EQ(iniTextInt(text.data(), text.size(), nullptr, "K", fallback), 7u);
    EXPECT_EQ(iniTextInt(text.data(), text.size(), "S", nullptr, fallback), 7u);
}

// The path comes from this source file, so finding the fixtures does not depend on the working
// directory.
const std::filesystem::path fixtureDir =
    std::filesystem::path(__FILE__).parent_path() / "fixtures" / "ini";

std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file as raw bytes, so the text reader sees exactly what the file reader
    // streams.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every fixture, damaged ones included, under every query the plug-in makes: the streaming
// file reader (4 KB chunks) answers as the reader over the whole text does. Under the asan
// preset this is also the proof that no fixture makes either read out of bounds.
TEST(IniFixtures, fileAndTextReadersAgreeOnEveryFixture) {
    // Only .ini files count. The final check of at least 20 fixtures keeps a wrong or empty
    // directory from passing with nothing compared.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(fixtureDir)) {
        if (entry.path().extension() != ".ini") continue;
        ++files;
        const std::string text = fileBytes(entry.path());
        for (const SettingRow& row : settingRows)
            EXPECT_EQ(iniFileInt(entry.path().c_str(), row.section, row.key, fallback),
                      iniTextInt(text.data(), text.size(), row.section, row.key, fallback))
                << entry.path().filename() << " [" << row.section << "] " << row.key;
    }
    EXPECT_GE(files, 20);
}

// What players type, as GetPrivateProfileIntA under wine read playerEdits.ini.
TEST(IniFixtures, playerEditsReadLikeWindows) {
    struct Expected {
        const char* section;
        const char* key;
        uint32_t value;
    };
    // The trailing comments give the text typed for each key. For example, "-250" reads as 2^32 -
    // 250 = 4294967046, and 99999999999 minus 23 * 2^32 leaves 1215752191.
    const Expected table[] = {
        {"TURNING_ROWING_BACKWARDS", "TURNING_FORCE_LEFT", 1},          // 1.5
        {"TURNING_ROWING_BACKWARDS", "TURNING_FORCE_LEFT_MIDDLE", 1},   // 1,500
        {"TURNING_ROWING_BACKWARDS", "TURNING_FORCE_RIGHT", 1},         // 1 500
        {"TURNING_ROWING_BACKWARDS", "TURNING_FORCE_RIGHT_MIDDLE", 1},  // 1e3
        {"VERY_FAST", "STAMINA_DRAIN", 0},                              // 0X10
        {"VERY_FAST", "GOING_STRAIGHT_FORCE_FORWARD", 4294967046u},     // -250
        {"VERY_FAST", "TURNING_FORCE_FORWARD", 2147483648u},
        {"VERY_FAST", "TURNING_FORCE_LEFT_RIGHT", 1215752191},  // 99999999999 wrapped
        {"VERY_FAST", "TURNING_FORCE_LEFT_RIGHT_MIDDLE", 0},    // typographic quotes
        {"MEDIUM", "STAMINA_DRAIN", 1500},  // after three lines with names that only look right
        {"MEDIUM", "GOING_STRAIGHT_FORCE_FORWARD", 1500},        // 1500;note
        {"MEDIUM", "TURNING_FORCE_FORWARD", 0},                  // == 1500
        {"MEDIUM", "TURNING_FORCE_LEFT_RIGHT", 0},               // full-width digits
        {"MEDIUM", "TURNING_FORCE_LEFT_RIGHT_MIDDLE", 750},      // tabs and blanks
        {"TURNING_NOT_ROWING_FORWARD", "SLOW_SPEED_BACKWARDS_FORCE", 500},  // 0x1F4
        {"TURNING_NOT_ROWING_FORWARD", "SLOW_SPEED_TURNING_FORCE_LEFT_RIGHT", 10},  // 0010
        {"TURNING_NOT_ROWING_FORWARD", "SLOW_SPEED_TURNING_FORCE_LEFT_RIGHT_MIDDLE", 1500},
        {"TURNING_NOT_ROWING_FORWARD", "FAST_SPEED_BACKWARDS_FORCE", 0},  // + 5
        {"TURNING_NOT_ROWING_FORWARD", "FAST_SPEED_TURNING_FORCE_LEFT_RIGHT", 1500},  // '1500 '
        {"TURNING_NOT_ROWING_FORWARD", "FAST_SPEED_TURNING_FORCE_LEFT_RIGHT_MIDDLE", 0},
        {"GENERAL", "DISABLE_WRECKED_BOAT_SINKING", 0},  // true, after a "[GENERAL" line
    };
    const std::filesystem::path path = fixtureDir / "playerEdits.ini";
    for (const Expected& e : table)
        EXPECT_EQ(iniFileInt(path.c_str(), e.section, e.key, fallback), e.value)
            << "[" << e.section << "] " << e.key;
}

}  // namespace
