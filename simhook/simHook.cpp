// The stand-in script hook: the nine hook functions, a frame scheduler over fibers, and the trace.
// Takes a Game for the natives and fiber.h for the scripts; gives scriptHook.h and simHook.h.
#include "simhook/simHook.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "bridge/scriptHook.h"
#include "simhook/fiber.h"
#include "simhook/nativeTable.h"

namespace sim {

namespace {

constexpr std::size_t stackBytes = 256 * 1024;

// Filled into every result word before the game answers, so bytes it leaves are never zero.
constexpr uint64_t garbageWord = 0xDEADBEEFDEADBEEFull;

struct Script {
    ModuleHandle module = nullptr;
    ScriptEntry entry = nullptr;
    bool additional = false;
    int index = 0;
    fiber::Fiber* fiber = nullptr;
    // Runs again at the first frame that is at least readyFrame and whose time is at least
    // readyTimeMs.
    int readyFrame = 0;
    uint64_t readyTimeMs = 0;
    bool finished = false;
    bool removed = false;
};

struct State {
    Game* game = nullptr;
    uint32_t stepMs = 16;
    int frame = 0;
    uint64_t timeMs = 0;  // wide so a long wait cannot wrap
    bool inFrames = false;

    std::vector<std::unique_ptr<Script>> scripts;  // registration order
    int nextIndex = 0;
    Script* current = nullptr;

    std::vector<KeyboardHandler> handlers;

    bool recording = true;
    std::vector<TraceEntry> trace;
    // The text of each string slot as it was at the call, so the trace still reads after the
    // caller's module is gone: entry i's strings start at stringStart[i] in strings.
    std::vector<uint32_t> stringStart;
    std::vector<const char*> strings;
    // The pool's copy of the text last seen at an address, so a string slot seen before costs
    // a strcmp instead of a std::string and a hash lookup. Emptied with the pool.
    struct InternedAt {
        const char* address = nullptr;
        const char* pooled = nullptr;
    };
    InternedAt interned[64] = {};

    bool callOpen = false;
    NativeCall call;
    const NativeInfo* callInfo = nullptr;  // looked up once, at nativeInit
    std::vector<Script*> frameOrder;  // runFrames' order of the scripts in one frame
    alignas(16) uint64_t result[3] = {};

    // Frees the stacks of scripts still registered when the program or the DLL ends.
    ~State() {
        for (auto& script : scripts) fiber::destroy(script->fiber);
    }
};

// Constant-initialised, so it exists before any code runs and no hook call pays for a
// first-use check; the string pool, which cannot be, lives apart.
constinit State stateInstance;

inline State& state() { return stateInstance; }

// The texts of the trace's string slots, one copy each.
std::unordered_set<std::string>& stringPool() {
    static std::unordered_set<std::string> pool;
    return pool;
}

// Names that hashOfName has seen; kept across resets since the hash of a name never changes.
std::unordered_map<uint32_t, std::string>& namesByHash() {
    static std::unordered_map<uint32_t, std::string> names;
    return names;
}

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "simhook: %s\n", what);
    std::fflush(stderr);
    std::abort();
}

[[noreturn]] void failCall(const char* what, const NativeCall& call) {
    std::fprintf(stderr, "simhook: %s (call of %s, hash 0x%016" PRIx64 ", %d slots)\n", what,
                 call.name, call.hash, call.slotCount);
    std::fflush(stderr);
    std::abort();
}

const char* intern(const char* text) {
    if (text == nullptr) return nullptr;
    State& s = state();
    State::InternedAt& line = s.interned[(reinterpret_cast<uintptr_t>(text) >> 3) & 63];
    // The text at an address may have changed since (a caller's buffer), hence the compare.
    if (line.address == text && std::strcmp(line.pooled, text) == 0) return line.pooled;
    const char* pooled = stringPool().emplace(text).first->c_str();
    line = {text, pooled};
    return pooled;
}

// info: the call's entry in the native table, or null when the table has none.
void record(const NativeCall& call, uint64_t result, const NativeInfo* info) {
    State& s = state();
    if (!s.recording) return;
    TraceEntry entry;
    entry.frame = s.frame;
    entry.call = call;
    entry.result = result;
    s.stringStart.push_back(static_cast<uint32_t>(s.strings.size()));
    if (info != nullptr) {
        for (int i = 0; i < call.slotCount && i < info->slotCount; ++i)
            if (info->kinds[i] == SlotKind::String)
                s.strings.push_back(
                    intern(reinterpret_cast<const char*>(static_cast<uintptr_t>(call.slots[i]))));
    }
    s.trace.push_back(entry);
}

void recordHookCall(const char* name, std::initializer_list<uint64_t> slots) {
    // Every scriptWait comes here; with recording off, skip even the lookup by name.
    if (!state().recording) return;
    NativeCall call;
    call.name = name;
    call.script = currentScript();
    for (uint64_t slot : slots) call.slots[call.slotCount++] = slot;
    record(call, 0, nativeOfCall(call));
}

uint64_t pointerSlot(const void* pointer) {
    return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(pointer));
}

uint64_t functionSlot(void (*function)()) {
    return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(function));
}

uint64_t handlerSlot(KeyboardHandler handler) {
    return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(handler));
}

void scriptBody(void* parameter) {
    auto* script = static_cast<Script*>(parameter);
    script->entry();
    // Scripts are meant to loop for ever; one that returns just stops being scheduled.
    script->finished = true;
    fiber::switchTo(fiber::threadFiber());
    fail("a finished script was resumed");
}

void addScript(ModuleHandle module, ScriptEntry entry, bool additional) {
    State& s = state();
    auto script = std::make_unique<Script>();
    script->module = module;
    script->entry = entry;
    script->additional = additional;
    script->index = s.nextIndex++;
    // Registered inside a frame, it starts with the next one.
    script->readyFrame = s.inFrames ? s.frame + 1 : s.frame;
    s.scripts.push_back(std::move(script));
}

// Frees removed and finished scripts; never the one running.
void sweep() {
    State& s = state();
    auto gone = [&](const std::unique_ptr<Script>& script) {
        if (!(script->removed || script->finished) || script.get() == s.current) return false;
        fiber::destroy(script->fiber);
        return true;
    };
    s.scripts.erase(std::remove_if(s.scripts.begin(), s.scripts.end(), gone), s.scripts.end());
}

void runScript(Script* script) {
    State& s = state();
    if (script->fiber == nullptr) script->fiber = fiber::create(scriptBody, script, stackBytes);
    s.current = script;
    fiber::switchTo(script->fiber);
    s.current = nullptr;
    if (s.callOpen) failCall("a script yielded inside a native call", s.call);
}

void abandonAll() {
    State& s = state();
    for (auto& script : s.scripts) fiber::destroy(script->fiber);
    s.scripts.clear();
}

std::string hexWord(uint64_t slot) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%016" PRIx64, slot);
    return text;
}

std::string formatSlot(uint64_t slot, SlotKind kind, const char* text) {
    switch (kind) {
        case SlotKind::OutPointer:
            return "&";
        case SlotKind::String:
            if (text == nullptr) return "null";
            return std::string("\"") + text + "\"";
        default:
            break;
    }
    // A value that spilled into the high half is a wrong encoding: show the whole word.
    if ((slot >> 32) != 0) return hexWord(slot);
    auto low = static_cast<uint32_t>(slot);
    char buffer[48];
    switch (kind) {
        case SlotKind::Hash: {
            auto found = namesByHash().find(low);
            if (found != namesByHash().end()) return found->second;
            std::snprintf(buffer, sizeof buffer, "0x%08" PRIx32, low);
            return buffer;
        }
        case SlotKind::Float: {
            float value;
            std::memcpy(&value, &low, sizeof value);
            std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(value));
            return buffer;
        }
        default:
            std::snprintf(buffer, sizeof buffer, "%" PRId32, static_cast<int32_t>(low));
            return buffer;
    }
}

// strings: the texts of the string slots in order, or null to read them at their addresses.
std::string format(const NativeCall& call, const char* const* strings) {
    const NativeInfo* info = nativeOfCall(call);
    std::string out;
    if (info != nullptr) {
        out = info->name;
    } else {
        out = "?";
        out += hexWord(call.hash);
    }
    out += '(';
    int stringIndex = 0;
    for (int i = 0; i < call.slotCount; ++i) {
        if (i > 0) out += ", ";
        SlotKind kind = info != nullptr && i < info->slotCount ? info->kinds[i] : SlotKind::Int;
        const char* text = nullptr;
        if (kind == SlotKind::String)
            text = strings != nullptr
                       ? strings[stringIndex++]
                       : reinterpret_cast<const char*>(static_cast<uintptr_t>(call.slots[i]));
        out += formatSlot(call.slots[i], kind, text);
    }
    out += ')';
    return out;
}

// The position of entry in the trace, or -1 when it is not one of the trace's entries.
long traceIndexOf(const NativeCall& call) {
    const std::vector<TraceEntry>& trace = state().trace;
    if (trace.empty()) return -1;
    auto* address = reinterpret_cast<const char*>(&call);
    auto* first = reinterpret_cast<const char*>(&trace.front().call);
    auto* last = reinterpret_cast<const char*>(&trace.back().call);
    if (std::less<const char*>()(address, first) || std::less<const char*>()(last, address))
        return -1;
    auto index = static_cast<long>((address - first) / static_cast<long>(sizeof(TraceEntry)));
    return &trace[static_cast<std::size_t>(index)].call == &call ? index : -1;
}

}  // namespace

void reset(Game* game, uint32_t frameStepMs, uint32_t startMs) {
    State& s = state();
    if (s.current != nullptr) fail("reset called from inside a script");
    abandonAll();
    s.game = game;
    s.stepMs = frameStepMs;
    s.frame = 0;
    s.timeMs = startMs;
    s.inFrames = false;
    s.nextIndex = 0;
    s.handlers.clear();
    s.recording = true;
    s.callOpen = false;
    s.call = NativeCall{};
    clearTrace();
}

void runFrames(int count) {
    State& s = state();
    if (s.current != nullptr) fail("runFrames called from inside a script");
    fiber::enterThread();
    for (int n = 0; n < count; ++n) {
        if (s.game != nullptr) s.game->beginFrame(s.frame, static_cast<uint32_t>(s.timeMs));
        s.inFrames = true;
        // Kept between frames, so a frame allocates nothing.
        std::vector<Script*>& order = s.frameOrder;
        order.clear();
        for (bool additional : {false, true})
            for (auto& script : s.scripts)
                if (script->additional == additional) order.push_back(script.get());
        for (Script* script : order) {
            if (script->removed || script->finished) continue;
            if (s.frame < script->readyFrame || s.timeMs < script->readyTimeMs) continue;
            runScript(script);
        }
        s.inFrames = false;
        sweep();
        ++s.frame;
        s.timeMs += s.stepMs;
    }
}

int frame() { return state().frame; }

int currentScript() {
    const State& s = state();
    return s.current != nullptr ? s.current->index : -1;
}

uint32_t gameTimeMs() { return static_cast<uint32_t>(state().timeMs); }

int scriptCount() { return static_cast<int>(state().scripts.size()); }

void setRecording(bool on) { state().recording = on; }

const std::vector<TraceEntry>& trace() { return state().trace; }

void clearTrace() {
    State& s = state();
    s.trace.clear();
    s.stringStart.clear();
    s.strings.clear();
    stringPool().clear();
    for (State::InternedAt& line : s.interned) line = {};
}

void sendKey(uint32_t key, uint16_t repeats, uint8_t scanCode, int isExtended, int isWithAlt,
             int wasDownBefore, int isUpNow) {
    // A copy: a handler may unregister itself.
    std::vector<KeyboardHandler> handlers = state().handlers;
    for (KeyboardHandler handler : handlers)
        handler(key, repeats, scanCode, isExtended, isWithAlt, wasDownBefore, isUpNow);
}

std::string formatCall(const NativeCall& call) {
    // An entry of the trace reads its strings as recorded; any other call reads them live.
    long index = traceIndexOf(call);
    if (index < 0) return format(call, nullptr);
    const State& s = state();
    return format(call, s.strings.data() + s.stringStart[static_cast<std::size_t>(index)]);
}

std::vector<std::string> traceLines(const std::vector<std::string>& only) {
    const State& s = state();
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < s.trace.size(); ++i) {
        const TraceEntry& entry = s.trace[i];
        if (!only.empty() && std::find(only.begin(), only.end(), entry.call.name) == only.end())
            continue;
        lines.push_back(std::to_string(entry.frame) + " " + std::to_string(entry.call.script) +
                        " " + format(entry.call, s.strings.data() + s.stringStart[i]));
    }
    return lines;
}

namespace {

// The hashes of recent names: every control test hashes a name, mostly one of the same
// dozen and mostly from the same address. A line is found by the address and trusted only
// when its copy of the text is the same, since a buffer may hold another name by now.
struct HashedName {
    const char* address = nullptr;
    char text[48] = {};
    uint32_t hash = 0;
};
HashedName hashedNames[64];

}  // namespace

uint32_t hashOfName(const char* name) {
    HashedName& line = hashedNames[(reinterpret_cast<uintptr_t>(name) >> 3) & 63];
    if (line.address == name && std::strcmp(line.text, name) == 0) return line.hash;
    uint32_t hash = 0;
    for (const char* c = name; *c != '\0'; ++c) {
        // ASCII lower case, as the game's hash has it; std::tolower would ask the locale.
        auto letter = static_cast<unsigned char>(*c);
        if (letter >= 'A' && letter <= 'Z') letter = static_cast<unsigned char>(letter + 32);
        hash += letter;
        hash += hash << 10;
        hash ^= hash >> 6;
    }
    hash += hash << 3;
    hash ^= hash >> 11;
    hash += hash << 15;
    auto& names = namesByHash();
    if (names.find(hash) == names.end()) names.emplace(hash, name);
    const std::size_t length = std::strlen(name);
    if (length < sizeof line.text) {
        line.address = name;
        std::memcpy(line.text, name, length + 1);
        line.hash = hash;
    }
    return hash;
}

}  // namespace sim

using sim::state;

extern "C" {

void scriptRegister(ModuleHandle module, ScriptEntry entry) {
    sim::recordHookCall("scriptRegister", {sim::pointerSlot(module), sim::functionSlot(entry)});
    sim::addScript(module, entry, false);
}

void scriptRegisterAdditionalThread(ModuleHandle module, ScriptEntry entry) {
    sim::recordHookCall("scriptRegisterAdditionalThread",
                        {sim::pointerSlot(module), sim::functionSlot(entry)});
    sim::addScript(module, entry, true);
}

void scriptUnregister(ModuleHandle module) {
    sim::recordHookCall("scriptUnregister", {sim::pointerSlot(module)});
    for (auto& script : state().scripts)
        if (script->module == module) script->removed = true;
    // Inside a frame the sweep comes after the frame; a script that removed itself runs on
    // until its next wait, which never returns.
    if (!state().inFrames) sim::sweep();
}

void scriptWait(uint32_t ms) {
    sim::State& s = state();
    sim::recordHookCall("scriptWait", {ms});
    if (s.current == nullptr) sim::fail("scriptWait called outside a script");
    if (s.callOpen) sim::failCall("scriptWait inside a native call", s.call);
    sim::Script* script = s.current;
    script->readyFrame = s.frame + 1;
    script->readyTimeMs = s.timeMs + ms;
    sim::fiber::switchTo(sim::fiber::threadFiber());
}

void keyboardHandlerRegister(KeyboardHandler handler) {
    sim::recordHookCall("keyboardHandlerRegister", {sim::handlerSlot(handler)});
    std::vector<KeyboardHandler>& handlers = state().handlers;
    if (std::find(handlers.begin(), handlers.end(), handler) == handlers.end())
        handlers.push_back(handler);
}

void keyboardHandlerUnregister(KeyboardHandler handler) {
    sim::recordHookCall("keyboardHandlerUnregister", {sim::handlerSlot(handler)});
    std::vector<KeyboardHandler>& handlers = state().handlers;
    handlers.erase(std::remove(handlers.begin(), handlers.end(), handler), handlers.end());
}

void nativeInit(uint64_t hash) {
    sim::State& s = state();
    if (s.callOpen) sim::failCall("nativeInit while another call is open", s.call);
    s.callOpen = true;
    // Only the slots the last call filled are not zero (reset left them all zero), so this
    // gives the same all-zero call as assigning a fresh one, for a fraction of the stores.
    std::fill_n(s.call.slots, s.call.slotCount, uint64_t{0});
    s.call.slotCount = 0;
    s.call.hash = hash;
    s.call.script = s.current != nullptr ? s.current->index : -1;
    s.callInfo = sim::nativeByHash(hash);
    s.call.name = s.callInfo != nullptr ? s.callInfo->name : "?";
}

void nativePush64(uint64_t slot) {
    sim::State& s = state();
    if (!s.callOpen) sim::fail("nativePush64 without nativeInit");
    if (s.call.slotCount >= sim::maxSlots) sim::failCall("more than 16 slots pushed", s.call);
    s.call.slots[s.call.slotCount++] = slot;
}

uint64_t* nativeCall() {
    sim::State& s = state();
    if (!s.callOpen) sim::fail("nativeCall without nativeInit");
    if (s.game == nullptr) sim::failCall("a native called before sim::reset gave a game", s.call);
    for (uint64_t& word : s.result) word = sim::garbageWord;
    s.game->answer(s.call, s.result);
    const sim::NativeInfo* info = s.callInfo;
    bool answered = info != nullptr && info->result != sim::ResultKind::None;
    if (s.recording) sim::record(s.call, answered ? (s.result[0] & 0xFFFFFFFFull) : 0, info);
    s.callOpen = false;
    return s.result;
}

}  // extern "C"
