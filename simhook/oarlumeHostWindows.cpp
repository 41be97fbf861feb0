// oarlume-host.exe: plays the game's part for Oarlume.asi under wine, through the stand-in hook.
// Takes ScriptHookRDR2.dll's control functions and the real plug-in; gives its trace on stdout.
//
//   oarlume-host.exe load-unload [frames] [asi]        load, run, send keys, unload, print
//   oarlume-host.exe check-load-unload [frames] [asi]  the same, then check registration order
//   oarlume-host.exe ride [asi]                        the tour ride, start to end, printed
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "simhook/simControl.h"
#include "simhook/tourRide.h"

namespace {

// Frames run when no count is given; loadRunUnload splits them 5 before the key tap and 5 after.
constexpr int defaultFrames = 10;

struct Entry {
    std::string name;
    int frame = 0;
    int script = 0;
    uint64_t slots[16] = {};
    int slotCount = 0;
};

// GetModuleFileNameA with a null module gives the executable's own path, which is cut at its last
// '\' or '/', so "C:\x\oarlume-host.exe" gives "C:\x"; "." is returned when the path has no
// separator.
std::string ownFolder() {
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, length);
    std::size_t slash = folder.find_last_of("\\/");
    return slash == std::string::npos ? std::string(".") : folder.substr(0, slash);
}

// On failure the Windows error code is printed, and callers turn the null handle into exit code 2.
HMODULE loadPlugin(const std::string& path) {
    HMODULE plugin = LoadLibraryA(path.c_str());
    if (plugin == nullptr)
        std::fprintf(stderr, "oarlume-host: cannot load %s (error %lu)\n", path.c_str(),
                     GetLastError());
    return plugin;
}

// A key pressed and released, as the hook would deliver it.
void tapKey(uint32_t key, uint8_t scanCode) {
    simSendKey(key, 1, scanCode, 0, 0, 0, 0);
    simSendKey(key, 1, scanCode, 0, 0, 1, 1);
}

// Records are read one by one by index, and each name is copied into a std::string.
std::vector<Entry> traceEntries() {
    std::vector<Entry> entries;
    for (std::size_t i = 0; i < simTraceCount(); ++i) {
        Entry entry;
        const char* name = nullptr;
        simTraceEntry(i, &name, &entry.frame, &entry.script, entry.slots, &entry.slotCount);
        entry.name = name;
        entries.push_back(entry);
    }
    return entries;
}

// The first call, with no buffer, only learns the size; the buffer has one byte more, and exactly
// size bytes go to stdout.
void printTrace() {
    std::size_t size = simTraceText(nullptr, 0);
    std::vector<char> text(size + 1);
    simTraceText(text.data(), text.size());
    std::fwrite(text.data(), 1, size, stdout);
}

// Loads the plug-in, runs frames with a key tapped midway, unloads it.
// Returns the module handle it had, or null when it did not load.
HMODULE loadRunUnload(const std::string& asi, int frames) {
    simReset(16);
    HMODULE plugin = loadPlugin(asi);
    if (plugin == nullptr) return nullptr;
    // An odd count puts the extra frame after the tap: 7 frames run 3, then the tap, then 4.
    simRunFrames(frames / 2);
    tapKey('A', 0x1E);
    simRunFrames(frames - frames / 2);
    // The handle is returned after FreeLibrary only as a number, which checkLoadUnload compares
    // with the module handles recorded in the trace.
    FreeLibrary(plugin);
    return plugin;
}

struct Checks {
    int passed = 0;
    int failed = 0;
    void expect(bool ok, const char* what) {
        std::printf("%s: %s\n", ok ? "ok" : "FAILED", what);
        // The conditional yields one of the two counters itself, so only that one is incremented.
        ++(ok ? passed : failed);
    }
};

bool is(const std::vector<Entry>& entries, std::size_t index, const char* name) {
    // The index is tested before it is used, so a trace that is too short fails the check instead
    // of reading past its end.
    return index < entries.size() && entries[index].name == name && entries[index].script == -1;
}

bool ranInFrame(const std::vector<Entry>& entries, int script, int frame) {
    for (const Entry& entry : entries)
        if (entry.script == script && entry.frame == frame) return true;
    return false;
}

int checkLoadUnload(const std::string& asi, int frames) {
    HMODULE plugin = loadRunUnload(asi, frames);
    if (plugin == nullptr) return 2;
    std::vector<Entry> entries = traceEntries();
    auto module = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(plugin));
    std::size_t n = entries.size();
    Checks checks;

    // is() checks the bounds first, and && stops before entries[0] is read when it fails.
    checks.expect(is(entries, 0, "scriptRegister") && entries[0].slots[0] == module &&
                      entries[0].slots[1] != 0,
                  "attach: scriptRegister first, with the plug-in's module handle");
    checks.expect(is(entries, 1, "scriptRegisterAdditionalThread") &&
                      entries[1].slots[0] == module && entries[1].slots[1] != 0 &&
                      entries[1].slots[1] != entries[0].slots[1],
                  "attach: scriptRegisterAdditionalThread second, with another entry");
    checks.expect(is(entries, 2, "keyboardHandlerRegister") && entries[2].slots[0] != 0,
                  "attach: keyboardHandlerRegister third");
    checks.expect(ranInFrame(entries, 0, 0) && ranInFrame(entries, 1, 0),
                  "both scripts run in the first frame");
    // Frames are counted from 0, so frames - 1 is the last frame that was run.
    checks.expect(ranInFrame(entries, 1, frames - 1), "the additional script runs every frame");
    // n >= 5 keeps the last two records apart from the first three, and it makes entries[2] safe
    // to read below.
    checks.expect(n >= 5 && is(entries, n - 2, "scriptUnregister") &&
                      entries[n - 2].slots[0] == module,
                  "detach: scriptUnregister, with the same module handle");
    checks.expect(n >= 5 && is(entries, n - 1, "keyboardHandlerUnregister") &&
                      entries[n - 1].slots[0] == entries[2].slots[0],
                  "detach: then keyboardHandlerUnregister, with the same handler");

    std::printf("check-load-unload: %d passed, %d failed\n", checks.passed, checks.failed);
    // The whole trace is printed only when a check fails, so that the failure can be read against
    // it.
    if (checks.failed > 0) printTrace();
    return checks.failed == 0 ? 0 : 1;
}

int ride(const std::string& asi) {
    simResetTourRide();
    HMODULE plugin = loadPlugin(asi);
    if (plugin == nullptr) return 2;
    simRunFrames(sim::tourRideFrames);
    FreeLibrary(plugin);
    printTrace();
    return 0;
}

int usage() {
    std::fprintf(stderr,
                 "usage: oarlume-host.exe load-unload [frames] [asi]\n"
                 "       oarlume-host.exe check-load-unload [frames] [asi]\n"
                 "       oarlume-host.exe ride [asi]\n");
    // 64 marks bad usage, apart from 1 for failed checks and 2 for a plug-in that did not load.
    return 64;
}

}  // namespace

int main(int argc, char** argv) {
    // Plain newlines, so a trace printed here compares byte for byte with one made on Linux.
    _setmode(_fileno(stdout), _O_BINARY);
    if (argc < 2) return usage();
    std::string command = argv[1];
    std::string asi = ownFolder() + "\\Oarlume.asi";

    // ride takes the plug-in path as its second argument, while the load commands take frames
    // there and the path third.
    if (command == "ride") {
        if (argc > 2) asi = argv[2];
        return ride(asi);
    }
    if (command != "load-unload" && command != "check-load-unload") return usage();
    // atoi gives 0 for text that is not a number, so such a count ends in usage through the frames
    // < 1 test.
    int frames = argc > 2 ? std::atoi(argv[2]) : defaultFrames;
    if (frames < 1) return usage();
    if (argc > 3) asi = argv[3];
    if (command == "check-load-unload") return checkLoadUnload(asi, frames);
    if (loadRunUnload(asi, frames) == nullptr) return 2;
    printTrace();
    return 0;
}
