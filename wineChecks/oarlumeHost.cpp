// oarlume-host.exe: plays the game's part for Oarlume.asi under wine, through the stand-in hook.
// Takes ScriptHookRDR2.dll's control functions and the real plug-in; gives its trace on stdout.
//
//   oarlume-host.exe load-unload [frames] [asi]        load, run, send keys, unload, print
//   oarlume-host.exe check-load-unload [frames] [asi]  the same, then check registration order
//   oarlume-host.exe ride [asi]                        the scripted ride, start to end, printed
//   oarlume-host.exe unload-at FRAMES [EXPECT...]      the scripted ride unloaded after FRAMES
//       frames, checked (see unloadAt); each EXPECT is words that one call of the main
//       script's last frame must all hold, to show where the unload caught it
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "harness/scriptedRide.h"
#include "wineChecks/simControl.h"

namespace {

constexpr int defaultFrames = 10;

struct Entry {
    std::string name;
    int frame = 0;
    int script = 0;
    uint64_t slots[16] = {};
    int slotCount = 0;
};

std::string ownFolder() {
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, length);
    std::size_t slash = folder.find_last_of("\\/");
    return slash == std::string::npos ? std::string(".") : folder.substr(0, slash);
}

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
    simRunFrames(frames / 2);
    tapKey('A', 0x1E);
    simRunFrames(frames - frames / 2);
    FreeLibrary(plugin);
    return plugin;
}

struct Checks {
    int passed = 0;
    int failed = 0;
    void expect(bool ok, const char* what) {
        std::printf("%s: %s\n", ok ? "ok" : "FAILED", what);
        ++(ok ? passed : failed);
    }
};

bool is(const std::vector<Entry>& entries, std::size_t index, const char* name) {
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
    checks.expect(ranInFrame(entries, 1, frames - 1), "the additional script runs every frame");
    checks.expect(n >= 5 && is(entries, n - 2, "scriptUnregister") &&
                      entries[n - 2].slots[0] == module,
                  "detach: scriptUnregister, with the same module handle");
    checks.expect(n >= 5 && is(entries, n - 1, "keyboardHandlerUnregister") &&
                      entries[n - 1].slots[0] == entries[2].slots[0],
                  "detach: then keyboardHandlerUnregister, with the same handler");

    std::printf("check-load-unload: %d passed, %d failed\n", checks.passed, checks.failed);
    if (checks.failed > 0) printTrace();
    return checks.failed == 0 ? 0 : 1;
}

// The trace as text, one line per entry, in the order of traceEntries.
std::vector<std::string> traceTextLines() {
    std::size_t size = simTraceText(nullptr, 0);
    std::vector<char> text(size + 1);
    simTraceText(text.data(), text.size());
    std::vector<std::string> lines;
    std::istringstream stream(std::string(text.data(), size));
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

uint64_t moduleSlot(HMODULE module) {
    return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(module));
}

std::string fileNameOf(const std::string& path) {
    std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The calls a script made in the last frame in which it ran.
std::vector<std::string> lastFrameCalls(const std::vector<Entry>& entries,
                                        const std::vector<std::string>& lines, int script) {
    int last = -1;
    for (const Entry& entry : entries)
        if (entry.script == script) last = entry.frame;
    std::vector<std::string> calls;
    for (std::size_t i = 0; i < entries.size() && i < lines.size(); ++i)
        if (entries[i].script == script && entries[i].frame == last) calls.push_back(lines[i]);
    return calls;
}

bool holdsAllWords(const std::string& line, const std::string& words) {
    std::istringstream stream(words);
    for (std::string word; stream >> word;)
        if (line.find(word) == std::string::npos) return false;
    return true;
}

bool anyHolds(const std::vector<std::string>& calls, const std::string& words) {
    for (const std::string& call : calls)
        if (holdsAllWords(call, words)) return true;
    return false;
}

// The detach calls since entry `from`: scriptUnregister of module, then keyboardHandlerUnregister
// of handler, and nothing else.
bool detachedInOrder(std::size_t from, uint64_t module, uint64_t handler) {
    std::vector<Entry> entries = traceEntries();
    return entries.size() == from + 2 && is(entries, from, "scriptUnregister") &&
           entries[from].slots[0] == module && is(entries, from + 1, "keyboardHandlerUnregister") &&
           entries[from + 1].slots[0] == handler;
}

// The three attach calls since entry `from`, with module; gives the handler registered.
bool attachedInOrder(std::size_t from, uint64_t module, uint64_t* handler) {
    std::vector<Entry> entries = traceEntries();
    bool ok = entries.size() == from + 3 && is(entries, from, "scriptRegister") &&
              entries[from].slots[0] == module &&
              is(entries, from + 1, "scriptRegisterAdditionalThread") &&
              entries[from + 1].slots[0] == module &&
              is(entries, from + 2, "keyboardHandlerRegister");
    *handler = ok ? entries[from + 2].slots[0] : 0;
    return ok;
}

constexpr int framesAfterUnload = 120;
constexpr int framesAfterReload = 200;

// Unload at any moment: the scripted ride runs `frames` frames with the plug-in, which FreeLibrary
// then unloads wherever its scripts stand. The hook must drop their fibers without ever
// switching to them again (their code is gone: a switch would crash the host), keep running
// frames, and take the plug-in again when it is loaded anew.
int unloadAt(const std::string& asi, int frames, const std::vector<std::string>& expects) {
    std::printf("unload-at %d\n", frames);
    std::fflush(stdout);
    simResetScriptedRide();
    HMODULE plugin = loadPlugin(asi);
    if (plugin == nullptr) return 2;
    Checks checks;
    uint64_t handler = 0;
    checks.expect(attachedInOrder(0, moduleSlot(plugin), &handler), "load: the attach calls");
    simRunFrames(frames);

    std::vector<Entry> entries = traceEntries();
    std::vector<std::string> standing = lastFrameCalls(entries, traceTextLines(), 0);
    if (frames > 0)
        checks.expect(!standing.empty() && standing.back().find(" scriptWait(") != std::string::npos,
                      "the main script stands in a scriptWait");
    for (const std::string& words : expects)
        checks.expect(anyHolds(standing, words),
                      ("its last frame holds a call with: " + words).c_str());

    // Unloading: the hook hears of it only through DllMain's detach calls.
    std::size_t before = entries.size();
    FreeLibrary(plugin);
    std::string name = fileNameOf(asi);
    checks.expect(detachedInOrder(before, moduleSlot(plugin), handler),
                  "unload: scriptUnregister, then keyboardHandlerUnregister, nothing else");
    checks.expect(GetModuleHandleA(name.c_str()) == nullptr,
                  "the plug-in is unmapped, so a switch to one of its fibers would crash");
    checks.expect(simScriptCount() == 0, "the hook has let go of both scripts and their fibers");

    // Carrying on without it: keys reach no handler, frames run no script.
    int unloadFrame = simFrame();
    tapKey('A', 0x1E);
    simRunFrames(framesAfterUnload);
    entries = traceEntries();
    bool quiet = entries.size() == before + 2;
    checks.expect(quiet && simFrame() == unloadFrame + framesAfterUnload,
                  "the host runs on for 120 frames, with no call from the unloaded plug-in");

    // Loading it again: fresh statics, new registrations, both scripts running.
    std::size_t reloadFrom = entries.size();
    HMODULE again = loadPlugin(asi);
    if (again == nullptr) {
        checks.expect(false, "the plug-in loads again");
    } else {
        uint64_t newHandler = 0;
        checks.expect(attachedInOrder(reloadFrom, moduleSlot(again), &newHandler),
                      "reload: the attach calls again");
        checks.expect(simScriptCount() == 2, "reload: the hook holds its two new scripts");
        int reloadFrame = simFrame();
        simRunFrames(framesAfterReload);
        tapKey('B', 0x30);
        entries = traceEntries();
        int mainScript = -1;
        int additionalScript = -1;
        bool freshPass = false;
        bool additionalRanLast = false;
        for (std::size_t i = reloadFrom + 3; i < entries.size(); ++i) {
            const Entry& entry = entries[i];
            if (entry.script < 0) continue;
            if (mainScript < 0) {
                mainScript = entry.script;
                additionalScript = entry.script + 1;
                // A new pass of the loop, not the old one resumed.
                freshPass = entry.frame == reloadFrame && entry.name == "localPlayerPed";
            }
            if (entry.script == additionalScript && entry.frame == simFrame() - 1)
                additionalRanLast = true;
        }
        checks.expect(freshPass, "reload: the main script starts afresh in the next frame");
        checks.expect(additionalRanLast, "reload: the additional script still runs every frame");

        std::size_t secondUnload = entries.size();
        FreeLibrary(again);
        checks.expect(detachedInOrder(secondUnload, moduleSlot(again), newHandler),
                      "second unload: scriptUnregister, then keyboardHandlerUnregister");
        checks.expect(GetModuleHandleA(name.c_str()) == nullptr && simScriptCount() == 0,
                      "second unload: unmapped, no script held");
        simRunFrames(10);
    }

    std::printf("unload-at %d: %d passed, %d failed\n", frames, checks.passed, checks.failed);
    if (checks.failed > 0) {
        std::printf("the main script's last frame before the unload:\n");
        for (const std::string& call : standing) std::printf("  %s\n", call.c_str());
    }
    return checks.failed == 0 ? 0 : 1;
}

int ride(const std::string& asi) {
    simResetScriptedRide();
    HMODULE plugin = loadPlugin(asi);
    if (plugin == nullptr) return 2;
    simRunFrames(harness::scriptedRideFrames);
    FreeLibrary(plugin);
    printTrace();
    return 0;
}

int usage() {
    std::fprintf(stderr,
                 "usage: oarlume-host.exe load-unload [frames] [asi]\n"
                 "       oarlume-host.exe check-load-unload [frames] [asi]\n"
                 "       oarlume-host.exe ride [asi]\n"
                 "       oarlume-host.exe unload-at FRAMES [EXPECT...]\n");
    return 64;
}

}  // namespace

int main(int argc, char** argv) {
    // Plain newlines, so a trace printed here compares byte for byte with one made on Linux.
    _setmode(_fileno(stdout), _O_BINARY);
    if (argc < 2) return usage();
    std::string command = argv[1];
    std::string asi = ownFolder() + "\\Oarlume.asi";

    if (command == "ride") {
        if (argc > 2) asi = argv[2];
        return ride(asi);
    }
    if (command == "unload-at") {
        if (argc < 3) return usage();
        int frames = std::atoi(argv[2]);
        if (frames < 0) return usage();
        return unloadAt(asi, frames, std::vector<std::string>(argv + 3, argv + argc));
    }
    if (command != "load-unload" && command != "check-load-unload") return usage();
    int frames = argc > 2 ? std::atoi(argv[2]) : defaultFrames;
    if (frames < 1) return usage();
    if (argc > 3) asi = argv[3];
    if (command == "check-load-unload") return checkLoadUnload(asi, frames);
    if (loadRunUnload(asi, frames) == nullptr) return 2;
    printTrace();
    return 0;
}
