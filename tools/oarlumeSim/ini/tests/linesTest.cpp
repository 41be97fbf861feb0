// The tools' ini line classifier: a table of lines and what they are to the reader, how a text
// splits into lines, and when two names are one. Takes lines.h; gives gtest cases.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/oarlumeSim/ini/lines.h"
#include "tools/oarlumeSim/text/userText.h"

namespace {

using oarlumeSim::IniLine;
using Kind = IniLine::Kind;
using namespace std::string_literals;

struct LineCase {
    std::string text;  // one line, without its line end
    Kind kind;
    std::string name = "";        // as written, outer blanks dropped
    std::string readerName = "";  // as the reader compares it
    std::string value = "";
    std::string beforeValue = "";  // the text up to where the value stands (key lines)
    bool quoted = false;
};

TEST(IniLines, eachLineIsWhatTheReaderMakesOfIt) {
    const std::vector<LineCase> cases = {
        {"", Kind::blank},
        // Every blank of the reader's, and nothing else.
        {" \t\v\f\x1a", Kind::blank},
        {" \0 "s, Kind::key, "\0"s, "", "", " \0"s},
        {"\x1c", Kind::key, "\x1c", "\x1c", "", "\x1c"},
        {"; DISABLE_WRECKED_BOAT_SINKING=1", Kind::comment},
        {" \t# a note", Kind::comment},
        {"[MEDIUM]", Kind::section, "MEDIUM", "MEDIUM"},
        {"  [ medium ]  ; fast pace", Kind::section, "medium", "medium"},
        // Named up to the last ']', and blanks after '[' are no part of the name.
        {"[MEDIUM ]]", Kind::section, "MEDIUM ]", "MEDIUM ]"},
        {"[GENERAL]\0"s, Kind::section, "GENERAL", "GENERAL"},
        {"[VERY_FAST\0junk]"s, Kind::section, "VERY_FAST\0junk"s, "VERY_FAST"},
        {"[]", Kind::section, "", ""},
        // No ']' after the '[': a key, which no setting is named after.
        {"[MEDIUM", Kind::key, "[MEDIUM", "[MEDIUM", "", "[MEDIUM"},
        {"]MEDIUM[", Kind::key, "]MEDIUM[", "]MEDIUM[", "", "]MEDIUM["},
        {"STAMINA_DRAIN=1500", Kind::key, "STAMINA_DRAIN", "STAMINA_DRAIN", "1500",
         "STAMINA_DRAIN="},
        {"\tStamina_Drain \t=  1500\t\x1a", Kind::key, "Stamina_Drain", "Stamina_Drain", "1500",
         "\tStamina_Drain \t=  "},
        {"K=1500 ; per stroke", Kind::key, "K", "K", "1500 ; per stroke", "K="},
        {"K=a=b", Kind::key, "K", "K", "a=b", "K="},
        {"=5", Kind::key, "", "", "5", "="},
        // One pair of matching outer quotes goes, after the blanks.
        {"K = \"800\" ", Kind::key, "K", "K", "800", "K = \"", true},
        {"K='7'", Kind::key, "K", "K", "7", "K='", true},
        {"K=\"\"", Kind::key, "K", "K", "", "K=\"", true},
        {"K=\"5'", Kind::key, "K", "K", "\"5'", "K="},
        {"K=\"", Kind::key, "K", "K", "\"", "K="},
        {"K=\"5\" x", Kind::key, "K", "K", "\"5\" x", "K="},
        // Nothing after the '=': the value stands right after it; no '=': after the name.
        {"K=   ", Kind::key, "K", "K", "", "K="},
        {"K  \t", Kind::key, "K", "K", "", "K"},
        // A NUL ends a name for the reader; the tools keep the rest to show it.
        {"TURNING_FORCE_LEFT\0junk=111"s, Kind::key, "TURNING_FORCE_LEFT\0junk"s,
         "TURNING_FORCE_LEFT", "111", "TURNING_FORCE_LEFT\0junk="s},
        {"K=222\0333"s, Kind::key, "K", "K", "222\0333"s, "K="},
        {"\x80K=1", Kind::key, "\x80K", "\x80K", "1", "\x80K="},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(oarlumeSim::printable(c.text));
        const std::vector<IniLine> lines = oarlumeSim::iniLines(c.text);
        ASSERT_EQ(lines.size(), 1u);
        const IniLine& line = lines[0];
        EXPECT_EQ(line.kind, c.kind);
        EXPECT_EQ(line.begin, 0u);
        EXPECT_EQ(line.end, c.text.size());
        const std::string_view name = oarlumeSim::spanText(c.text, line.name);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(oarlumeSim::readerName(name), c.readerName);
        if (c.kind != Kind::key) continue;
        EXPECT_EQ(oarlumeSim::spanText(c.text, line.value), c.value);
        EXPECT_EQ(c.text.substr(0, line.value.at), c.beforeValue);
        EXPECT_EQ(line.equals, c.text.find('=') != std::string::npos);
        EXPECT_EQ(line.quoted, c.quoted);
    }
}

TEST(IniLines, splitAtEachLineEndCountingCrLfOnce) {
    struct SplitCase {
        std::string text;
        std::vector<std::string> lines;
    };
    const std::vector<SplitCase> cases = {
        {"", {""}},
        {"a", {"a"}},
        {"a\n", {"a", ""}},
        {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        {"\n\r", {"", "", ""}},
        {"\r\r\n", {"", "", ""}},
        // A UTF-8 mark is no part of the first line; one further on is.
        {"\xEF\xBB\xBF[M]\n\xEF\xBB\xBFK=1", {"[M]", "\xEF\xBB\xBFK=1"}},
        {"\xEF\xBB[M]", {"\xEF\xBB[M]"}},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(oarlumeSim::printable(c.text));
        std::vector<std::string> got;
        for (const IniLine& line : oarlumeSim::iniLines(c.text))
            got.push_back(c.text.substr(line.begin, line.end - line.begin));
        EXPECT_EQ(got, c.lines);
    }
}

TEST(IniLines, namesAreOneIgnoringTheCaseOfAsciiLettersOnly) {
    struct NameCase {
        std::string a, b;
        bool same;
    };
    const std::vector<NameCase> cases = {
        {"MEDIUM", "medium", true},
        {"Turning_Force_Left", "TURNING_FORCE_LEFT", true},
        {"", "", true},
        {"MEDIUM", "MEDIUM ", false},
        {"MEDIUM", "MEDIU", false},
        // Pairs one bit apart that are no letters, and letters beyond ASCII.
        {"[", "{", false},
        {"@", "`", false},
        {"_", "\x7f", false},
        {"\xc4", "\xe4", false},
        {"A\0"s, "a\0"s, true},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.a + " / " + c.b);
        EXPECT_EQ(oarlumeSim::sameName(c.a, c.b), c.same);
        EXPECT_EQ(oarlumeSim::foldedName(c.a) == oarlumeSim::foldedName(c.b), c.same);
    }
}

TEST(IniLines, readerTextDecodesUtf16AsTheReaderDoes) {
    struct TextCase {
        const char* name;
        std::string bytes;
        std::string text;
    };
    const std::vector<TextCase> cases = {
        {"bytes stay", "[M]\nK=1\xc3\xa9", "[M]\nK=1\xc3\xa9"},
        {"a UTF-8 mark stays for the lines to skip", "\xEF\xBB\xBFK=1", "\xEF\xBB\xBFK=1"},
        {"little-endian", "\xff\xfeK\0=\0001\0\xe9\0"s, "K=1\x80"},
        {"big-endian", "\xfe\xff\0K\0=\0001\x20\xac"s, "K=1\x80"},
        {"a mark alone", "\xff\xfe", ""},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(oarlumeSim::readerText(c.bytes), c.text);
    }
}

}  // namespace
