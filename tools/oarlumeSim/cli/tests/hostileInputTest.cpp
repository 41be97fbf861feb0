// oarlume-sim against hostile input, as its own process: FIFOs, devices, huge and binary files,
// link loops, crafted names, outputs aimed at inputs, a stdout that cannot be written, a stop
// in the middle of a ride. Each case must end at once with its exit status, print a bounded,
// escaped message and leave every input as it was and no half file behind.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tools/oarlumeSim/ride/tests/simRide.h"
#include "tools/oarlumeSim/text/tests/terminalSafe.h"

namespace {

namespace fs = std::filesystem;

using simRide::shippedIni;

struct Outcome {
    bool exited = false;  // false: killed by a signal (a crash, or the alarm of a hang)
    int status = -1;
    long peakKiB = 0;
    double seconds = 0.0;
    std::string output;  // stdout and stderr
};

std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Where the tool's stdout goes; its stderr goes to the output file in every case.
enum class Stdout {
    file,        // the output file, with stderr
    closed,      // no descriptor 1 at all
    full,        // /dev/full: every write fails with ENOSPC
    brokenPipe,  // a pipe whose reader is gone, with SIGPIPE ignored
};

// Whether the folder holds a half-written output.
bool holdsPartial(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().find(".partial-") != std::string::npos) return true;
    return false;
}

// Runs oarlume-sim with args in folder; a run that outlasts a minute is killed by its alarm.
// stopWith: a signal sent once the run's half-written outputs are there, 0 for none.
Outcome runSim(const std::vector<std::string>& args, const fs::path& folder,
               Stdout stdoutTo = Stdout::file, int stopWith = 0) {
    const fs::path out = folder / "run.out";
    auto start = std::chrono::steady_clock::now();
    std::fflush(nullptr);  // or the child would print the parent's buffered lines again
    int pipeEnds[2] = {-1, -1};
    if (stdoutTo == Stdout::brokenPipe && pipe(pipeEnds) != 0) return {};
    pid_t child = fork();
    if (child == 0) {
        if (chdir(folder.c_str()) != 0) _exit(127);
        std::freopen(out.c_str(), "wb", stdout);
        dup2(fileno(stdout), fileno(stderr));
        if (stdoutTo == Stdout::closed) close(1);
        if (stdoutTo == Stdout::full) std::freopen("/dev/full", "wb", stdout);
        if (stdoutTo == Stdout::brokenPipe) {
            dup2(pipeEnds[1], 1);
            close(pipeEnds[0]);
            close(pipeEnds[1]);
            std::signal(SIGPIPE, SIG_IGN);  // kept across exec
        }
        std::vector<char*> argv = {const_cast<char*>(OARLUME_SIM_BINARY)};
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        alarm(60);
        execv(OARLUME_SIM_BINARY, argv.data());
        _exit(127);
    }
    if (pipeEnds[0] >= 0) {
        close(pipeEnds[0]);  // the reader gone before the first write
        close(pipeEnds[1]);
    }
    if (stopWith != 0) {
        for (int tries = 0; tries < 300 && !holdsPartial(folder); ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));  // well into the ride
        kill(child, stopWith);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    Outcome outcome;
    outcome.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    outcome.exited = WIFEXITED(status);
    outcome.status = outcome.exited ? WEXITSTATUS(status) : -WTERMSIG(status);
    outcome.peakKiB = usage.ru_maxrss;
    outcome.output = slurp(out);
    fs::remove(out);
    return outcome;
}


struct Case {
    const char* name;
    std::vector<std::string> args;
    int status;        // the exit status; below 0, killed by that signal
    std::string says;  // in the output
    Stdout stdoutTo = Stdout::file;
    int stopWith = 0;  // a signal sent in the middle of the ride
    const char* made = nullptr;    // an output the case makes...
    const char* begins = nullptr;  // ...and what it begins with
};

class HostileInput : public ::testing::Test {
protected:
    fs::path folder;

    void SetUp() override {
        folder = fs::temp_directory_path() / ("oarlumeHostile-" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        fs::copy_file(shippedIni, folder / "Oarlume.ini");
        write("ride.txt", "at 0.5 board\nat 4 hold INPUT_VEH_MOVE_UP_ONLY\n");
        write("bom.txt", "\xEF\xBB\xBF" "at 0.5 board\nat 3 hold INPUT_VEH_MOVE_UP_ONLY\n");
        write("late.txt", "seconds 5\nat 0.5 board\nat 9 leave\n");
        write("hash.txt", "seconds 5\nat 0.5 board 0x12345678\n");
        write("escape.txt", "at 0.5 board\nat 1 hold INPUT_\x1b[31mRED\x07\n");
        write("longword.txt", "at 1 " + std::string(300, 'w') + "\n");
        write("longline.txt", "# " + std::string(5000, 'x') + "\nat 1 board\n");
        write("binary.ini", std::string("[MEDIUM]\nGOING_STRAIGHT_FORCE_FORWARD=15\0" "00\n", 45) +
                                "[\x1b]2;pwned\x07]\nKEY\x1b[2J=1\n\xff\xfe\x80=2\n");
        mkfifo((folder / "fifo").c_str(), 0600);
        fs::create_symlink("loop", folder / "loop");
        fs::create_symlink("Oarlume.ini", folder / "link.ini");
        fs::create_directories(folder / "folder");
        // Sparse: their size without their disk.
        sized("nuls.txt", 200u << 20);
        sized("huge.ini", 17u << 20);
        write("old.svg", "an earlier drawing\n");
        // A legal Linux name that the plug-in's reader would read as my/settings.ini.
        fs::copy_file(shippedIni, folder / "my\\settings.ini");
        // 10 MB of keys the plug-in does not know, in one of its sections.
        std::string unknown = slurp(shippedIni);
        for (int key = 0; key < 1000000; ++key)
            unknown += "k" + std::to_string(1000000 + key) + "=1\n";
        write("unknown.ini", unknown);
    }
    void TearDown() override { fs::remove_all(folder); }

    void write(const std::string& name, const std::string& text) {
        std::ofstream(folder / name, std::ios::binary) << text;
    }
    void sized(const std::string& name, std::uintmax_t bytes) {
        std::ofstream(folder / name, std::ios::binary).close();
        fs::resize_file(folder / name, bytes);
    }

    // The regular files of the folder and what they hold; the big sparse ones by size.
    std::map<std::string, std::string> inputs() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(folder)) {
            std::error_code loop;  // the link loop is no file
            if (entry.is_symlink(loop) || !entry.is_regular_file(loop)) continue;
            std::uintmax_t size = entry.file_size();
            files[entry.path().filename().string()] =
                size > (1u << 20) ? std::to_string(size) : slurp(entry.path());
        }
        return files;
    }
};

TEST_F(HostileInput, EndsAtOnceWithItsStatusABoundedEscapedMessageAndInputsIntact) {
    const std::string dead = "no/such/folder/out.svg";
    const std::vector<std::string> fiveSeconds = {"--scenario", "forward", "--seconds", "5"};
    auto with = [](std::vector<std::string> words, const std::vector<std::string>& more) {
        words.insert(words.end(), more.begin(), more.end());
        return words;
    };
    std::vector<std::string> manyFiles = {"compare"};
    manyFiles.insert(manyFiles.end(), 65, "Oarlume.ini");
    std::vector<std::string> manyHours(manyFiles.begin(), manyFiles.begin() + 20);
    manyHours.insert(manyHours.end(), {"--seconds", "3600"});
    const std::vector<std::string> longRide = {"ride",  "--scenario", "forward",  "--seconds",
                                               "3600",  "--csv",      "long.csv", "--svg",
                                               "long.svg"};
    const Case cases[] = {
        {"FIFO as ini FILE", {"ini", "fifo"}, 2, "FIFO"},
        {"FIFO as --ini", {"ride", "--ini", "fifo"}, 2, "FIFO"},
        {"FIFO as --scenario", {"ride", "--scenario", "fifo"}, 2, "FIFO"},
        {"FIFO among compare's files", {"compare", "Oarlume.ini", "fifo"}, 2, "FIFO"},
        {"FIFO as compare's scenario", {"compare", "Oarlume.ini", "Oarlume.ini", "--scenario",
                                        "fifo"}, 2, "FIFO"},
        {"/dev/zero as ini FILE", {"ini", "/dev/zero"}, 2, "device"},
        {"/dev/zero as --ini", {"ride", "--ini", "/dev/zero"}, 2, "device"},
        {"/dev/zero as --scenario", {"ride", "--scenario", "/dev/zero"}, 2, "device"},
        {"200 MB of NUL as --scenario", {"ride", "--scenario", "nuls.txt"}, 2, "larger than 1 MiB"},
        {"17 MB as ini FILE", {"ini", "huge.ini"}, 2, "larger than 16 MiB"},
        {"17 MB in compare", {"compare", "Oarlume.ini", "huge.ini"}, 2, "larger than 16 MiB"},
        {"a line over 4 KiB", {"ride", "--scenario", "longline.txt"}, 2, "longer than 4096"},
        {"link loop as ini FILE", {"ini", "loop"}, 2, "Too many levels of symbolic links"},
        {"link loop as --scenario", {"ride", "--scenario", "loop"}, 2, "symbolic links"},
        {"a folder as --ini", {"ride", "--ini", "folder"}, 2, "Is a directory"},
        {"an empty name for ini", {"ini", ""}, 2, "an empty file name"},
        {"control bytes in an ini", {"ini", "binary.ini"}, 1, "\\x1b"},
        {"control bytes in a scenario", {"ride", "--scenario", "escape.txt"}, 2,
         "\\x1b[31mRED\\x07"},
        {"control bytes in an option", {"ride", "--sc\x1b[2Jenario"}, 2, "\\x1b[2J"},
        {"letters of other scripts", {"ride", "--scenario", "J\xc3\xb6rg \xe6\x97\xa5.txt"}, 2,
         "'J\xc3\xb6rg \xe6\x97\xa5.txt' is neither"},
        {"a right-to-left override", {"ride", "--scenario", "a\xe2\x80\xae" "txt.exe"}, 2,
         "'a\\u{202E}txt.exe'"},
        {"a Latin-1 name", {"ride", "--scenario", "J\xf6rg"}, 2, "'J\\xf6rg'"},
        {"a very long word", {"ride", "--scenario", "longword.txt"}, 2, "wwww..."},
        {"--csv onto --ini", {"ride", "--ini", "Oarlume.ini", "--csv", "Oarlume.ini"}, 2,
         "would destroy it"},
        {"--svg onto --scenario", {"ride", "--scenario", "ride.txt", "--svg", "./ride.txt"}, 2,
         "would destroy it"},
        {"--plot onto the ini by a link", {"ride", "--ini", "Oarlume.ini", "--plot", "link.ini"},
         2, "would destroy it"},
        {"two outputs, one file", {"ride", "--svg", "a.svg", "--html", "./a.svg"}, 2,
         "one would be lost"},
        {"compare's --svg onto its second file",
         {"compare", "Oarlume.ini", "link.ini", "--svg", "Oarlume.ini"}, 2, "would destroy it"},
        {"an output nowhere keeps the others' old files",
         {"ride", "--scenario", "forward", "--seconds", "1", "--svg", "old.svg", "--csv", dead},
         1, "cannot write the CSV file"},
        {"a byte-order mark", {"ride", "--scenario", "bom.txt", "--seconds", "4"}, 0, "Summary"},
        {"events after the end", {"ride", "--scenario", "late.txt"}, 0,
         "late.txt:3: the event at 9 s comes after the ride's end"},
        {"a board no boat has", {"ride", "--scenario", "hash.txt"}, 0,
         "'0x12345678' is none of the three boat models"},
        {"stdout closed, an SVG asked for", with({"ride", "--svg", "track.svg"}, fiveSeconds), 1,
         "cannot write to stdout: Bad file descriptor", Stdout::closed, 0, "track.svg", "<svg"},
        {"ride --json onto a full disk", with({"ride", "--json"}, fiveSeconds), 1,
         "cannot write to stdout: No space left on device", Stdout::full},
        {"compare onto a full disk", with({"compare", "Oarlume.ini", "link.ini"}, fiveSeconds), 1,
         "No space left on device", Stdout::full},
        {"ini onto a full disk", {"ini", "Oarlume.ini"}, 1, "No space left on device",
         Stdout::full},
        {"a reader gone away", with({"ride", "--json"}, fiveSeconds), 1,
         "cannot write to stdout: Broken pipe", Stdout::brokenPipe},
        {"'\\' in the ini path of ini", {"ini", "my\\settings.ini"}, 2,
         "would read 'my/settings.ini'"},
        {"'\\' in the ini path of ride", {"ride", "--ini", "my\\settings.ini"}, 2,
         "would read 'my/settings.ini'"},
        {"'\\' in the ini path of compare", {"compare", "Oarlume.ini", "my\\settings.ini"}, 2,
         "would read 'my/settings.ini'"},
        {"'\\' in the ini path of serve", {"serve", "--ini", "my\\settings.ini", "--port", "0"},
         2, "would read 'my/settings.ini'"},
        {"SIGTERM in a ride with outputs", longRide, -SIGTERM, "", Stdout::file, SIGTERM},
        {"Ctrl-C in a ride with outputs", longRide, -SIGINT, "", Stdout::file, SIGINT},
        {"compare over its hours", manyHours, 2, "compare rides at most 18 hours"},
        {"compare over its files", manyFiles, 2, "compare takes at most 64 settings files"},
        {"a million unknown keys", {"ini", "unknown.ini"}, 1, "999900 more warnings, not listed"},
        {"a million unknown keys in JSON", with({"ride", "--ini", "unknown.ini", "--json"},
                                                {"--scenario", "forward", "--seconds", "1"}),
         0, "999900 more warnings, not listed"},
    };
    std::printf("%-44s %6s %10s %8s\n", "case", "exit", "peak KiB", "seconds");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::map<std::string, std::string> before = inputs();
        Outcome outcome = runSim(c.args, folder, c.stdoutTo, c.stopWith);
        std::printf("%-44s %6d %10ld %8.3f\n", c.name, outcome.status, outcome.peakKiB,
                    outcome.seconds);
        ASSERT_EQ(outcome.exited, c.status >= 0) << "signal " << -outcome.status << ":\n"
                                                 << outcome.output;
        EXPECT_EQ(outcome.status, c.status) << outcome.output;
        if (c.made != nullptr) {
            EXPECT_EQ(slurp(folder / c.made).rfind(c.begins, 0), 0u)
                << c.made << " holds another output";
            fs::remove(folder / c.made);
        }
        EXPECT_NE(outcome.output.find(c.says), std::string::npos) << outcome.output;
        EXPECT_LT(outcome.output.size(), 64u << 10) << "output not bounded";
        // No control but the line end, no invalid UTF-8, nothing that reorders text.
        if (auto at = terminalSafe::firstUnsafe(outcome.output))
            FAIL() << "raw byte " << static_cast<int>(static_cast<unsigned char>(outcome.output[*at]))
                   << " at " << *at << " in:\n"
                   << outcome.output;
        EXPECT_LT(outcome.peakKiB, 512L << 10) << "memory not bounded";
        std::map<std::string, std::string> after = inputs();
        after.erase("a.svg");
        std::string changed;
        for (const auto& [name, content] : after)
            if (before.count(name) == 0 || before.at(name) != content) changed += " " + name;
        for (const auto& [name, content] : before)
            if (after.count(name) == 0) changed += " " + name;
        EXPECT_EQ(changed, "") << "changed, gone or left behind";
    }
}

// An output that is a pipe is written into, not replaced by a file; one reached by a link
// leaves the link in place and fills the file it names.
TEST_F(HostileInput, OutputsThroughPipesAndLinksLeaveThemWhatTheyAre) {
    // Both ends held here, so the tool's open does not wait for a reader; room for the whole CSV.
    int pipe = ::open((folder / "fifo").c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(pipe, 0);
    fcntl(pipe, F_SETPIPE_SZ, 1 << 20);
    write("out.csv", "an earlier table\n");
    fs::create_symlink("out.csv", folder / "table.csv");
    const std::vector<std::string> ride = {"ride", "--scenario", "forward", "--seconds", "1"};
    for (const char* output : {"fifo", "table.csv"}) {
        SCOPED_TRACE(output);
        std::vector<std::string> args = ride;
        args.insert(args.end(), {"--csv", output});
        Outcome outcome = runSim(args, folder);
        ASSERT_TRUE(outcome.exited);
        EXPECT_EQ(outcome.status, 0) << outcome.output;
    }
    struct stat fifo{};
    ASSERT_EQ(lstat((folder / "fifo").c_str(), &fifo), 0);
    EXPECT_TRUE(S_ISFIFO(fifo.st_mode)) << "the FIFO was replaced";
    std::string piped(1 << 20, '\0');
    ssize_t got = ::read(pipe, piped.data(), piped.size());
    ::close(pipe);
    piped.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    const std::string table = slurp(folder / "out.csv");
    EXPECT_TRUE(fs::is_symlink(folder / "table.csv")) << "the link was replaced";
    EXPECT_EQ(table.rfind("frame,time_s,", 0), 0u) << table.substr(0, 80);
    EXPECT_EQ(piped, table) << "the same ride into the pipe and through the link";
}

}  // namespace
