// The checks on the files a user names: what may be read and why not, and when two names are
// one file. Takes files/inputs.h; gives gtest cases over small files made in a scratch folder.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/oarlumeSim/files/inputs.h"
#include "tools/oarlumeSim/files/tests/testFolder.h"

namespace {

namespace fs = std::filesystem;
using oarlumeSim::NamedPath;

// Each test gets a fresh scratch folder holding a ten-byte file, a one-byte file, a subfolder, a
// FIFO, a two-link loop, a relative symlink and a hard link to ten.ini; TearDown removes the whole
// folder.
class UserFiles : public testing::Test {
protected:
    void SetUp() override {
        folder = testFolder::fresh("oarlumeUserFiles");
        write("ten.ini", "0123456789");
        write("other.ini", "x");
        fs::create_directory(folder / "folder");
        // A fatal failure in SetUp skips the test body, so no case runs against a folder without
        // its FIFO.
        ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0600), 0);
        // loopA names loopB and loopB names loopA, so resolving either never ends and the system
        // answers with too many levels of symbolic links.
        fs::create_symlink(folder / "loopB", folder / "loopA");
        fs::create_symlink(folder / "loopA", folder / "loopB");
        // The target is relative, so it resolves against the link's own folder and link.ini reads
        // ten.ini's bytes.
        fs::create_symlink("ten.ini", folder / "link.ini");
        // A second name for ten.ini's data with no link to follow, the case
        // findsTwoNamesForOneFile expects to be caught as one file.
        fs::create_hard_link(folder / "ten.ini", folder / "hard.ini");
    }
    void TearDown() override { fs::remove_all(folder); }

    void write(const std::string& name, const std::string& bytes) {
        std::ofstream(folder / name, std::ios::binary) << bytes;
    }
    std::string at(const std::string& name) const { return (folder / name).string(); }

    fs::path folder;
};

TEST_F(UserFiles, readsOnlyRegularFilesWithinTheLimit) {
    struct Case {
        std::string path;  // in the folder, unless absolute or empty
        std::uintmax_t limit;
        std::string problem;  // empty: it reads
    };
    // The limit is inclusive: ten.ini's 10 bytes read within 10 and are refused within 9, as the
    // third case's message counts both numbers.
    const std::vector<Case> cases = {
        {"ten.ini", 10, ""},
        {"link.ini", 10, ""},
        {"ten.ini", 9, "larger than 9 bytes (10 bytes), more than any such file needs"},
        {"ten.ini", 1u << 20, ""},
        {"fifo", 10, "a FIFO (named pipe), not a regular file"},
        {"folder", 10, "Is a directory"},
        {"loopA", 10, "Too many levels of symbolic links"},
        {"missing.ini", 10, "No such file or directory"},
        {"/dev/null", 10, "a device, not a regular file"},
        {"", 10, "an empty file name"},
    };
    for (const Case& c : cases) {
        // Absolute and empty paths are passed as given, so /dev/null and the empty name are tried
        // unchanged.
        const std::string path = c.path.empty() || c.path[0] == '/' ? c.path : at(c.path);
        SCOPED_TRACE(c.path + " within " + std::to_string(c.limit));
        EXPECT_EQ(oarlumeSim::inputProblem(path, c.limit), c.problem);
        // bytes starts non-empty and is compared only when the read succeeds, where it must hold
        // the whole file.
        std::string bytes = "left over", problem;
        const bool read = oarlumeSim::readInput(path, c.limit, bytes, problem);
        // readInput returns true exactly when its problem is empty, and that problem must equal
        // inputProblem's for the same path and limit.
        EXPECT_EQ(read, c.problem.empty());
        EXPECT_EQ(problem, c.problem);
        if (read) {
            EXPECT_EQ(bytes, "0123456789");
        }
    }
}

TEST_F(UserFiles, findsTwoNamesForOneFile) {
    struct Case {
        const char* name;
        std::vector<NamedPath> inputs, outputs;
        std::string saying;  // in the problem; empty: no problem
    };
    // Spellings through . and .. that name ten.ini without matching at("ten.ini") character for
    // character.
    const std::string dotted = (folder / "." / "ten.ini").string();
    const std::string up = (folder / "folder" / ".." / "ten.ini").string();
    // An empty saying expects no problem at all; an output with an empty path stands for one the
    // user did not ask for.
    const std::vector<Case> cases = {
        {"the input itself", {{at("ten.ini"), "the ini file"}}, {{at("ten.ini"), "the SVG file"}},
         "the SVG file '" + at("ten.ini") + "' is the ini file '" + at("ten.ini") +
             "': writing it would destroy it"},
        {"through a link", {{at("ten.ini"), "the ini file"}}, {{at("link.ini"), "the SVG file"}},
         "is the ini file"},
        {"a hard link", {{at("hard.ini"), "the ini file"}}, {{at("ten.ini"), "the plot file"}},
         "is the ini file"},
        {"a ./ spelling", {{at("ten.ini"), "the ini file"}}, {{dotted, "the CSV file"}},
         "is the ini file"},
        {"a ../ spelling", {{at("ten.ini"), "the ini file"}}, {{up, "the CSV file"}},
         "is the ini file"},
        {"two outputs not made yet, one place",
         {},
         {{at("new.svg"), "the SVG file"}, {(folder / "." / "new.svg").string(), "the plot file"}},
         "are one file: one would be lost"},
        {"two files", {{at("ten.ini"), "the ini file"}}, {{at("other.ini"), "the SVG file"}}, ""},
        {"an output not made yet", {{at("ten.ini"), "the ini file"}},
         {{at("new.svg"), "the SVG file"}}, ""},
        {"an output not asked for", {{at("ten.ini"), "the ini file"}}, {{"", "the SVG file"}},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string problem = oarlumeSim::sameFileProblem(c.inputs, c.outputs);
        // A saying is matched as a substring, so only the telling part of the message is fixed;
        // the whole message is printed on a mismatch.
        if (c.saying.empty())
            EXPECT_EQ(problem, "");
        else
            EXPECT_NE(problem.find(c.saying), std::string::npos) << problem;
    }
}

}  // namespace
