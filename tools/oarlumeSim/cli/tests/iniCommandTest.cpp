// Tests of `oarlume-sim ini`: each kind of warning, its exit code, and the shipped Oarlume.ini.
// Takes runIniCommand and the settings table; gives gtest cases over small ini files on disk.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "settings/rowingSettings.h"
#include "tools/oarlumeSim/cli/cli.h"

namespace {

namespace fs = std::filesystem;

struct IniRun {
    int status;
    std::string output;
    std::string error;
};

// Prepends the command word so each test passes only what follows `ini`, then runs the CLI in this
// process with string streams. The test's own current folder is the tool's current folder, which
// DefaultFileIsOarlumeIniInTheCurrentFolder relies on.
IniRun runIni(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "ini");
    std::ostringstream out, err;
    int status = oarlumeSim::runCli(arguments, out, err);
    return {status, out.str(), err.str()};
}

// Splits on newlines and keeps only lines that start with "warning: ". A last line with no newline
// is still taken, because end falls back to the output's size; for example "a\nwarning: x" gives
// one line.
std::vector<std::string> warningLines(const std::string& output) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < output.size()) {
        size_t end = output.find('\n', start);
        if (end == std::string::npos) end = output.size();
        std::string line = output.substr(start, end - start);
        if (line.rfind("warning: ", 0) == 0) lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// The found and used columns of setting number (1-based) in the printed table.
struct TableRow {
    std::string key, found, used;
};
// Finds a row by its number right-aligned in two columns and followed by two blanks, so 1 is
// sought as "\n 1  " and 22 as "\n22  ". It then reads five blank-separated fields: number,
// section, key, found and used. A row that is not found comes back with empty strings, so the
// comparisons fail instead of crashing.
TableRow tableRow(const std::string& output, int number) {
    std::string prefix = (number < 10 ? " " : "") + std::to_string(number) + "  ";
    size_t at = output.find("\n" + prefix);
    if (at == std::string::npos) return {};
    // When the row is the last line and has no newline, find gives npos, and the huge length makes
    // substr take the rest of the output.
    std::istringstream line(output.substr(at + 1, output.find('\n', at + 1) - at - 1));
    std::string numberText, section;
    TableRow row;
    line >> numberText >> section >> row.key >> row.found >> row.used;
    return row;
}

// A complete, correct file: every key once, in its section, with the value 1500.
std::string completeIni() {
    // Sections come in the order settingRows first names them. Keys are deduplicated within a
    // section because MEDIUM rows appear twice in the table (rows 11 and 22). Tests that match
    // exact stretches such as "[MEDIUM]\nSTAMINA_DRAIN=1500\n..." depend on this order.
    std::string text;
    std::vector<std::string> sections;
    for (const SettingRow& row : settingRows)
        if (std::find(sections.begin(), sections.end(), row.section) == sections.end())
            sections.push_back(row.section);
    for (const std::string& section : sections) {
        text += "[" + section + "]\n";
        std::vector<std::string> keys;
        for (const SettingRow& row : settingRows)
            if (row.section == section &&
                std::find(keys.begin(), keys.end(), row.key) == keys.end()) {
                keys.push_back(row.key);
                // Switches get 1, so row 21 shows true; every other key gets 1500, which the
                // plug-in scales by 0.001 to 1.5.
                text += std::string(row.key) + "=" + (row.flag ? "1" : "1500") + "\n";
            }
    }
    return text;
}

// Replaces only the first match. A missing pattern records a non-fatal failure and returns the
// text unchanged, so the case still runs and reports its own mismatches.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

class IniCheck : public testing::Test {
protected:
    void SetUp() override {
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        // The pid and test name keep concurrent processes and the tests of one run from sharing a
        // folder. remove_all first clears anything an interrupted run left behind.
        folder = fs::temp_directory_path() /
                 ("oarlumeIniCheck-" + std::to_string(getpid()) + "-" + test->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Returns the path as a string, ready to be passed as an argument to runIni.
    std::string writeIni(const std::string& text, const std::string& name = "Oarlume.ini") {
        fs::path path = folder / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    fs::path folder;
};

TEST_F(IniCheck, ShippedFileHasNoWarnings) {
    fs::path shipped = fs::path(OARLUME_SOURCE_DIR) / "Oarlume.ini";
    IniRun run = runIni({shipped.string()});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(warningLines(run.output).empty()) << run.output;
    EXPECT_NE(run.output.find("\nno warnings\n"), std::string::npos) << run.output;
}

// What the table shows is what the plug-in uses: found x 0.001f in single precision, the MEDIUM
// keys twice, a negative value as its unsigned wrap.
TEST_F(IniCheck, TableShowsTheValuesThePluginUses) {
    // -1 is read as unsigned, so found shows 4294967295, its 32-bit wrap.
    std::string text = replaced(completeIni(), "TURNING_FORCE_LEFT=1500", "TURNING_FORCE_LEFT=-1");
    IniRun run = runIni({writeIni(text)});
    struct Expected {
        int number;
        const char* key;
        const char* found;
        float used;
    };
    // The expected value is computed as the plug-in does it: the unsigned count is converted to
    // float and multiplied by 0.001f. This is why 4294967295u * 0.001f rounds in single precision
    // rather than giving 4294967.295.
    for (const Expected& e : {Expected{1, "TURNING_FORCE_LEFT", "4294967295", 4294967295u * 0.001f},
                              Expected{11, "GOING_STRAIGHT_FORCE_FORWARD", "1500", 1500u * 0.001f},
                              Expected{22, "GOING_STRAIGHT_FORCE_FORWARD", "1500", 1500u * 0.001f}}) {
        SCOPED_TRACE(e.number);
        TableRow row = tableRow(run.output, e.number);
        EXPECT_EQ(row.key, e.key);
        EXPECT_EQ(row.found, e.found);
        // Printed exactly enough to give back the very float the plug-in stores.
        ASSERT_FALSE(row.used.empty()) << run.output;
        // An exact float comparison, so the printed text must round-trip to the very same float
        // and not merely be close to it.
        EXPECT_EQ(std::stof(row.used), e.used) << row.used;
    }
    EXPECT_EQ(tableRow(run.output, 21).used, "true");
}

TEST_F(IniCheck, MissingOrUnreadableFileExitsTwoWithZeros) {
    struct Case {
        const char* name;
        bool folderInstead;
        const char* reason;
    };
    for (const Case& c : {Case{"absent", false, "No such file or directory"},
                          Case{"folder", true, "Is a directory"}}) {
        SCOPED_TRACE(c.name);
        fs::path path = folder / ("Oarlume-" + std::string(c.name) + ".ini");
        // A directory at the file's path makes the open fail with "Is a directory", not "No such
        // file or directory".
        if (c.folderInstead) fs::create_directories(path);
        IniRun run = runIni({path.string()});
        EXPECT_EQ(run.status, 2);
        std::vector<std::string> warnings = warningLines(run.output);
        ASSERT_EQ(warnings.size(), 1u) << run.output;
        EXPECT_NE(warnings[0].find(c.reason), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find("the boat cannot move"), std::string::npos) << warnings[0];
        // With nothing read, the MEDIUM force shows 0 both as found and as used, and the switch in
        // row 21 is false.
        EXPECT_EQ(tableRow(run.output, 22).found, "0") << run.output;
        EXPECT_EQ(tableRow(run.output, 22).used, "0") << run.output;
        EXPECT_EQ(tableRow(run.output, 21).used, "false") << run.output;
    }
}

TEST_F(IniCheck, DefaultFileIsOarlumeIniInTheCurrentFolder) {
    // Exactly one fault is planted, so a single warning shows that the file in the current folder
    // was the one read.
    writeIni(replaced(completeIni(), "STAMINA_DRAIN=1500", "STAMINA_DRAIN=x"));
    fs::path before = fs::current_path();
    // runCli runs in this process, so changing the working folder is what sends the tool to the
    // folder's Oarlume.ini. It is restored right after, before any check, so later code never runs
    // from inside the folder TearDown removes.
    fs::current_path(folder);
    IniRun run = runIni({});
    fs::current_path(before);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(warningLines(run.output).size(), 1u) << run.output;
}

// Each fault in an otherwise complete file gives exactly one warning line and exit 1.
TEST_F(IniCheck, EachSurpriseGivesOneWarning) {
    struct Case {
        const char* name;
        std::string from, to;
        std::vector<std::string> mustSay;
    };
    // In each case the first occurrence of from in the complete file is replaced by to. mustSay
    // lists phrases that must all appear in the single warning line.
    const std::vector<Case> cases = {
        {"missing key", "TURNING_FORCE_RIGHT_MIDDLE=1500\n", "",
         {"[TURNING_ROWING_BACKWARDS] TURNING_FORCE_RIGHT_MIDDLE is missing"}},
        {"missing section", "[GENERAL]\nDISABLE_WRECKED_BOAT_SINKING=1\n", "",
         {"section [GENERAL] is missing"}},
        // Read twice by the plug-in, reported once.
        {"missing MEDIUM key", "[MEDIUM]\nSTAMINA_DRAIN=1500\nGOING_STRAIGHT_FORCE_FORWARD=1500\n",
         "[MEDIUM]\nSTAMINA_DRAIN=1500\n", {"[MEDIUM] GOING_STRAIGHT_FORCE_FORWARD is missing"}},
        {"unknown key", "[GENERAL]\n", "[GENERAL]\nDISABLE_WRECKED_BOAT_SINKNG=1\n",
         {".ini:26: unknown key DISABLE_WRECKED_BOAT_SINKNG in [GENERAL]",
          "did you mean DISABLE_WRECKED_BOAT_SINKING"}},
        {"negative force", "SLOW_SPEED_BACKWARDS_FORCE=1500", "SLOW_SPEED_BACKWARDS_FORCE=-250",
         {"SLOW_SPEED_BACKWARDS_FORCE = -250 is negative", "4294967046", "4294967"}},
        {"negative switch", "DISABLE_WRECKED_BOAT_SINKING=1", "DISABLE_WRECKED_BOAT_SINKING=-1",
         {"is negative", "switch on"}},
        {"decimal point", "FAST_SPEED_BACKWARDS_FORCE=1500", "FAST_SPEED_BACKWARDS_FORCE=1.5",
         {"= 1.5 is not a whole number", "reads 1 ", "uses 0.001"}},
        {"words", "TURNING_FORCE_LEFT_MIDDLE=1500", "TURNING_FORCE_LEFT_MIDDLE=strong",
         {"= strong is not a whole number", "reads 0 "}},
        {"no value", "TURNING_FORCE_LEFT_MIDDLE=1500", "TURNING_FORCE_LEFT_MIDDLE=",
         {"TURNING_FORCE_LEFT_MIDDLE = (nothing) has no value"}},
        {"too large", "TURNING_FORCE_LEFT_MIDDLE=1500", "TURNING_FORCE_LEFT_MIDDLE=4294967297",
         {"too large", "wraps to 1 "}},
        {"unknown section", "[GENERAL]\n", "[GENERL]\nX=1\n[GENERAL]\n",
         {"unknown section [GENERL]"}},
        // The reader takes the first of two; the second is a trap when tuning.
        {"key twice", "[VERY_FAST]\n", "[VERY_FAST]\nSTAMINA_DRAIN=1\n",
         {"STAMINA_DRAIN again in [VERY_FAST]", "uses the first one (line"}},
        // Written as 0 on purpose or not, the stroke is dead: say which and why.
        {"every force of a stroke 0", "SLOW_SPEED_BACKWARDS_FORCE=1500\n"
                                      "SLOW_SPEED_TURNING_FORCE_LEFT_RIGHT=1500\n"
                                      "SLOW_SPEED_TURNING_FORCE_LEFT_RIGHT_MIDDLE=1500",
         "SLOW_SPEED_BACKWARDS_FORCE=0\nSLOW_SPEED_TURNING_FORCE_LEFT_RIGHT=0\n"
         "SLOW_SPEED_TURNING_FORCE_LEFT_RIGHT_MIDDLE=000",
         {"the scull turns cannot move the boat", "SLOW_SPEED_TURNING_FORCE_LEFT_RIGHT_MIDDLE"}},
        {"one zero too many", "TURNING_FORCE_RIGHT=1500", "TURNING_FORCE_RIGHT=15000",
         {"TURNING_FORCE_RIGHT is used as 15", "above 10", "flings the boat"}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        // A distinct file name per case, so a message's file name tells which case produced it.
        std::string path = writeIni(replaced(completeIni(), c.from, c.to),
                                    "case" + std::to_string(i) + ".ini");
        IniRun run = runIni({path});
        EXPECT_EQ(run.status, 1) << run.output;
        std::vector<std::string> warnings = warningLines(run.output);
        ASSERT_EQ(warnings.size(), 1u) << run.output;
        for (const std::string& phrase : c.mustSay)
            EXPECT_NE(warnings[0].find(phrase), std::string::npos)
                << "missing '" << phrase << "' in: " << warnings[0];
    }
}

// Names match regardless of case and blanks, comments and quotes are what the reader makes of
// them: none of this is a surprise, so none of it warns.
TEST_F(IniCheck, WhatTheReaderAcceptsDoesNotWarn) {
    // A comment line ending in CRLF comes first, shifting every later line by one.
    std::string text = "; header\r\n" + completeIni();
    // The MEDIUM header gets padded blanks and lower case, and the key gets lower case, blanks and
    // a quoted value; the reader is expected to treat all of these as the plain form.
    text = replaced(text, "[MEDIUM]\nSTAMINA_DRAIN=1500\nGOING_STRAIGHT_FORCE_FORWARD=1500\n"
                          "TURNING_FORCE_FORWARD=1500",
                    "  [ medium ]  \nSTAMINA_DRAIN=1500\nGOING_STRAIGHT_FORCE_FORWARD=1500\n"
                    "  turning_force_forward =  \"800\" ");
    IniRun run = runIni({writeIni(text)});
    EXPECT_EQ(run.status, 0) << run.output;
    // Row 12 reads 800, so quotes and blanks were stripped and the lowercase key matched. Row 8
    // keeps 1500, so the edit touched only the MEDIUM key.
    EXPECT_EQ(tableRow(run.output, 12).found, "800") << run.output;
    EXPECT_EQ(tableRow(run.output, 8).found, "1500") << run.output;
}

TEST_F(IniCheck, CommandLine) {
    // Help goes to the output stream with status 0.
    IniRun help = runIni({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("usage: oarlume-sim ini [FILE]"), std::string::npos);
    EXPECT_NE(help.output.find("Exit status"), std::string::npos);

    // Usage mistakes go to the error stream with status 2, unlike file faults, which print
    // warnings to output.
    IniRun badOption = runIni({"--verbose"});
    EXPECT_EQ(badOption.status, 2);
    EXPECT_NE(badOption.error.find("unknown option '--verbose'"), std::string::npos)
        << badOption.error;

    IniRun twoFiles = runIni({"a.ini", "b.ini"});
    EXPECT_EQ(twoFiles.status, 2);
    EXPECT_NE(twoFiles.error.find("unexpected argument 'b.ini'"), std::string::npos)
        << twoFiles.error;

    // The file as an option reads as the positional one; naming it both ways is a mistake.
    fs::path shipped = fs::path(OARLUME_SOURCE_DIR) / "Oarlume.ini";
    // --ini naming the file works the same as giving it positionally.
    EXPECT_EQ(runIni({"--ini", shipped.string()}).status, 0);
    IniRun both = runIni({shipped.string(), "--ini", shipped.string()});
    EXPECT_EQ(both.status, 2);
    EXPECT_NE(both.error.find("name the file once"), std::string::npos) << both.error;
}

}  // namespace
