// oarlume-bench-sim: the simulator's throughput, compare's cost over its rides, the cost of a
// switch between scripts, and the load-time settings read. Takes the host build's core, stand-in hook and oarlume-sim library.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <utility>
#include <string>
#include <vector>

#include "harness/pluginLoad.h"
#include "harness/scriptedRide.h"
#include "settings/rowingSettings.h"
#include "simhook/fiber.h"
#include "simhook/simHook.h"
#include "tools/oarlumeSim/cli/cli.h"
#include "tools/oarlumeSim/ini/inspection.h"
#include "tools/oarlumeSim/ride/ride.h"
#include "tools/oarlumeSim/ride/scenario.h"

namespace {

const char shippedIni[] = OARLUME_SOURCE_DIR "/Oarlume.ini";

// The stand-in's scripted ride, as the trace tests ride it: plug-in loaded, 3000 frames,
// unloaded. Recording on is how every trace test runs.
void scriptedRide(benchmark::State& bench, bool recording) {
    const RowingSettings settings = readRowingSettings(shippedIni);
    uint64_t frames = 0;
    for (auto _ : bench) {
        harness::ScriptedGame game;
        harness::setUpScriptedRide(game);
        sim::reset(&game, harness::scriptedRideStepMs);
        sim::setRecording(recording);
        harness::attachPlugin(settings);
        sim::runFrames(harness::scriptedRideFrames);
        harness::detachPlugin();
        benchmark::DoNotOptimize(sim::trace().size());
        frames += harness::scriptedRideFrames;
    }
    sim::reset(nullptr);
    bench.counters["framesPerSecond"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}

// Swallows the trace text, so the ride with --trace costs its formatting but no disk.
struct NullBuffer : std::streambuf {
    int overflow(int c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// oarlume-sim ride over the built-in tour, in process: the command's work without the
// process start and the printed report.
void simRide(benchmark::State& bench, bool trace) {
    oarlumeSim::Scenario tour;
    std::string error;
    if (!oarlumeSim::loadScenario("tour", tour, error)) {
        bench.SkipWithError(error.c_str());
        return;
    }
    RowingSettings settings = oarlumeSim::inspectIni(shippedIni).settings;
    NullBuffer nullBuffer;
    std::ostream nullStream(&nullBuffer);
    oarlumeSim::RideOptions options;
    if (trace) options.trace = &nullStream;
    uint64_t frames = 0;
    for (auto _ : bench) {
        oarlumeSim::RideResult result = oarlumeSim::runRide(tour, settings, options);
        frames += result.frames.size();
        benchmark::DoNotOptimize(result.distance);
    }
    bench.counters["framesPerSecond"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}

// oarlume-sim compare of three settings files over the tour, or the three rides one by one,
// through the command line in process with the printed report swallowed: what compare adds
// to the rides is its own work.
void tourOfThree(benchmark::State& bench, bool compare) {
    NullBuffer nullBuffer;
    std::ostream nullStream(&nullBuffer);
    const std::vector<std::string> files(3, shippedIni);
    for (auto _ : bench) {
        if (compare) {
            std::vector<std::string> args = {"compare"};
            args.insert(args.end(), files.begin(), files.end());
            benchmark::DoNotOptimize(oarlumeSim::runCli(args, nullStream, nullStream));
        } else {
            for (const std::string& file : files)
                benchmark::DoNotOptimize(
                    oarlumeSim::runCli({"ride", "--ini", file}, nullStream, nullStream));
        }
    }
}

// The shipped settings with a key of three groups changed (brake, scull, the fast pace), in a
// file of its own: compare without a scenario rides the three scenarios that isolate them.
std::string threeGroupsIni() {
    static const std::string path = [] {
        std::ifstream in(shippedIni);
        std::stringstream text;
        text << in.rdbuf();
        std::string ini = text.str();
        for (const auto& [from, to] :
             {std::pair{"FAST_SPEED_BACKWARDS_FORCE=1000", "FAST_SPEED_BACKWARDS_FORCE=1500"},
              {"SLOW_SPEED_TURNING_FORCE_LEFT_RIGHT=400", "SLOW_SPEED_TURNING_FORCE_LEFT_RIGHT=600"},
              {"GOING_STRAIGHT_FORCE_FORWARD=2500", "GOING_STRAIGHT_FORCE_FORWARD=3000"}})
            ini.replace(ini.find(from), std::string(from).size(), to);
        const std::string file =
            (std::filesystem::temp_directory_path() / "oarlume-bench-three-groups.ini").string();
        std::ofstream(file) << ini;
        return file;
    }();
    return path;
}

// compare without a scenario of two files that differ in three groups of keys, or one ride of
// the tour, through the command line in process with the printed report swallowed.
void chosenScenarios(benchmark::State& bench, bool compare) {
    NullBuffer nullBuffer;
    std::ostream nullStream(&nullBuffer);
    const std::vector<std::string> args =
        compare ? std::vector<std::string>{"compare", shippedIni, threeGroupsIni()}
                : std::vector<std::string>{"ride", "--ini", shippedIni};
    for (auto _ : bench) benchmark::DoNotOptimize(oarlumeSim::runCli(args, nullStream, nullStream));
}

// A script's yield and resumption: thread to fiber and back, two switches per iteration.
sim::fiber::Fiber* benchFiber = nullptr;

void bounce(void*) {
    for (;;) sim::fiber::switchTo(sim::fiber::threadFiber());
}

void fiberSwitch(benchmark::State& bench) {
    sim::fiber::enterThread();
    if (benchFiber == nullptr) benchFiber = sim::fiber::create(bounce, nullptr, 64 * 1024);
    for (auto _ : bench) sim::fiber::switchTo(benchFiber);
    bench.counters["nsPerSwitch"] = benchmark::Counter(
        static_cast<double>(bench.iterations()) * 2,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The static initialisation's work: the 25 settings read from the shipped file.
void settingsRead(benchmark::State& bench) {
    for (auto _ : bench) {
        RowingSettings settings = readRowingSettings(shippedIni);
        benchmark::DoNotOptimize(settings);
    }
}

}  // namespace

BENCHMARK_CAPTURE(scriptedRide, recordingOff, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(scriptedRide, recordingOn, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(simRide, traceOff, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(simRide, traceOn, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(tourOfThree, threeRides, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(tourOfThree, compare, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(chosenScenarios, tourRide, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(chosenScenarios, compareOfThreeGroups, true)->Unit(benchmark::kMillisecond);
BENCHMARK(fiberSwitch);
BENCHMARK(settingsRead)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
