// Save's file mechanics on real files in a scratch folder: the rights every version keeps, the
// files and folders refused, another program's edit landing just before the swap, links planted
// where a name is made, and the first version kept across saves. Takes files/replace.h.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/oarlumeSim/files/replace.h"
#include "tools/oarlumeSim/files/system.h"
#include "tools/oarlumeSim/files/tests/testFolder.h"

namespace {

namespace fs = std::filesystem;
using oarlumeSim::Replaced;
using oarlumeSim::Replacement;

class ReplaceFile : public testing::Test {
protected:
    fs::path folder, ini;

    void SetUp() override {
        folder = testFolder::fresh("oarlumeReplace");
        ini = folder / "Oarlume.ini";
        write(ini, "first\n");
    }
    void TearDown() override {
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(folder);
    }

    static void write(const fs::path& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static unsigned modeOf(const fs::path& path) {
        struct stat facts{};
        return stat(path.c_str(), &facts) == 0 ? facts.st_mode & 07777 : 0;
    }
    // The file's bytes replaced by text, as Save asks after checking it holds expected.
    Replaced replace(const std::string& expected, const std::string& text,
                     std::function<void()> beforeSwap = {}) const {
        return oarlumeSim::replaceFile({ini.string(), true, expected, text, std::move(beforeSwap)});
    }
    // Whatever Save left in the folder besides these names: half files, mostly.
    std::vector<std::string> strays(std::vector<std::string> expected) const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(folder)) {
            std::string name = entry.path().filename().string();
            if (std::find(expected.begin(), expected.end(), name) == expected.end())
                found.push_back(name);
        }
        return found;
    }
};

// The mode is the file's from the moment the new version exists, not only once it is in place.
TEST_F(ReplaceFile, EveryVersionKeepsTheFilesModeAndOwnerFromTheStart) {
    for (unsigned mode : {0600u, 0640u}) {
        SCOPED_TRACE(mode);
        fs::remove(ini.string() + ".orig");
        write(ini, "first\n");
        ASSERT_EQ(chmod(ini.c_str(), mode), 0);
        const bool root = geteuid() == 0;  // only root may give a file another owner
        if (root) {
            ASSERT_EQ(chown(ini.c_str(), 4321, 4322), 0);
        }
        std::vector<unsigned> whileWritten;
        auto look = [&] {
            for (const auto& entry : fs::directory_iterator(folder))
                if (entry.path().string().find(".partial-") != std::string::npos)
                    whileWritten.push_back(modeOf(entry.path()));
        };
        ASSERT_EQ(replace("first\n", "second\n", look).outcome, Replaced::Outcome::done);
        ASSERT_EQ(replace("second\n", "third\n").outcome, Replaced::Outcome::done);
        EXPECT_EQ(whileWritten, std::vector<unsigned>{mode});
        for (const char* suffix : {"", ".bak", ".orig"}) {
            const std::string path = ini.string() + suffix;
            EXPECT_EQ(modeOf(path), mode) << path;
            struct stat facts{};
            ASSERT_EQ(stat(path.c_str(), &facts), 0);
            if (root) {
                EXPECT_EQ(facts.st_uid, 4321u) << path;
                EXPECT_EQ(facts.st_gid, 4322u) << path;
            }
        }
        EXPECT_EQ(read(ini), "third\n");
    }
}

// Root may write anything: the refusal rests on the write bits, which root must respect too.
TEST_F(ReplaceFile, RefusesAReadOnlyFileOrFolderAndLeavesThemAsTheyWere) {
    struct Case {
        const char* what;
        fs::path path;
        unsigned mode;
        const char* says;
    };
    const Case cases[] = {
        {"a read-only file", ini, 0444, "is read-only"},
        {"a folder without write permission", folder, 0555, "cannot make files in the folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const unsigned before = modeOf(c.path);
        ASSERT_EQ(chmod(c.path.c_str(), c.mode), 0);
        const Replaced replaced = replace("first\n", "second\n");
        ASSERT_EQ(chmod(c.path.c_str(), before), 0);
        EXPECT_EQ(replaced.outcome, Replaced::Outcome::refused);
        EXPECT_NE(replaced.problem.find(c.says), std::string::npos) << replaced.problem;
        EXPECT_EQ(read(ini), "first\n");
        EXPECT_EQ(strays({"Oarlume.ini"}), std::vector<std::string>{});
    }
}

// The write that fails names its own reason, not a generic one: here a limit on file sizes
// (in a child process, which alone takes the limit) stands for a full disk.
TEST_F(ReplaceFile, AFailingWriteSaysWhyAndLeavesTheFileAsItWas) {
    int answer[2];
    ASSERT_EQ(pipe(answer), 0);
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit small{1024, 1024};
        setrlimit(RLIMIT_FSIZE, &small);
        const Replaced replaced = replace("first\n", std::string(4096, 'x'));
        const std::string said = replaced.outcome == Replaced::Outcome::failed ? replaced.problem
                                                                                : "not failed";
        (void)!::write(answer[1], said.data(), said.size());
        _exit(0);
    }
    close(answer[1]);
    std::string said(4096, '\0');
    const ssize_t got = ::read(answer[0], said.data(), said.size());
    close(answer[0]);
    said.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_NE(said.find(std::strerror(EFBIG)), std::string::npos) << said;
    EXPECT_EQ(read(ini), "first\n");
    EXPECT_EQ(strays({"Oarlume.ini"}), std::vector<std::string>{});
}

// Another program saves between Save's check and its rename, in place or by a rename of its
// own: its version stays the file, and no version of Save's is left behind.
TEST_F(ReplaceFile, AnEditLandingJustBeforeTheSwapIsKept) {
    write(ini.string() + ".bak", "older\n");
    const fs::path theirs = folder / "theirs";
    const std::vector<std::pair<const char*, std::function<void()>>> edits = {
        {"in place", [&] { write(ini, "their edit\n"); }},
        {"by a rename", [&] {
             write(theirs, "their edit\n");
             fs::rename(theirs, ini);
         }},
    };
    for (const auto& [how, edit] : edits) {
        SCOPED_TRACE(how);
        write(ini, "first\n");
        const Replaced replaced = replace("first\n", "mine\n", edit);
        EXPECT_EQ(replaced.outcome, Replaced::Outcome::changed) << replaced.problem;
        EXPECT_EQ(read(ini), "their edit\n");
        EXPECT_EQ(read(ini.string() + ".bak"), "older\n");
        EXPECT_EQ(strays({"Oarlume.ini", "Oarlume.ini.bak"}), std::vector<std::string>{});
    }
}

// A link planted where Save makes or replaces a name is replaced or refused, never written
// through; the file named on the command line through a link is replaced, the link kept.
TEST_F(ReplaceFile, NoWriteFollowsALinkItDidNotChoose) {
    const fs::path elsewhere = folder / "elsewhere";
    write(elsewhere, "not Save's\n");
    fs::create_symlink(elsewhere, ini.string() + ".bak");
    fs::create_symlink(elsewhere, ini.string() + ".orig");
    ASSERT_EQ(replace("first\n", "second\n").outcome, Replaced::Outcome::done);
    EXPECT_EQ(read(elsewhere), "not Save's\n");
    EXPECT_FALSE(fs::is_symlink(ini.string() + ".bak"));
    EXPECT_EQ(read(ini.string() + ".bak"), "first\n");
    EXPECT_TRUE(fs::is_symlink(ini.string() + ".orig")) << "an .orig found is left alone";

    int descriptor = -1;
    EXPECT_EQ(oarlumeSim::os::createNew((folder / "planted").string(), 0600, descriptor), 0);
    fs::create_symlink(elsewhere, folder / "planted.link");
    EXPECT_EQ(oarlumeSim::os::createNew((folder / "planted.link").string(), 0600, descriptor),
              EEXIST);
    EXPECT_EQ(read(elsewhere), "not Save's\n");

    const fs::path link = folder / "link.ini";
    fs::create_symlink(ini.filename(), link);
    const Replaced through =
        oarlumeSim::replaceFile({link.string(), true, "second\n", "third\n", {}});
    ASSERT_EQ(through.outcome, Replaced::Outcome::done) << through.problem;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(read(ini), "third\n");
    EXPECT_EQ(read(ini.string() + ".bak"), "second\n");
}

TEST_F(ReplaceFile, TheFirstVersionSurvivesEverySaveAndThePreviousOneIsTheBackup) {
    std::string now = "first\n";
    for (const char* next : {"second\n", "third\n", "fourth\n"}) {
        const Replaced replaced = replace(now, next);
        ASSERT_EQ(replaced.outcome, Replaced::Outcome::done) << replaced.problem;
        EXPECT_EQ(replaced.original, ini.string() + ".orig");
        EXPECT_EQ(read(ini.string() + ".bak"), now);
        now = next;
    }
    EXPECT_EQ(read(ini.string() + ".orig"), "first\n");
    EXPECT_EQ(strays({"Oarlume.ini", "Oarlume.ini.bak", "Oarlume.ini.orig"}),
              std::vector<std::string>{});
    std::vector<std::string> listed;
    for (const oarlumeSim::KeptVersion& version : oarlumeSim::keptVersions(ini.string()))
        if (version.exists) listed.push_back(version.name);
    EXPECT_EQ(listed, (std::vector<std::string>{"orig", "bak"}));

    // A file made by Save has no earlier version, and one made meanwhile is not replaced.
    const fs::path made = folder / "new.ini", raced = folder / "raced.ini";
    const Replaced created = oarlumeSim::replaceFile({made.string(), false, "", "new\n", {}});
    EXPECT_EQ(created.outcome, Replaced::Outcome::done);
    EXPECT_EQ(created.backup, "");
    EXPECT_EQ(read(made), "new\n");
    const Replaced overtaken = oarlumeSim::replaceFile(
        {raced.string(), false, "", "mine\n", [&] { write(raced, "theirs\n"); }});
    EXPECT_EQ(overtaken.outcome, Replaced::Outcome::changed);
    EXPECT_EQ(read(raced), "theirs\n");
}

}  // namespace
