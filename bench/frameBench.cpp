// oarlume-bench-frames: the plug-in's cost per frame in each state, on the null back end.
// Takes Google Benchmark's flags, --states, or --count STATE FRAMES for callgrind; gives figures.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/frameStates.h"
#include "bench/nullHook.h"

namespace {

// One drive per iteration; long enough that a maneuver's start and closing frames vanish.
constexpr int framesPerDrive = 10000;

void frameCost(benchmark::State& bench, FrameState state) {
    uint64_t frames = 0, natives = 0, slots = 0;
    for (auto _ : bench) {
        bench.PauseTiming();
        prepareFrames(state, framesPerDrive);
        bench.ResumeTiming();
        benchDriveFrames(state, framesPerDrive);
        frames += nullHook::counts().waits;
        natives += nullHook::counts().natives;
        slots += nullHook::counts().slots;
    }
    using benchmark::Counter;
    bench.counters["frames"] = Counter(static_cast<double>(frames));
    bench.counters["nsPerFrame"] =
        Counter(static_cast<double>(frames), Counter::kIsRate | Counter::kInvert);
    bench.counters["nativesPerFrame"] = nullHook::commonFrameNatives();
    bench.counters["slotsPerNative"] = static_cast<double>(slots) / static_cast<double>(natives);
    bench.counters["nsPerNative"] =
        Counter(static_cast<double>(natives), Counter::kIsRate | Counter::kInvert);
}

// Runs one drive of frames outside any benchmark and prints what the null back end counted;
// scripts/bench runs this under callgrind twice and takes the difference.
int countMode(const char* name, const char* framesText) {
    const FrameStateInfo* info = frameStateByName(name);
    int frames = std::atoi(framesText);
    if (info == nullptr || frames <= 0) {
        std::fprintf(stderr, "usage: oarlume-bench-frames --count STATE FRAMES\nstates:");
        for (const FrameStateInfo& known : frameStates) std::fprintf(stderr, " %s", known.name);
        std::fprintf(stderr, "\n");
        return 2;
    }
    prepareFrames(info->state, frames);
    benchDriveFrames(info->state, frames);
    const nullHook::Counts& counted = nullHook::counts();
    std::printf("natives %llu slots %llu waits %llu commonFrameNatives %d\n",
                static_cast<unsigned long long>(counted.natives),
                static_cast<unsigned long long>(counted.slots),
                static_cast<unsigned long long>(counted.waits), nullHook::commonFrameNatives());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "--states") == 0) {
        // name, plug-in entry, expected natives per frame, what makes them up, description
        for (const FrameStateInfo& info : frameStates)
            std::printf("%s\t%s\t%d\t%s\t%s\n", info.name, info.entry, info.expectedNatives,
                        info.expectedSum, info.description);
        return 0;
    }
    if (argc >= 2 && std::strcmp(argv[1], "--count") == 0)
        return countMode(argc >= 3 ? argv[2] : "", argc >= 4 ? argv[3] : "");
    for (const FrameStateInfo& info : frameStates) {
        FrameState state = info.state;
        benchmark::RegisterBenchmark((std::string("frame/") + info.name).c_str(),
                                     [state](benchmark::State& bench) { frameCost(bench, state); });
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
